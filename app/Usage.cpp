/*
 * Writes the command-line help to standard output from fixed text. The general help ends by
 * calling the simulator's, which `tamurun sim --help` also prints alone, so the simulator's
 * options are worded in one place. Neither function ends the program; the caller picks the exit
 * status.
 */
#include <iostream>

#include "app/App.h"

namespace app {

void PrintUsage() {
  // The raw literal prints line breaks and indentation as typed, and a closing parenthesis
  // directly followed by a double quote would end it early.
  std::cout <<
      R"(Usage:
  tamurun [play] [options]       play in a window
  tamurun sim [options]          run headless (tamurun sim --help; README: "The simulator")
  tamurun verify [--max-frames N] < RECORDING
                                 replay a game's recording from a clean boot; one JSON line

Common options:
  --data-dir DIR                 where settings and the device identifier live
  --scene NAME                   load this scene after the title
  --set Class.field=VALUE        set a field of the first live instance (repeatable)
  --seed N                       seed all randomness
  --server URL                   the leaderboard server (default: $TAMURUN_SERVER, else the
                                 build's address, else the in-process leaderboard in DIR)

play:
  --record FILE                  write the seed and every input as a sim script
  --fullscreen                   start in fullscreen (F11 or Alt+Enter toggles)
  --fps F  --frames N            fixed frame time; stop after N frames
  --screenshot FILE@FRAME        the window's picture after that frame
  --state                        print the master's state at the end
)";
  PrintSimUsage();
}

void PrintSimUsage() {
  // The literal opens with a line break, which leaves a blank line between the general help and
  // this part. The defaults and ranges are plain text here, so a change to the option parsing has
  // to be repeated by hand.
  std::cout <<
      R"(
tamurun sim [options]: the game headless at a fixed frame time
  --data-dir DIR  --scene NAME  --set Class.field=VALUE  --seed N  --server URL   as for play
  --frames N                     frames to run (600; a recording: the frames it holds)
  --fps F                        frames per second, 1 to 1000 (60)
  --script FILE                  JSON Lines of input and actions by frame, or a recording
  --partial                      replay a recording cut short (no closing line) as far as it goes
  --trace LIST                   print Class.field probes, one line per frame
  --state                        print the master's state at the end
  --screenshot FILE@FRAME        that frame as a 1280x720 PNG (repeatable; 0: after boot)
  --list-objects                 print the buttons and text fields on screen at the end
)";
}

}  // namespace app
