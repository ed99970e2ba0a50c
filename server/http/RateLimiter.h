#pragma once
// Token buckets by key (a client address, a device id). Thread-safe; memory stays bounded however
// many keys a client invents.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lb {

class RateLimiter {
 public:
  // `perMinute` tokens come back each minute up to `burst`; perMinute 0 lets everything through.
  RateLimiter(double perMinute, double burst, std::size_t maxKeys = 100'000);

  // Takes one token of `key` at `nowMs`; false when its bucket is empty.
  [[nodiscard]] bool Take(const std::string& key, std::int64_t nowMs);
  [[nodiscard]] bool Enabled() const { return perMs_ > 0; }

 private:
  struct Bucket {
    double tokens;
    std::int64_t atMs;
  };
  void Prune(std::int64_t nowMs);

  double perMs_, burst_;
  std::size_t maxKeys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace lb
