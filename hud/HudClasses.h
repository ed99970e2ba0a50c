#pragma once
// The HUD's behaviour classes, registered by name for the simulator.
void RegisterHudClasses();
