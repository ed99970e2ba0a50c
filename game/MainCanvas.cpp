/*
 * Claims the shared slot on creation through ClaimInstance, which handles duplicates.
 */
#include "game/MainCanvas.h"

#include "platform/Singleton.h"

tr::Ref<MainCanvas> MainCanvas::instance;

void MainCanvas::OnCreate() { tr::ClaimInstance(this, instance); }
