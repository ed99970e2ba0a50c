// What stored files promise: the best never goes down, nothing that cannot be read is replaced,
// special files never hang or flood the game, and a failed write keeps the old file.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "support/LockHolder.h"

#if defined(__SANITIZE_ADDRESS__)
#define TR_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TR_UNDER_ASAN 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs `body` in a child process; its return value is the child's exit status.
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int st = 0;
  ::waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : 100 + WTERMSIG(st);
}

// Writes past this many bytes fail with EFBIG, as on a full disk.
void FillDisk() {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit r{0, 0};
  ::setrlimit(RLIMIT_FSIZE, &r);
}

class StoredFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tr-stored-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    tr::Log::SetSink([this](bool error, std::string_view) { errors += error; });
  }
  void TearDown() override {
    tr::Log::SetSink({});
    fs::remove_all(dir);
  }
  // A good best of `best`, with `older` in the backup.
  void Store(int older, int best) {
    tr::Settings s(dir.string());
    s.SetInt("TamuPersonalBest", older);
    s.SetInt("TamuPersonalBest", best);
  }
  fs::path dir;
  int errors = 0;
};

// Something is there but cannot be read: the game plays on the defaults and never replaces it.
TEST_F(StoredFileTest, UnreadableSettingsAreNeverOverwritten) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<bool(const fs::path&)> intact;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, [](const fs::path& p) { return fs::is_directory(p); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       [](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)) && fs::read_symlink(p) == "/dev/zero"; }},
      {"a dangling link", [](const fs::path& p) { fs::create_symlink("nowhere", p); },
       [](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(395, 5000);
    const fs::path file = dir / "settings.txt";
    fs::remove(file);
    c.make(file);
    errors = 0;
    tr::Settings s(dir.string());
    EXPECT_EQ(s.GetInt("TamuPersonalBest", 0), 0);  // defaults, not the older backup
    EXPECT_EQ(errors, 1);                           // said once
    s.SetInt("TamuPersonalBest", 400);
    s.SetInt("TamuOptionsMusic", 0);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(s.SaveFailed());
    EXPECT_EQ(s.GetInt("TamuPersonalBest", 0), 400);  // holds for the session
    EXPECT_TRUE(c.intact(file));
    fs::remove_all(file);
  }
}

