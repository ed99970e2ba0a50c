/*
 * Passes the arguments after the program name on and returns VerifyMain's exit status.
 */
#include <string>
#include <vector>

#include "session/Verify.h"

int main(int argc, char** argv) { return app::VerifyMain(std::vector<std::string>(argv + 1, argv + argc)); }
