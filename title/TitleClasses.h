#pragma once
// The title's classes, registered by name for the simulator.
void RegisterTitleClasses();
