// The window backend at any window size: the picture fills the window as far as its aspect allows,
// stays where the pointer says it is, and comes back after fullscreen. Run in a virtual display,
// once bare and once under a real window manager (openbox), each in a child of this test binary.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/draw/Image.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlBackend.h"

namespace {

constexpr const char* kChildFlag = "TR_SDL_WINDOW_CHILD";
constexpr int kCell = 80;  // the test frame is 16 x 9 cells of one colour each

tr::Rgba CellColour(int cx, int cy) {
  return {static_cast<std::uint8_t>(20 + cx * 14), static_cast<std::uint8_t>(30 + cy * 24),
          static_cast<std::uint8_t>(200 - cx * 6), 255};
}

tr::draw::Image TestFrame() {
  tr::draw::Image f(1280, 720);
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) f.px[static_cast<size_t>(y) * f.w + x] = CellColour(x / kCell, y / kCell);
  return f;
}

bool Near(tr::Rgba a, tr::Rgba b) { return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3; }

// Pumps until `done` holds, for at most three seconds; a window manager answers in its own time.
bool PumpUntil(tr::sdl::SdlBackend& b, tr::World& w, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < until) {
    (void)b.Pump(w);
    if (done()) return true;
    SDL_Delay(5);
  }
  return done();
}

// Checks the window as it is now: the picture is the largest that fits, centred, bars in its dimmed edge colours, cells
// where they belong, and a click on any cell lands on that cell of the logical screen.
void CheckWindow(tr::sdl::SdlBackend& b, tr::World& w, const tr::draw::Image& frame, const std::string& what) {
  SCOPED_TRACE(what);
  (void)b.Present(frame);
  const tr::IntRect out = b.OutputSize();
  const tr::IntRect pic = b.Picture();
  const tr::sdl::Letterbox box = tr::sdl::Letterbox::Fit(out.w, out.h, 1280, 720);
  EXPECT_TRUE(pic.w == out.w || pic.h == out.h)
      << "bars on both axes: picture " << pic.w << "x" << pic.h << " in " << out.w << "x" << out.h;
  EXPECT_NEAR(pic.w, out.w < out.h * 16 / 9 ? out.w : out.h * 16.0 / 9, 2.0);
  const tr::draw::Image shot = b.ReadWindow();
  ASSERT_EQ(shot.w, out.w);
  ASSERT_EQ(shot.h, out.h);
  auto at = [&](int x, int y) { return shot.px[static_cast<size_t>(y) * shot.w + x]; };
  // A bar carries on the picture's edge beside it, dimmed: at mid-height, beside the left
  // column's middle cell; at mid-width, above the top row's middle cell.
  auto dim = [](tr::Rgba c) {
    auto d = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * tr::sdl::SdlBackend::kBarShade / 255); };
    return tr::Rgba{d(c.r), d(c.g), d(c.b), 255};
  };
  auto close = [](tr::Rgba a, tr::Rgba b) {
    return std::abs(a.r - b.r) <= 15 && std::abs(a.g - b.g) <= 15 && std::abs(a.b - b.b) <= 15;
  };
  if (pic.x > 0) {
    EXPECT_TRUE(close(at(pic.x / 2, out.h / 2), dim(CellColour(0, 4)))) << "left bar";
    EXPECT_TRUE(close(at(pic.x + pic.w + (out.w - pic.x - pic.w) / 2, out.h / 2), dim(CellColour(15, 4)))) << "right bar";
  }
  if (pic.y > 0) {
    EXPECT_TRUE(close(at(out.w / 2, pic.y / 2), dim(CellColour(8, 0)))) << "top bar";
  }

  const tr::IntRect win = b.WindowSize();
  const float pxPerPoint = win.w > 0 ? static_cast<float>(out.w) / win.w : 1.0f;
  for (int cy : {0, 4, 8}) {
    for (int cx : {0, 7, 15}) {
      SCOPED_TRACE(testing::Message() << "cell " << cx << "," << cy);
      const float fx = (cx + 0.5f) * kCell, fy = (cy + 0.5f) * kCell;  // frame pixels, top-left origin
      const int ox = pic.x + static_cast<int>(fx * pic.w / 1280), oy = pic.y + static_cast<int>(fy * pic.h / 720);
      EXPECT_TRUE(Near(at(ox, oy), CellColour(cx, cy)))
          << "drawn at " << ox << "," << oy << " in " << out.w << "x" << out.h << " (picture " << pic.x << "," << pic.y << " "
          << pic.w << "x" << pic.h << "): " << int{at(ox, oy).r} << "," << int{at(ox, oy).g} << "," << int{at(ox, oy).b};
      // The pointer at the same spot, as the window reports it (points), lands on the same cell.
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = SDL_PRESSED;
      e.button.x = static_cast<int>(ox / pxPerPoint);
      e.button.y = static_cast<int>(oy / pxPerPoint);
      SDL_PushEvent(&e);
      e.type = SDL_MOUSEBUTTONUP;
      e.button.state = SDL_RELEASED;
      (void)b.Pump(w);
      w.Frame(16'666'667);
      ASSERT_FALSE(w.Touches().empty());
      const tr::Vec2 p = w.Touches().front().position;  // bottom-left origin
      EXPECT_EQ(static_cast<int>(p.x) / kCell, cx) << "pointer x " << p.x;
      EXPECT_EQ(static_cast<int>(720 - p.y) / kCell, cy) << "pointer y " << p.y;
      SDL_PushEvent(&e);
      (void)b.Pump(w);
      w.Frame(16'666'667);
    }
  }
  (void)box;
}

