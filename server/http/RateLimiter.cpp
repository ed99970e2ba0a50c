#include "server/http/RateLimiter.h"

#include <algorithm>

namespace lb {

RateLimiter::RateLimiter(double perMinute, double burst, std::size_t maxKeys)
    : perMs_(perMinute / 60000.0), burst_(std::max(1.0, burst)), maxKeys_(maxKeys) {}

bool RateLimiter::Take(const std::string& key, std::int64_t nowMs) {
  if (perMs_ <= 0) return true;
  std::lock_guard lock(mutex_);
  if (buckets_.size() >= maxKeys_ && !buckets_.count(key)) Prune(nowMs);
  auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, nowMs});
  Bucket& b = it->second;
  if (!added) {
    b.tokens = std::min(burst_, b.tokens + static_cast<double>(std::max<std::int64_t>(0, nowMs - b.atMs)) * perMs_);
    b.atMs = nowMs;
  }
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

void RateLimiter::Prune(std::int64_t nowMs) {
  // A bucket that has refilled is the same as no bucket: dropping it changes no answer.
  std::erase_if(buckets_, [&](const auto& kv) {
    return kv.second.tokens + static_cast<double>(nowMs - kv.second.atMs) * perMs_ >= burst_;
  });
  // Still full of busy keys: start over rather than grow without bound.
  if (buckets_.size() >= maxKeys_) buckets_.clear();
}

}  // namespace lb