// Root reads any file, so as root (how CI runs) the check runs as `nobody`.
TEST_F(StoredFileTest, UnreadableByPermissionIsNeverOverwritten) {
  const std::string d = dir.string();
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() == 0) {
    ASSERT_NE(nobody, nullptr) << "no user nobody to drop to";
    ASSERT_EQ(::chown(d.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  const uid_t uid = nobody ? nobody->pw_uid : 0;
  const gid_t gid = nobody ? nobody->pw_gid : 0;
  EXPECT_EQ(InChild([d, uid, gid] {
              if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) return 2;
              if (::geteuid() == 0) return 3;
              tr::Log::SetSink([](bool, std::string_view) {});
              {
                tr::Settings s(d);
                s.SetInt("TamuPersonalBest", 395);
                s.SetInt("TamuPersonalBest", 5000);
              }
              fs::permissions(fs::path(d) / "settings.txt", fs::perms::none);
              if (std::ifstream(fs::path(d) / "settings.txt").good()) return 4;  // still readable: no test
              {
                tr::Settings s(d);
                s.SetInt("TamuPersonalBest", 400);
              }
              fs::permissions(fs::path(d) / "settings.txt", fs::perms::owner_read | fs::perms::owner_write);
              return tr::Settings(d).GetInt("TamuPersonalBest", 0) == 5000 ? 0 : 1;
            }),
            0);
}

// A file too large to be ours is damaged; it is never read whole (this one is 1 GB, sparse).
TEST_F(StoredFileTest, HugeSettingsFileFallsBackWithoutReadingIt) {
  Store(395, 5000);
  fs::resize_file(dir / "settings.txt", 1ull << 30);
  const std::string d = dir.string();
  EXPECT_EQ(InChild([d] {
#ifndef TR_UNDER_ASAN
              rlimit r{512u << 20, 512u << 20};  // half the file
              ::setrlimit(RLIMIT_AS, &r);
#endif
              int reported = 0;
              tr::Log::SetSink([&](bool error, std::string_view) { reported += error; });
              return tr::Settings(d).GetInt("TamuPersonalBest", 0) == 395 && reported == 1 ? 0 : 1;
            }),
            0);
}

// Two copies of the game raise the best while a third keeps loading: every load is a whole
// file, the best never goes down, and the highest score wins whoever writes last.
TEST_F(StoredFileTest, TwoCopiesOnOneFolderNeverLowerTheBest) {
  const std::string d = dir.string();
  auto player = [&](int first, int step) {
    return [=] {
      tr::Settings s(d);  // each copy loads once at start, as the game does
      for (int i = 0; i < 150; ++i) (void)s.RaiseInt("TamuPersonalBest", first + i * step);
      return s.Flush(30000) && !s.SaveFailed() ? 0 : 1;
    };
  };
  std::vector<pid_t> kids;
  auto spawn = [&](const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    kids.push_back(pid);
  };
  spawn(player(5000, 5));  // ends at 5745
  spawn(player(1, 1));     // lower scores, written as often
  spawn([d] {
    int last = 0, bad = 0;
    tr::Log::SetSink([&](bool error, std::string_view) { bad += error; });
    for (int i = 0; i < 3000; ++i) {
      const int best = tr::Settings(d).GetInt("TamuPersonalBest", 0);
      if (best < last) ++bad;
      last = best;
    }
    return bad == 0 ? 0 : 1;  // a torn file or a lower best
  });
  for (pid_t k : kids) {
    int st = 0;
    ::waitpid(k, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "status " << st;
  }
  EXPECT_EQ(tr::Settings(d).GetInt("TamuPersonalBest", 0), 5745);
  for (auto& e : fs::directory_iterator(dir))  // no writer left a temporary file behind
    EXPECT_TRUE(e.path().filename() == "settings.txt" || e.path().filename() == "settings.bak" ||
                e.path().filename() == "settings.lock")
        << e.path();
}

// Another copy holding the lock delays a save, never the caller; nothing is written without the
// lock; the change is stored as soon as it frees, and a bounded wait at exit says when it did not.
TEST_F(StoredFileTest, AHeldLockDelaysTheSaveButNeverTheGame) {
  Store(10, 20);
  const std::string before = Slurp(dir / "settings.txt");
  tr::Settings s(dir.string());
  {
    trtest::LockHolder other(dir.string());
    ASSERT_TRUE(other.Held());
    s.SetInt("TamuOptionsMusic", 0);
    EXPECT_EQ(s.RaiseInt("TamuPersonalBest", 900), 900);
    s.Pump();
    EXPECT_TRUE(s.Pending());
    EXPECT_EQ(s.GetInt("TamuPersonalBest", 0), 900);  // the game goes on with it
    EXPECT_EQ(Slurp(dir / "settings.txt"), before);
    other.Release();
    s.Pump();
  }
  EXPECT_FALSE(s.Pending());
  EXPECT_FALSE(s.SaveFailed());
  EXPECT_EQ(tr::Settings(dir.string()).GetInt("TamuPersonalBest", 0), 900);
  EXPECT_EQ(tr::Settings(dir.string()).GetInt("TamuOptionsMusic", 1), 0);
  EXPECT_EQ(errors, 0);

  trtest::LockHolder other(dir.string());
  ASSERT_TRUE(other.Held());
  s.SetInt("TamuPersonalBest", 1000);
  EXPECT_FALSE(s.Flush(200));
  EXPECT_TRUE(s.SaveFailed());
  EXPECT_EQ(errors, 1);
  other.Release();
  EXPECT_EQ(tr::Settings(dir.string()).GetInt("TamuPersonalBest", 0), 900);
}

TEST_F(StoredFileTest, FailedSettingsWriteKeepsTheOldFile) {
  Store(10, 20);
  const std::string before = Slurp(dir / "settings.txt");
  const std::string d = dir.string();
  EXPECT_EQ(InChild([d] {
              FillDisk();
              tr::Log::SetSink([](bool, std::string_view) {});
              tr::Settings s(d);
              s.SetInt("TamuPersonalBest", 30);
              return s.SaveFailed() && s.GetInt("TamuPersonalBest", 0) == 30 ? 0 : 1;
            }),
            0);
  EXPECT_EQ(Slurp(dir / "settings.txt"), before);
  EXPECT_EQ(tr::Settings(d).GetInt("TamuPersonalBest", 0), 20);
}

TEST_F(StoredFileTest, DeviceIdentifierSurvivesSpecialFilesAndAFullDisk) {
  const fs::path file = dir / "device-id";
  const std::string d = dir.string();
  // Special files: an identifier for the session, no hang, the file left alone.
  for (const char* kind : {"fifo", "folder", "zero"}) {
    SCOPED_TRACE(kind);
    fs::remove_all(file);
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    } else if (std::string(kind) == "folder") {
      fs::create_directory(file);
    } else {
      fs::create_symlink("/dev/zero", file);
    }
    EXPECT_EQ(tr::DeviceIdFor(d).size(), 32u);
    EXPECT_TRUE(fs::exists(fs::symlink_status(file)) && !fs::is_regular_file(fs::symlink_status(file)));
  }
  fs::remove_all(file);
  // A full disk: the failure is reported, and no empty identifier is left to be replaced every run.
  EXPECT_EQ(InChild([d] {
              FillDisk();
              int reported = 0;
              tr::Log::SetSink([&](bool error, std::string_view) { reported += error; });
              return tr::DeviceIdFor(d).size() == 32u && reported == 1 ? 0 : 1;
            }),
            0);
  EXPECT_FALSE(fs::exists(file));
  const std::string id = tr::DeviceIdFor(d);
  EXPECT_EQ(InChild([d, id] {
              FillDisk();
              return tr::DeviceIdFor(d) == id ? 0 : 1;
            }),
            0);
  EXPECT_EQ(Slurp(file), id + "\n");
  for (auto& e : fs::directory_iterator(dir))  // no temporary file left behind
    EXPECT_TRUE(e.path().filename() == "device-id" || e.path().filename() == "settings.lock") << e.path();
}

// A save killed between its temporary file and the rename leaves that file; the next start
// removes it, and nothing that is not such a leftover.
TEST_F(StoredFileTest, LeftoversOfACutSaveGoAtTheNextStart) {
  Store(10, 20);
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  auto make = [&](const std::string& name, bool stale) {
    std::ofstream(dir / name) << "half";
    if (stale) fs::last_write_time(dir / name, old);
  };
  make("settings.txt.a1B2c3", true);
  make("settings.bak.Zz09Qx", true);
  make("device-id.k3J9aa", true);
  const std::vector<std::string> kept = {"settings.txt.f7Hh2k" /* being written now */, "settings.txt.a1B2c", "notes.txt.a1B2c3",
                                         "settings.txt.a1-2c3"};
  for (size_t i = 0; i < kept.size(); ++i) make(kept[i], i > 0);
  fs::create_directory(dir / "settings.bak.Folder");
  fs::last_write_time(dir / "settings.bak.Folder", old);
  {
    trtest::LockHolder other(dir.string());  // another copy busy saving: its files are left alone
    ASSERT_TRUE(other.Held());
    (void)tr::Settings(dir.string());
    EXPECT_TRUE(fs::exists(dir / "settings.txt.a1B2c3"));
  }
  EXPECT_EQ(tr::Settings(dir.string()).GetInt("TamuPersonalBest", 0), 20);
  for (const char* gone : {"settings.txt.a1B2c3", "settings.bak.Zz09Qx", "device-id.k3J9aa"})
    EXPECT_FALSE(fs::exists(dir / gone)) << gone;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir / "settings.bak.Folder"));
}

