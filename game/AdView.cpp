/*
 * Defines the static slot, which starts out absent.
 */
#include "game/AdView.h"

tr::Ref<AdView> AdView::current;
