#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/App.h"
#include "session/Verify.h"

namespace {
// Standard output that keeps the reason of its first failed write: errno is long overwritten by
// the time the run ends (a closed pipe must not read as "Bad file descriptor").
class CheckedOutput : public std::streambuf {
 public:
  int error = 0;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return Write(&ch, 1) ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override { return Write(s, static_cast<size_t>(n)) ? n : 0; }

 private:
  bool Write(const char* s, size_t n) {
    while (n > 0 && error == 0) {
      const ssize_t w = ::write(STDOUT_FILENO, s, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) error = w < 0 ? errno : EIO;
      if (w > 0) {
        s += w;
        n -= static_cast<size_t>(w);
      }
    }
    return error == 0;
  }
};

// Never destroyed: std::cout is flushed after every static object has gone.
CheckedOutput& Output() {
  static auto* out = new CheckedOutput;
  return *out;
}

// A full or closed standard output must not pass for a run that printed its results.
int CheckedExit(int status) {
  std::cout.flush();
  if (!std::cout || Output().error != 0 || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int err = Output().error ? Output().error : errno;
    std::cerr << "tamurun: cannot write the output: " << std::strerror(err ? err : EIO) << "\n";
    return status == 0 ? 1 : status;
  }
  return status;
}
}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  // Emscripten starts programs with a umask of 0777, which would store every file unreadable.
  ::umask(022);
#endif
  std::cout.rdbuf(&Output());
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    app::PrintUsage();
    return CheckedExit(0);
  }
  if (!args.empty() && args[0] == "verify") return CheckedExit(app::VerifyMain({args.begin() + 1, args.end()}));
  if (!args.empty() && args[0] == "sim") return CheckedExit(app::RunSim({args.begin() + 1, args.end()}));
  if (!args.empty() && args[0] == "play") return CheckedExit(app::RunPlay({args.begin() + 1, args.end()}));
  return CheckedExit(app::RunPlay(args));
}