// The identifier is the player's identity on the leaderboard: a valid first line is kept, and a
// damaged file is set aside and said so before a new one is made.
TEST_F(StoredFileTest, ADamagedDeviceIdentifierIsKeptAsideAndReported) {
  const fs::path file = dir / "device-id";
  const std::string d = dir.string();
  const std::string id = "0123456789abcdef0123456789abcdef";
  for (const std::string& text : {id + "\n", id, id + "\r\n", id + "\njunk\n"}) {
    std::ofstream(file, std::ios::binary) << text;
    errors = 0;
    EXPECT_EQ(tr::DeviceIdFor(d), id) << text;
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(Slurp(file), text);
  }
  const std::vector<std::string> damaged = {"0123456789abcdef0123456789abcdeZ\n", "", "junk\n" + id + "\n",
                                            std::string(300, 'a')};
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    std::ofstream(file, std::ios::binary) << damaged[i];
    errors = 0;
    const std::string made = tr::DeviceIdFor(d);
    EXPECT_EQ(made.size(), 32u);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Slurp(file), made + "\n");
    EXPECT_EQ(tr::DeviceIdFor(d), made);
    const fs::path aside = dir / ("device-id.damaged" + (i ? "-" + std::to_string(i + 1) : std::string()));
    EXPECT_EQ(Slurp(aside), damaged[i]);
  }
}

TEST(SettingsParseTest, EndMarkerMustCloseTheFile) {
  tr::Settings::Values v;
  EXPECT_TRUE(tr::Settings::Parse("a=1\nend\n", v));
  EXPECT_TRUE(tr::Settings::Parse("# c\r\na=1\r\nend", v));
  for (const char* bad : {"a=1\nend\nb=2\n", "end\na=1\n", "a=1\nend\n\n", "a=1\nend\nend\n", "a=1\n", "", "=1\nend\n"}) {
    EXPECT_FALSE(tr::Settings::Parse(bad, v)) << bad;
  }
  const tr::Settings::Values w{{"TamuPersonalBest", -2147483647 - 1}, {"x.y-z_1", 2147483647}};
  ASSERT_TRUE(tr::Settings::Parse(tr::Settings::Format(w), v));
  EXPECT_EQ(v, w);
}

}  // namespace
