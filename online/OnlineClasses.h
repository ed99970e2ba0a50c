#pragma once
// The online folder's behaviours, registered by name for the simulator.
void RegisterOnlineClasses();
