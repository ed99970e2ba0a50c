// The app: boot, play and sim.
