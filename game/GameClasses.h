#pragma once
// The game master and flow classes, registered by name for the simulator.
void RegisterGameClasses();
