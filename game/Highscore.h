#pragma once
// One submitted score. Every new record takes the app's version; the client writes it as the
// payload of "tamurun_pushscore" (online/AWS).
#include <cstdint>
#include <string>

#include "platform/Device.h"

struct Highscore {
  std::string id;    // the device's unique identifier
  std::string name;  // as the player entered it, upper case
  std::int32_t score = 0;
  std::string version = tr::kAppVersion;
};
