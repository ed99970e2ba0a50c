#pragma once
// What the title learned once per launch: the development switch, the loading screen's end, the
// version check and this device's win. One copy lives in the master.
#include <string>

struct TitleState {
  bool IN_DEV_MODE = false;  // scene
  bool loadingScreenDone = false;
  bool oldVersion = false;
  bool secretWinner = false;
  std::string secretKey;

  // The live master's copy, or null while no master is live.
  [[nodiscard]] static TitleState* Live();
};
