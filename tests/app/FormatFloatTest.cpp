// Traces and states print floats in their shortest exact form. The formatting is our own (not every
// standard library we build with has the floating-point to_chars), so it must agree with to_chars
// wherever to_chars exists: the native and browser builds compare their outputs byte for byte.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "session/Fields.h"

namespace {

std::string Reference(float f) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
  std::string s(buf, p);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

float FromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

TEST(FormatFloat, MatchesToCharsOnChosenValues) {
  const float cases[] = {0.0f,  -0.0f,     1.0f,       -1.0f,   0.1f,          0.3734783f,      44.136566f, 1e-5f,
                         1e-4f, 123456.0f, 1e7f,       1e16f,   3.4028235e38f, 1.17549435e-38f, 1.4e-45f,   16777216.0f,
                         0.5f,  100.0f,    1234567.9f, 2.5e-3f, 8192.0f,       1.0e10f,         7.0e-10f};
  for (float f : cases) EXPECT_EQ(app::FormatFloat(f), Reference(f)) << Reference(f);
  EXPECT_EQ(app::FormatFloat(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(app::FormatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(FormatFloat, MatchesToCharsOnRandomBitPatternsAndPowersOfTwo) {
  std::mt19937 gen(7);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    const float f = FromBits(static_cast<std::uint32_t>(gen()));
    if (!std::isfinite(f)) continue;
    ASSERT_EQ(app::FormatFloat(f), Reference(f));
    ++checked;
  }
  // Powers of two sit where the gap between neighbours changes: the likeliest place to disagree.
  for (int e = -149; e <= 127; ++e) {
    const float f = std::ldexp(1.0f, e);
    ASSERT_EQ(app::FormatFloat(f), Reference(f));
    ASSERT_EQ(app::FormatFloat(std::nextafter(f, 0.0f)), Reference(std::nextafter(f, 0.0f)));
  }
  EXPECT_GT(checked, 190000);
}

}  // namespace
