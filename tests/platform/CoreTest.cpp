// Random ranges, colours and stored settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ColorUtil.h"
#include "platform/Device.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace {

// The fixed seed makes the draws repeatable. Integers from Range(0, 3) are 0, 1 or 2, and sawLow
// shows that the lower bound really occurs. When both bounds are equal, the integer form returns
// that value too, although its upper bound is otherwise excluded.
TEST(RandomTest, IntegersExcludeTheUpperBoundRealsIncludeBoth) {
  tr::Random::Seed(7);
  bool sawLow = false;
  for (int i = 0; i < 5000; ++i) {
    const int v = tr::Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawLow = sawLow || v == 0;
    const float f = tr::Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow);
  EXPECT_EQ(tr::Random::Range(5, 5), 5);
  EXPECT_EQ(tr::Random::Range(2.0f, 2.0f), 2.0f);
}

// The generator is shared by the whole program, so seeding it again must restart the sequence from
// its beginning, whatever was drawn before.
TEST(RandomTest, SameSeedSameSequence) {
  tr::Random::Seed(42);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(tr::Random::Range(0, 1000));
  tr::Random::Seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(tr::Random::Range(0, 1000), a[static_cast<size_t>(i)]);
}

TEST(ColorTest, HexIsUpperCaseWithHalvesToEven) {
  EXPECT_EQ(tr::ColorToHex({1, 0.5f, 0, 1}), "FF8000");                     // 127.5 -> 128
  EXPECT_EQ(tr::ColorToHex({0.5f / 255 * 1, 0, 1.5f / 255, 1}), "000002");  // 0.5 -> 0, 1.5 -> 2
  EXPECT_EQ(tr::ColorToHex({2, -1, 0.2f, 1}), "FF0033");                    // held to 0..1
  const tr::Color red = tr::HSVToRGB(0, 1, 1), green = tr::HSVToRGB(1.0f / 3, 1, 1);
  EXPECT_EQ(tr::ColorToHex(red), "FF0000");
  EXPECT_EQ(tr::ColorToHex(green), "00FF00");
  // Hue 0.5 is cyan. Half saturation lifts red to 0.5, which is 127.5 and rounds to 128, or 80 in
  // hex.
  EXPECT_EQ(tr::ColorToHex(tr::HSVToRGB(0.5f, 0.5f, 1)), "80FFFF");
}

// Gives each test its own directory, named after the process and the test, so that parallel runs
// do not share files. Logged errors are counted through the sink.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() /
           ("tr-settings-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    tr::Log::SetSink([this](bool error, std::string_view) { errors += error; });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it must be taken out before the fixture is
    // destroyed.
    tr::Log::SetSink({});
    std::filesystem::remove_all(dir);
  }
  // Replaces the whole file with the given text. The stream is a temporary and closes at the end
  // of the statement, so the text is on disk before the next Settings object reads it.
  void Damage(const std::string& text) { std::ofstream(std::filesystem::path(dir) / "settings.txt", std::ios::trunc) << text; }
  std::string dir;
  int errors = 0;
};

// The inner scope destroys the first object, so the values read afterwards must come from disk.
// The deleted key has to give the caller's default of 1 again, not the stored 0.
TEST_F(SettingsTest, DefaultsWriteDeleteAndReload) {
  {
    tr::Settings s(dir);
    EXPECT_EQ(s.GetInt("TamuOptionsMusic", 1), 1);
    s.SetInt("TamuPersonalBest", 1234);
    s.SetInt("TamuOptionsMusic", 0);
    s.DeleteKey("TamuOptionsMusic");
  }
  tr::Settings again(dir);
  EXPECT_EQ(again.GetInt("TamuPersonalBest", 0), 1234);
  EXPECT_EQ(again.GetInt("TamuOptionsMusic", 1), 1);
  EXPECT_EQ(errors, 0);
}

TEST_F(SettingsTest, DamagedFileFallsBackToLastGoodCopyThenDefaults) {
  {
    tr::Settings s(dir);
    s.SetInt("TamuPersonalBest", 10);
    s.SetInt("TamuPersonalBest", 20);  // the file with 10 is now the backup
  }
  // Each text must be rejected as a whole. The third has a number too large for an int, and the
  // fourth reads well but lacks the closing "end" line, so its 5 must not be used. The 20 is lost
  // with the overwritten file, which leaves the backup's 10.
  for (const char* junk :
       {"TamuPersonalBest=2\x01", "garbage", "TamuPersonalBest=99999999999999\nend\n", "TamuPersonalBest=5\n"}) {
    Damage(junk);
    tr::Settings s(dir);
    EXPECT_EQ(s.GetInt("TamuPersonalBest", 0), 10) << junk;
  }
  EXPECT_GT(errors, 0);
  std::filesystem::remove(std::filesystem::path(dir) / "settings.bak");
  // With the backup gone as well, each key falls back to the default passed by the caller.
  Damage("\xff\xfe nonsense");
  tr::Settings s(dir);
  EXPECT_EQ(s.GetInt("TamuPersonalBest", 0), 0);
  EXPECT_EQ(s.GetInt("TamuOptionsSounds", 1), 1);
}

TEST_F(SettingsTest, DamagedFileIsNotOverwrittenByAFallbackLoad) {
  {
    tr::Settings s(dir);
    s.SetInt("TamuPersonalBest", 10);
  }
  Damage("broken");
  { tr::Settings s(dir); }
  // Read only after the Settings object is destroyed, so a write made by its destructor would show
  // up too.
  std::ifstream in(std::filesystem::path(dir) / "settings.txt");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "broken");  // reading never writes
}

TEST(DeviceTest, IdentifierIsMadeOnceAndKept) {
  const std::string dir = (std::filesystem::temp_directory_path() / ("tr-device-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dir);
  const std::string a = tr::DeviceIdFor(dir);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(tr::DeviceIdFor(dir), a);
  std::filesystem::remove_all(dir);
}

}  // namespace
