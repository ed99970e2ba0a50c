#pragma once
// A contest winner as the service keeps it. The game never builds one: the winner's code reaches
// it as the text `message` of the winner check's LambdaResponse.
#include <string>

struct Winner {
  std::string id;         // the device's unique identifier
  std::string secretKey;  // the code
};
