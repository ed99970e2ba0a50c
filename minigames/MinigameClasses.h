#pragma once
// Registers the minigame folder's behaviours for the simulator.
void RegisterMinigameClasses();
