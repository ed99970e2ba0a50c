#include "hud/Statdrawer.h"

void Statdrawer::PlayHpAnim(int) {}
void Statdrawer::GameOver(bool) {}
void Statdrawer::Respawn() {}
