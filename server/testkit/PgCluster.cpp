/*
 * Creates and drives a throwaway PostgreSQL cluster in a folder of its own, either a new primary
 * or a streaming standby copied from one. Both constructors prepare the folder, fill the data
 * directory with a PostgreSQL tool and start the server through PgCtl. The tools run in a forked
 * child by RunAsOwner, and their logged output becomes the exception text when one fails. Pause
 * and Resume freeze and wake the server processes with signals, which imitates a hung database
 * without closing its connections.
 */
#include "server/testkit/PgCluster.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace lb::testkit {

namespace {

// PostgreSQL refuses to run as root, so a root caller needs an ordinary account to switch to.
constexpr const char* kUser = "nobody";

// Runs a PostgreSQL tool, as `nobody` when we are root; output goes to `logPath`.
int RunAsOwner(const std::vector<std::string>& args, const std::string& logPath) {
  // The pointers lead into the strings of `args`, which outlive the fork and the exec.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    const int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(log, 1);
    dup2(log, 2);
    if (geteuid() == 0) {
      const passwd* pw = getpwnam(kUser);
      // The order matters: once setuid has given up root, the groups can no longer be changed.
      if (!pw || setgroups(0, nullptr) != 0 || setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0) _exit(126);
    }
    setenv("LC_ALL", "C", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit code and gives -1, which callers treat as a failure
  // like any nonzero code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace

std::string PgCluster::BinDir() {
  std::vector<std::string> found;
  std::error_code ec;
  // With `ec` a missing folder gives an empty loop, not an exception, and so an empty result.
  for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
    if (std::filesystem::exists(e.path() / "bin" / "initdb") && std::filesystem::exists(e.path() / "bin" / "pg_ctl"))
      found.push_back((e.path() / "bin").string());
  }
  if (found.empty()) return "";
  // Versions are compared as numbers, since as text "9" would sort after "16". For
  // /usr/lib/postgresql/16/bin the parent folder's name gives 16, and the highest version ends up
  // last.
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    return std::stoi(std::filesystem::path(a).parent_path().filename().string()) <
           std::stoi(std::filesystem::path(b).parent_path().filename().string());
  });
  return found.back();
}

void PgCluster::OwnFolder() {
  if (bin_.empty())
    throw std::runtime_error("PostgreSQL's initdb was not found under /usr/lib/postgresql (tools/install-deps.sh installs it)");
  // The tools will run as `nobody`, who must be able to create the data directory and the socket
  // in here.
  if (geteuid() == 0) {
    const passwd* pw = getpwnam(kUser);
    if (!pw || chown(dir_.Path().c_str(), pw->pw_uid, pw->pw_gid) != 0)
      throw std::runtime_error("cannot hand the cluster folder to nobody");
  }
}

PgCluster::PgCluster(StandbyOf standby) : bin_(BinDir()) {
  OwnFolder();
  // The primary listens on no TCP port, so its folder is given as the host: libpq takes a path
  // there as the directory of a Unix socket.
  const std::string log = dir_ / "setup.log";
  // -R writes standby.signal and the primary's address, so it starts streaming from it.
  if (RunAsOwner({bin_ + "/pg_basebackup", "-D", dir_ / "data", "-h", standby.primary.dir_.Path(), "-U", "tamurun", "-R", "-X",
                  "stream", "--no-sync"},
                 log) != 0)
    throw std::runtime_error("pg_basebackup failed: " + Slurp(log));
  PgCtl("start");
}

PgCluster::PgCluster() : bin_(BinDir()) {
  OwnFolder();
  const std::string log = dir_ / "setup.log";
  if (RunAsOwner(
          {bin_ + "/initdb", "-D", dir_ / "data", "-U", "tamurun", "--auth=trust", "-E", "UTF8", "--locale=C", "--no-sync"},
          log) != 0)
    throw std::runtime_error("initdb failed: " + Slurp(log));
  PgCtl("start");
}

PgCluster::~PgCluster() {
  if (running_) {
    try {
      Resume();  // a frozen cluster would not stop
    } catch (...) {
    }
    // Tried even if Resume threw. Both calls swallow their exceptions because one leaving a
    // destructor would end the program.
    try {
      PgCtl("stop", "immediate");
    } catch (...) {
    }
  }
}

void PgCluster::PgCtl(const std::string& action, const std::string& mode) {
  const std::string log = dir_ / "setup.log";
  // -w makes pg_ctl wait until the action is complete, here for up to 60 seconds, so after a
  // successful start the server can be connected to.
  std::vector<std::string> args = {bin_ + "/pg_ctl", action, "-D", dir_ / "data", "-w", "-t", "60", "-l", dir_ / "server.log"};
  if (action == "start") {
    args.push_back("-o");
    // The socket goes into the cluster's own folder and TCP is off, so several clusters can run
    // side by side without competing for a port.
    args.push_back("-k " + dir_.Path() + " -c listen_addresses='' -c max_connections=200 -c fsync=on");
  } else {
    args.push_back("-m");
    args.push_back(mode);
  }
  if (RunAsOwner(args, log) != 0)
    throw std::runtime_error("pg_ctl " + action + " failed: " + Slurp(log) + Slurp(dir_ / "server.log"));
  // Reached only on success, so a failed stop leaves `running_` true and the destructor tries
  // again.
  running_ = action == "start";
}

std::string PgCluster::Address() const { return "postgresql:///postgres?host=" + dir_.Path() + "&user=tamurun"; }

void PgCluster::SignalAll(int signal) {
  std::ifstream pidFile(dir_ / "data/postmaster.pid");
  int postmaster = 0;
  pidFile >> postmaster;
  if (postmaster <= 0) throw std::runtime_error("no postmaster.pid: the cluster is not running");
  // The postmaster and its children (backends, writers), found by their parent in /proc.
  std::vector<int> pids = {postmaster};
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(e.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The process name stands in parentheses and may itself contain spaces or a ')', so the fields
    // are counted from the last one. In "412 (postgres) S 400", two characters further is the
    // state S, then the parent 400.
    const std::size_t close = line.rfind(')');
    // A process that ended since the folder was listed leaves an empty line and is skipped.
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    int parent = 0;
    rest >> state >> parent;
    if (parent == postmaster) pids.push_back(std::stoi(name));
  }
  for (int pid : pids) kill(pid, signal);
}

void PgCluster::Pause() { SignalAll(SIGSTOP); }
void PgCluster::Resume() { SignalAll(SIGCONT); }

void PgCluster::Restart(bool immediate) {
  // "immediate" stops without a shutdown checkpoint, so the next start goes through crash
  // recovery; "fast" disconnects the clients and shuts down in order.
  PgCtl("stop", immediate ? "immediate" : "fast");
  PgCtl("start");
}

}  // namespace lb::testkit