// The game hears of a focus change once per pump, and not at all of a flicker within one.
void CheckFocusReports(tr::sdl::SdlBackend& b, tr::World& w) {
  std::vector<bool> told;
  w.onInputEvent = [&](const tr::InputEvent& e) {
    if (e.kind == tr::InputEvent::Kind::Focus) told.push_back(e.down);
  };
  auto windowEvent = [](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    SDL_PushEvent(&e);
  };
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  (void)b.Pump(w);
  EXPECT_TRUE(told.empty());
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  (void)b.Pump(w);
  EXPECT_FALSE(b.Focused());
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  (void)b.Pump(w);
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
  w.onInputEvent = nullptr;
}

void RunWindowChecks() {
  tr::sdl::SdlBackend b;
  tr::sdl::WindowOptions o;
  o.audio = false;
  std::string error;
  ASSERT_TRUE(b.Open(o, error)) << error;
  tr::World w;
  const tr::draw::Image frame = TestFrame();
  ASSERT_TRUE(PumpUntil(b, w, [&] { return b.WindowSize().w == 1280; }));
  CheckWindow(b, w, frame, "as opened");
  CheckFocusReports(b, w);
  struct Size {
    int w, h;
  };
  for (Size s : {Size{1279, 719}, Size{500, 700}, Size{800, 600}, Size{2400, 1080}}) {
    b.SetWindowSize(s.w, s.h);
    EXPECT_TRUE(PumpUntil(b, w, [&] { return b.WindowSize().w == s.w && b.WindowSize().h == s.h; }))
        << "asked for " << s.w << "x" << s.h << ", got " << b.WindowSize().w << "x" << b.WindowSize().h;
    CheckWindow(b, w, frame, std::to_string(s.w) + "x" + std::to_string(s.h));
  }
  b.SetWindowSize(800, 600);
  ASSERT_TRUE(PumpUntil(b, w, [&] { return b.WindowSize().w == 800; }));
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(testing::Message() << "fullscreen round " << round);
    b.SetFullscreen(true);
    EXPECT_TRUE(PumpUntil(b, w, [&] { return b.WindowSize().w == display.w && b.WindowSize().h == display.h; }))
        << "fullscreen is " << b.WindowSize().w << "x" << b.WindowSize().h;
    EXPECT_TRUE(b.Fullscreen());
    CheckWindow(b, w, frame, "fullscreen");
    b.SetFullscreen(false);
    EXPECT_TRUE(PumpUntil(b, w, [&] { return b.WindowSize().w == 800 && b.WindowSize().h == 600; }))
        << "back from fullscreen as " << b.WindowSize().w << "x" << b.WindowSize().h;
    EXPECT_FALSE(b.Fullscreen());
    CheckWindow(b, w, frame, "back from fullscreen");
  }
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SdlWindow, PictureAndPointerAgreeAtEverySizeAndAfterFullscreen) {
  if (std::getenv(kChildFlag)) {
    RunWindowChecks();
    return;
  }
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const bool openbox = std::system("command -v openbox > /dev/null 2>&1") == 0;
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  const auto dir = std::filesystem::temp_directory_path() / ("tr-sdlwindow-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The drivers (GL, D-Bus) keep what they allocate until exit: not our leaks to report.
  const std::string self = std::string(kChildFlag) + "=1 ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + exe +
                           " --gtest_filter=SdlWindow.PictureAndPointerAgreeAtEverySizeAndAfterFullscreen";
  for (bool wm : {false, true}) {
    if (wm && !openbox) {
      ADD_FAILURE() << "openbox is not installed (tools/install-deps.sh installs it): the window manager case did not run";
      continue;
    }
    SCOPED_TRACE(wm ? "under openbox" : "without a window manager");
    const std::string log = (dir / (wm ? "openbox.log" : "bare.log")).string();
    const std::string rc = (dir / (wm ? "openbox.rc" : "bare.rc")).string();
    const std::string script = (dir / (wm ? "openbox.sh" : "bare.sh")).string();
    // Under openbox the checks start once it is up (its --startup), and it leaves when they end.
    std::ofstream(script) << self << " > " << log << " 2>&1; echo $? > " << rc << (wm ? "; openbox --exit\n" : "\n");
    const std::string inner = wm ? "openbox --sm-disable --startup 'sh " + script + "'" : "sh " + script;
    const std::string cmd = "timeout 120 xvfb-run -a -n " + std::to_string(100 + (::getpid() + (wm ? 400 : 0)) % 800) +
                            " -s '-screen 0 2560x1440x24' " + inner + " > /dev/null 2>&1";
    (void)std::system(cmd.c_str());
    EXPECT_EQ(Slurp(rc), "0\n") << Slurp(log);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
