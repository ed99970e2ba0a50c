#pragma once
// The boss fight's behaviour classes, registered by name for the simulator.

void RegisterBossClasses();
