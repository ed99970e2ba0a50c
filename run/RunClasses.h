#pragma once
// The run level's behaviour classes, registered by name for the simulator.

void RegisterRunClasses();
