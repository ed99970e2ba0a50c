// The fuzz target's seeds and a run of seeded mutations through the same entry point, so that every
// test build (the sanitizer one included) runs the harness; `make fuzz` goes further.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(RequestFuzzCorpus, SeedsAndMutationsPassTheHarness) {
  std::vector<std::string> seeds;
  for (const auto& e : std::filesystem::directory_iterator(TR_FUZZ_CORPUS)) {
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    seeds.push_back(ss.str());
  }
  ASSERT_GE(seeds.size(), 5u);
  std::mt19937 rng(7);
  const char kInteresting[] = "{}[]\":,\\u0000\xC3\xA4\xFF 9e-.";
  for (int i = 0; i < 20000; ++i) {
    std::string s = seeds[rng() % seeds.size()];
    for (int m = 0, n = 1 + static_cast<int>(rng() % 4); m < n && !s.empty(); ++m) {
      const std::size_t at = rng() % s.size();
      switch (rng() % 3) {
        case 0:
          s[at] = kInteresting[rng() % (sizeof kInteresting - 1)];
          break;
        case 1:
          s.erase(at, 1 + rng() % 4);
          break;
        default:
          s.insert(at, 1, kInteresting[rng() % (sizeof kInteresting - 1)]);
          break;
      }
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  }
}

}  // namespace
