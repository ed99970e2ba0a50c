#include "server/Codes.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace lb {

std::string MakeWinnerCode() {
  // Rejection sampling keeps every letter equally likely: bytes at or above the largest multiple
  // of the alphabet's size are drawn again.
  const unsigned limit = 256 / kCodeAlphabet.size() * kCodeAlphabet.size();
  std::string code;
  while (code.size() < kCodeLength) {
    unsigned char buf[32];
    const ssize_t n = getrandom(buf, sizeof buf, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("the system's random source failed");
    }
    for (ssize_t i = 0; i < n && code.size() < kCodeLength; ++i) {
      if (buf[i] < limit) code += kCodeAlphabet[buf[i] % kCodeAlphabet.size()];
    }
  }
  return code;
}

}  // namespace lb
