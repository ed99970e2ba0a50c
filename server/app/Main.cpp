// tamurun-server: the leaderboard over HTTP, and the operator's commands on the same database.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Gzip.h"
#include "server/Leaderboard.h"
#include "server/RunProtocol.h"
#include "server/SqliteStore.h"
#include "server/Week.h"
#include "server/http/ClientAddress.h"
#include "server/http/HttpServer.h"
#include "server/pg/PgStore.h"

namespace {

// Printed by main for every Usage error and for help. The defaults named here are set again in the
// code that reads each option, so the two must change together. A new option also needs its name
// in Parse's table, or it is refused as unknown.
constexpr const char* kUsage = R"(usage:
  tamurun-server [serve] [--listen HOST:PORT] [--database FILE|postgresql://...] [options]
  tamurun-server award   --week YYYY-Www [--database ...]   award a finished week, print its code
  tamurun-server scores  [--week YYYY-Www] [--limit N] [--database ...]   list a week (default: all time)
  tamurun-server remove  --id DEVICE-ID [--database ...]   delete a device's scores, awards and runs
  tamurun-server run     --rank N [--week YYYY-Www] [--database ...] > run.jsonl
                         the stored run at that rank (default: all time), as a simulator script
  tamurun-server verify  FILE [--verifier PATH] [--max-frames N]   replay a recording, print what it proves

serve options:
  --listen HOST:PORT        default 127.0.0.1:8080 (port 0: any free port)
  --database D              SQLite file (default leaderboard.db) or a postgresql:// address
  --oldest-version V        versions older than V get "oldversion" (default: none)
  --web-root DIR            serve the web build's files from DIR
  --max-connections N       default 1024
  --max-per-address N       connections per client address, IPv6 per /64 (default 64; 0: no cap)
  --timeout S               seconds of silence before a connection is closed (default 15)
  --request-deadline S      seconds a connection has for a whole request, header and body,
                            from its opening or its last answer (default 10)
  --trusted-proxy A[/BITS]  a load balancer: from it the client is read from X-Forwarded-For
                            (repeatable)
  --threads N               HTTP threads (default: the machine's cores)
  --cache-ms N              longest life of the cached score lists (default 1000)
  --address-read-rate N     requests per minute per client address (default 600; 0: off)
  --address-push-rate N     pushes per minute per client address (default 60)
  --device-push-rate N      pushes per minute per device id (default 12)
  --device-read-rate N      winner checks per minute per device id (default 30)
  --no-rate-limits          all four off (benchmarks)
  --pg-writers N            PostgreSQL writer connections (default 4)
  --read-database URL       a streaming replica of the PostgreSQL --database for the score lists
  --max-replica-lag-ms N    lists come from the primary while the replica lags more (default 2000)
  --device-proof-rate N     proofs per minute per device id (default 6)

proven runs (only proven scores are listed and awarded):
  --accept-unproven         list plain score pushes too, for clients that send no proof
  --verifier PATH           the replaying worker (default: tamurun-verify beside this program)
  --verify-workers N        replays at once (default 2)
  --verify-queue N          replays waiting beyond those before proofs are refused as busy (default 64)
  --verify-cpu-seconds N    CPU limit of one replay (default 30)
  --verify-memory-mb N      address-space limit of one replay (default 1024; 0: none)
  --max-frames N            longest recording replayed (default 216000: an hour at 60 fps)
  --ticket-lifetime S       seconds a run ticket stays valid (default 86400)
  --time-slack-ms N         played time a recording may claim beyond the time since its ticket (default 10000)
)";

// Carries a wrong command line up to main, which prints the text, then the usage, and exits with
// 2. An empty text is a request for help, not an error: usage on stdout and exit code 0.
struct Usage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The parsed command line. Options are keyed without their dashes, a flag without a value is
// stored as "1", and the FILE of verify sits under "file". An option given twice keeps its last
// value, except --trusted-proxy, which collects into its own list.
struct Args {
  std::string command = "serve";
  std::map<std::string, std::string> values;
  std::vector<std::string> proxies;  // --trusted-proxy, which may be given more than once
  bool has(const std::string& k) const { return values.count(k) > 0; }
  std::string get(const std::string& k, const std::string& fallback = "") const {
    auto it = values.find(k);
    return it == values.end() ? fallback : it->second;
  }
  // Reads a whole decimal number within [lo, hi], or throws Usage. The fallback is returned as it
  // is, without the range check, so a caller may pass one outside the range to stand for a missing
  // option.
  long number(const std::string& k, long fallback, long lo, long hi) const {
    if (!has(k)) return fallback;
    const std::string& s = values.at(k);
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // An empty value would otherwise parse as 0, and "12x" stops at the x. A number too large for
    // long is clamped by strtol to the largest long, which lies above the limits used here and so
    // is refused too.
    if (s.empty() || *end != '\0' || v < lo || v > hi)
      throw Usage("--" + k + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
  }
};

Args Parse(int argc, char** argv) {
  // The options each command takes. A name that is valid for one command is still an error for
  // another: scores refuses --listen, for example. This lets the shared helpers ask for any
  // option, since one the command does not take is simply absent and gives its default.
  static const std::map<std::string, std::vector<std::string>> kAllowed = {
      {"serve", {"listen",           "database",          "oldest-version",    "web-root",           "max-connections",
                 "max-per-address",  "timeout",           "request-deadline",  "trusted-proxy",      "threads",
                 "cache-ms",         "address-read-rate", "address-push-rate", "device-push-rate",   "device-read-rate",
                 "no-rate-limits",   "pg-writers",        "read-database",     "max-replica-lag-ms", "device-proof-rate",
                 "accept-unproven",  "verifier",          "verify-workers",    "verify-queue",       "verify-cpu-seconds",
                 "verify-memory-mb", "max-frames",        "ticket-lifetime",   "time-slack-ms"}},
      {"award", {"week", "database"}},
      {"scores", {"week", "limit", "database"}},
      {"remove", {"id", "database"}},
      {"run", {"rank", "week", "database"}},
      {"verify", {"verifier", "max-frames"}},
  };
  Args a;
  int i = 1;
  if (i < argc && argv[i][0] != '-') a.command = argv[i++];
  if (a.command == "help") throw Usage("");
  auto allowed = kAllowed.find(a.command);
  if (allowed == kAllowed.end()) throw Usage("unknown command " + a.command);
  for (; i < argc; ++i) {
    std::string opt = argv[i];
    if (opt == "--help" || opt == "-h") throw Usage("");
    if (opt.rfind("--", 0) != 0) {
      // Only verify takes a bare argument, and only one; a second FILE is an error rather than a
      // silent replacement of the first.
      if (a.command != "verify" || a.has("file")) throw Usage("unexpected argument " + opt);
      a.values["file"] = opt;
      continue;
    }
    opt = opt.substr(2);
    if (std::find(allowed->second.begin(), allowed->second.end(), opt) == allowed->second.end())
      throw Usage("unknown option --" + opt + " for " + a.command);
    // These two take no value, so the argument after them is read as the next option.
    if (opt == "no-rate-limits" || opt == "accept-unproven") {
      a.values[opt] = "1";
      continue;
    }
    if (i + 1 >= argc) throw Usage("--" + opt + " needs a value");
    if (opt == "trusted-proxy") {
      a.proxies.push_back(argv[++i]);
      continue;
    }
    // The next argument is taken as the value whatever it looks like, even when it starts with
    // dashes.
    a.values[opt] = argv[++i];
  }
  return a;
}

// The server makes its SQLite file on its first start; the operator's commands never make one.
std::unique_ptr<lb::Store> OpenStore(const Args& a, lb::SqliteOpen mode) {
  const std::string db = a.get("database", "leaderboard.db");
  std::optional<lb::PgReplica> replica;
  // A replica makes sense only for PostgreSQL, so both addresses must be of that kind. Only serve
  // accepts this option; for the operator's commands the replica stays empty and PgStore reads
  // from its one database.
  if (a.has("read-database")) {
    if (!lb::PgStore::IsAddress(db) || !lb::PgStore::IsAddress(a.get("read-database")))
      throw Usage("--read-database takes a postgresql:// replica of a postgresql:// --database");
    replica = lb::PgReplica{a.get("read-database"), std::chrono::milliseconds(a.number("max-replica-lag-ms", 2000, 0, 3600000))};
  }
  if (lb::PgStore::IsAddress(db))
    return std::make_unique<lb::PgStore>(db, static_cast<unsigned>(a.number("pg-writers", 4, 1, 64)),
                                         std::chrono::milliseconds(3500), replica);
  return std::make_unique<lb::SqliteStore>(db, mode);
}

// tamurun-verify beside this executable, where the build and the packages put it.
std::string DefaultVerifier() {
  char buf[4096];
  // readlink does not end the text with a zero byte, so the string below is built from the
  // returned length.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "tamurun-verify";
  std::string self(buf, static_cast<std::size_t>(n));
  // Keeps the path up to and including its last slash: "/usr/bin/tamurun-server" becomes
  // "/usr/bin/tamurun-verify".
  return self.substr(0, self.rfind('/') + 1) + "tamurun-verify";
}

// `required`: a verifier that cannot run is an error; else a warning, and every proof is refused.
lb::VerifyOptions VerifyArgs(const Args& a, bool required) {
  lb::VerifyOptions v;
  v.command = {a.get("verifier", DefaultVerifier())};
  if (access(v.command[0].c_str(), X_OK) != 0) {
    const std::string why =
        "the verifier " + v.command[0] + " cannot be run: build it (make build) or name it with --verifier PATH";
    if (required) throw Usage(why);
    std::fprintf(stderr, "tamurun-server: %s; every proof is refused until then\n", why.c_str());
    // RunVerifier answers an empty command with a failure before it forks, so the server can start
    // and go on serving lists without a verifier.
    v.command.clear();
  }
  v.workers = static_cast<unsigned>(a.number("verify-workers", 2, 1, 256));
  v.queueLimit = static_cast<std::size_t>(a.number("verify-queue", 64, 0, 100000));
  v.cpuSeconds = static_cast<unsigned>(a.number("verify-cpu-seconds", 30, 1, 3600));
  // The wall deadline leaves three times the CPU time plus five seconds, for a worker that has to
  // share the machine: 30 CPU seconds give 95000 ms. The upper limit of 3600 gives 10805000, well
  // within an int.
  v.wallMs = static_cast<int>(v.cpuSeconds) * 3000 + 5000;
  // Shifting by 20 turns megabytes into bytes, so 1024 becomes 1 GiB. A value of 0 stays 0, which
  // means no limit.
  v.memoryBytes = static_cast<std::size_t>(a.number("verify-memory-mb", 1024, 0, 1 << 20)) << 20;
  v.maxFrames = static_cast<std::uint64_t>(a.number("max-frames", 216000, 1, 100000000));
  return v;
}

// Throws Usage when --week is missing as well as when it is malformed, because a missing one reads
// as an empty label. Commands where the week is optional must therefore test for it before calling
// this.
std::int64_t WeekArg(const Args& a) {
  std::optional<std::int64_t> week = lb::ParseWeek(a.get("week"));
  if (!week) throw Usage("--week takes an ISO week such as 2026-W51");
  return *week;
}

// Runs until SIGINT or SIGTERM. The HTTP and leaderboard options are checked before the store is
// opened, so a mistyped one stops the start before a database file is created.
int Serve(const Args& a) {
  lb::HttpOptions http;
  const std::string listen = a.get("listen", "127.0.0.1:8080");
  // The last colon splits host from port, so colons inside the host stay with it.
  const std::size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) throw Usage("--listen takes HOST:PORT, e.g. 127.0.0.1:8080");
  http.host = listen.substr(0, colon);
  // A throwaway Args lends the port the same number check. The key shows up in the message:
  // "--listen port takes a number from 0 to 65535".
  Args portArg;
  portArg.values["listen port"] = listen.substr(colon + 1);
  http.port = static_cast<int>(portArg.number("listen port", 8080, 0, 65535));
  http.maxConnections = static_cast<unsigned>(a.number("max-connections", 1024, 1, 1000000));
  http.timeoutSeconds = static_cast<unsigned>(a.number("timeout", 15, 1, 3600));
  http.perAddressConnections = static_cast<unsigned>(a.number("max-per-address", 64, 0, 1000000));
  http.requestSeconds = static_cast<unsigned>(a.number("request-deadline", 10, 1, 3600));
  for (const std::string& p : a.proxies) {
    std::optional<lb::Subnet> net = lb::Subnet::Parse(p);
    if (!net) throw Usage("--trusted-proxy takes an address or ADDRESS/BITS, e.g. 127.0.0.1 or 10.0.0.0/8");
    http.trustedProxies.push_back(*net);
  }
  http.threads = static_cast<unsigned>(a.number("threads", 0, 0, 1024));
  http.webRoot = a.get("web-root");
  // The flag wins over the single rates: with it, a given --device-push-rate is not even read. A
  // rate of 0 is how a limit is switched off.
  const bool off = a.has("no-rate-limits");
  http.limits.addressReads = off ? 0 : static_cast<double>(a.number("address-read-rate", 600, 0, 100000000));
  http.limits.addressPushes = off ? 0 : static_cast<double>(a.number("address-push-rate", 60, 0, 100000000));
  http.limits.devicePushes = off ? 0 : static_cast<double>(a.number("device-push-rate", 12, 0, 100000000));
  http.limits.deviceReads = off ? 0 : static_cast<double>(a.number("device-read-rate", 30, 0, 100000000));
  http.limits.deviceProofs = off ? 0 : static_cast<double>(a.number("device-proof-rate", 6, 0, 100000000));

  lb::LeaderboardOptions opts;
  opts.oldestVersion = a.get("oldest-version");
  if (!opts.oldestVersion.empty() && !lb::ValidVersion(opts.oldestVersion))
    throw Usage("--oldest-version takes dotted numbers, e.g. 1.2");
  opts.cacheMs = a.number("cache-ms", 1000, 0, 86400000);
  opts.acceptUnproven = a.has("accept-unproven");
  opts.verify = VerifyArgs(a, false);
  // Given in seconds but kept in milliseconds: the default 86400 becomes 86400000, one day. The
  // slack below is in milliseconds already.
  opts.ticketLifetimeMs = a.number("ticket-lifetime", 86400, 0, 86400 * 365) * 1000;
  opts.timeSlackMs = a.number("time-slack-ms", 10000, 0, 86400000);

  // Signals are taken by sigwait below; every thread started from here on inherits the mask.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  // Writing to a client that has hung up then returns an error instead of ending the process.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails the write, which the store reports

  // Opened only after the mask is set, because the store runs threads of its own and a signal
  // could otherwise be delivered to one of them. The board and the server refer to the store, so
  // it is declared first and destroyed last.
  std::unique_ptr<lb::Store> store = OpenStore(a, lb::SqliteOpen::kServe);
  lb::Leaderboard board(*store, opts);
  lb::HttpServer server(board, *store, http);
  server.Start();
  std::printf("tamurun-server listening on %s:%d (%s)\n", http.host.c_str(), server.Port(),
              opts.acceptUnproven ? "listing unproven scores too" : "listing proven scores only");
  // stdout is fully buffered when it is not a terminal, and the main thread now sleeps until a
  // signal. Without the flush a script that waits for this line, or needs the port chosen for
  // --listen with port 0, would not see it.
  std::fflush(stdout);
  int sig = 0;
  // The mask keeps a signal that arrived during startup pending, so sigwait returns at once for it
  // and the server still stops in order.
  sigwait(&stop, &sig);
  server.Stop();
  return 0;
}

// Can be repeated for the same week: the store returns the award made before, and only the message
// on stderr tells the two cases apart. Exits with 1 when there is nobody to award.
int Award(const Args& a) {
  const std::int64_t week = WeekArg(a);
  std::unique_ptr<lb::Store> store = OpenStore(a, lb::SqliteOpen::kExisting);
  lb::Leaderboard board(*store);
  std::optional<lb::Award> award = board.AwardWeek(week);
  if (!award) {
    std::fprintf(stderr, "no scores in %s: nobody to award\n", lb::WeekLabel(week).c_str());
    return 1;
  }
  // The code goes to stdout alone and the explanation to stderr, so that a script can capture just
  // the code.
  std::printf("%s\n", award->code.c_str());
  std::fprintf(stderr, "%s %s: device %s\n", lb::WeekLabel(week).c_str(), award->fresh ? "awarded" : "was awarded before",
               award->id.c_str());
  return 0;
}

// Prints a tab-separated table with ranks from 1, in the order of the list. An empty list still
// prints its heading and exits with 0.
int Scores(const Args& a) {
  std::optional<std::int64_t> week;
  if (a.has("week")) week = WeekArg(a);
  std::unique_ptr<lb::Store> store = OpenStore(a, lb::SqliteOpen::kExisting);
  lb::Leaderboard board(*store);
  const auto limit = static_cast<std::size_t>(a.number("limit", 100, 1, 1000000));
  int rank = 0;
  std::printf("rank\tscore\tname\tdevice\n");
  for (const lb::Entry& e : board.List(week, limit))
    std::printf("%d\t%d\t%s\t%s\n", ++rank, e.score, e.name.c_str(), e.id.c_str());
  return 0;
}

// The id is checked before the database is opened. A device without scores is no error: the count
// is 0 and the exit code is still 0.
int Remove(const Args& a) {
  const std::string id = a.get("id");
  if (!lb::ValidDeviceId(id)) throw Usage("--id takes a device id (8-64 letters, digits and '-')");
  std::unique_ptr<lb::Store> store = OpenStore(a, lb::SqliteOpen::kExisting);
  lb::Leaderboard board(*store);
  std::printf("removed %zu scores\n", board.RemoveDevice(id));
  return 0;
}

int Run(const Args& a) {
  std::optional<std::int64_t> week;
  if (a.has("week")) week = WeekArg(a);
  // A missing --rank yields the fallback 0 unchecked, and the next line turns that into its own
  // message. Any rank given is at least 1, as the store counts from 1.
  const auto rank = static_cast<std::size_t>(a.number("rank", 0, 1, 1000000));
  if (!a.has("rank")) throw Usage("run needs --rank N");
  std::unique_ptr<lb::Store> store = OpenStore(a, lb::SqliteOpen::kExisting);
  lb::Leaderboard board(*store);
  std::optional<lb::StoredRun> run = board.RunAt(week, rank);
  const std::string list = week ? lb::WeekLabel(*week) : "all time";
  if (!run) {
    std::fprintf(stderr, "no score at rank %zu of %s\n", rank, list.c_str());
    return 1;
  }
  // With --accept-unproven a plain push can be listed without a recording, so a score may exist
  // with nothing to print.
  if (run->recordingGz.empty()) {
    std::fprintf(stderr, "rank %zu of %s (%d) was listed without a proof: there is no run\n", rank, list.c_str(), run->score);
    return 1;
  }
  // The size limit bounds what the unpacked text may take in memory, however small the compressed
  // data is.
  std::optional<std::string> text = lb::Gunzip(run->recordingGz, lb::kMaxProofBytes);
  if (!text) throw std::runtime_error("the stored run is damaged");
  // fwrite with the length writes the recording byte for byte, even across a zero byte. The
  // summary goes to stderr to keep it out of a redirected run.jsonl.
  std::fwrite(text->data(), 1, text->size(), stdout);
  std::fprintf(stderr, "rank %zu of %s: %s, %d, version %s\n", rank, list.c_str(), run->name.c_str(), run->score,
               run->version.c_str());
  return 0;
}

// Replays one file on the calling thread, with no pool and no store. Exits with 0 only for a
// finished game played without an assist; a replay that worked but falls short of that prints its
// result and exits with 1.
int Verify(const Args& a) {
  if (!a.has("file")) throw Usage("verify needs a FILE");
  std::FILE* f = std::fopen(a.get("file").c_str(), "rb");
  if (!f) throw std::runtime_error("cannot read " + a.get("file"));
  std::string text;
  char buf[65536];
  // Stops at the first chunk that passes the limit, so an endless input such as a device file
  // cannot fill the memory; the size test after the loop then reports it.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
    text.append(buf, n);
    if (text.size() > lb::kMaxProofBytes) break;
  }
  std::fclose(f);
  if (text.size() > lb::kMaxProofBytes) throw std::runtime_error(a.get("file") + " is over 16 MB: no recording is that long");
  // RunVerifier writes to the worker's pipe from this thread, which lacks the signal mask that the
  // pool's threads set for themselves. A worker that exits early would otherwise end this command
  // before it could report the failure.
  signal(SIGPIPE, SIG_IGN);
  // Here a verifier that cannot run is an error, since the command has nothing else to do.
  const lb::Verdict v = lb::RunVerifier(VerifyArgs(a, true), text);
  if (!v.ok) {
    std::printf("not proven: %s\n", v.error.c_str());
    return 1;
  }
  std::printf("score %lld, seed %llu, %llu frames, %.1f s played, version %s%s%s\n", static_cast<long long>(v.score),
              static_cast<unsigned long long>(v.seed), static_cast<unsigned long long>(v.frames),
              static_cast<double>(v.playedNs) / 1e9, v.version.c_str(), v.ended ? "" : ", the game does not end",
              v.assisted ? ", played with an assist" : "");
  return v.ended && !v.assisted ? 0 : 1;
}

}  // namespace

// Maps results to exit codes: 0 for success or help, 1 for a failure or a negative result, 2 for a
// wrong command line. Usage must be caught before std::exception, its base, or a mistyped option
// would lose the usage text.
int main(int argc, char** argv) {
  try {
    const Args a = Parse(argc, argv);
    if (a.command == "award") return Award(a);
    if (a.command == "scores") return Scores(a);
    if (a.command == "remove") return Remove(a);
    if (a.command == "run") return Run(a);
    if (a.command == "verify") return Verify(a);
    return Serve(a);
  } catch (const Usage& u) {
    if (*u.what()) std::fprintf(stderr, "tamurun-server: %s\n", u.what());
    std::fputs(kUsage, *u.what() ? stderr : stdout);
    return *u.what() ? 2 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tamurun-server: %s\n", e.what());
    return 1;
  }
}
