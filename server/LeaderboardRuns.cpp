// The proven runs: tickets, proofs replayed in the verifier pool, and the stored runs.
#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "server/Gzip.h"
#include "server/Leaderboard.h"
#include "server/RunProtocol.h"

namespace lb {

namespace {

constexpr const char* kUnavailable = "the leaderboard is unavailable, try again later";
// Seeds stay within 53 bits, so that every JSON reader, JavaScript's too, reads them exactly.
constexpr std::uint64_t kSeedMask = (std::uint64_t{1} << 53) - 1;

// getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the loop goes
// on until the buffer is full. It throws rather than return a partly filled one.
void Random(void* out, std::size_t size) {
  auto* p = static_cast<unsigned char*>(out);
  while (size > 0) {
    const ssize_t n = getrandom(p, size, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("the system's random source failed");
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Each byte becomes two hex digits, high half first: 0x3f gives "3f". kTicketChars has to be even,
// or the id would come out one character short.
std::string NewTicketId() {
  unsigned char bytes[kTicketChars / 2];
  Random(bytes, sizeof bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

const char* TicketRefusal(TicketState s) {
  switch (s) {
    case TicketState::kUnknown:
      return "unknown ticket";
    case TicketState::kUsed:
      return "the ticket was used already";
    case TicketState::kExpired:
      return "the ticket expired";
    case TicketState::kForeign:
      return "the ticket belongs to another device";
    case TicketState::kTaken:
      // Not a refusal: PushRun asks for a text only when the state is something else.
      break;
  }
  return "bad ticket";
}

}  // namespace

void Leaderboard::StopProofs() { pool_->Stop(); }

void Leaderboard::RefuseProof(const Done& done, const std::string& reason, Outcome outcome) {
  // The same reason goes to the client and to the log, so callers must not put a device or ticket
  // id in it.
  const std::string line = "proof refused: " + reason;
  if (options_.log) {
    options_.log(line);
  } else {
    // Static, so it is shared by all Leaderboard objects in the process, just as stderr is.
    static std::mutex logMutex;
    std::lock_guard lock(logMutex);
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  done(Reply::Refuse(reason), outcome);
}

Reply Leaderboard::StartRun(const Request& request, Outcome& outcome) {
  // Equality is required, not a minimum: a newer version is refused as well, since the replay has
  // to run the same game.
  if (request.version != options_.gameVersion)
    return Reply::Refuse("runs of version " + request.version + " cannot be proven here (this server replays " +
                         options_.gameVersion + ")");
  Ticket t;
  t.id = NewTicketId();
  t.device = request.deviceId;
  Random(&t.seed, sizeof t.seed);
  // The masked value is both stored and sent, so the seed the client plays with is exactly the one
  // PushRun compares later.
  t.seed &= kSeedMask;
  t.version = request.version;
  t.createdMs = Now();
  t.expiresMs = t.createdMs + options_.ticketLifetimeMs;
  try {
    // The ticket is stored before the client sees it; a store failure therefore never leaves a
    // client holding a ticket from a successful reply that was not saved.
    store_.AddTicket(t);
  } catch (const StoreError&) {
    outcome = Outcome::kUnavailable;
    return Reply::Refuse(kUnavailable);
  }
  Reply r;
  r.succeed = true;
  r.message = {{"ticket", t.id}, {"seed", t.seed}};
  return r;
}

// Runs the cheap checks first, then reserves a place in the pool, then takes the ticket, and only
// then submits the replay. The answer comes from the verdict callback or, if the proof holds, from
// the store's callback after it.
void Leaderboard::PushRun(const Request& request, const Done& done) {
  if (request.version != options_.gameVersion)
    return RefuseProof(done, "version " + request.version + " is not this server's (" + options_.gameVersion + ")");
  if (options_.verify.command.empty()) return RefuseProof(done, "this server cannot replay runs now");
  const std::optional<std::uint64_t> frames = StatedFrames(request.run.recording);
  if (!frames) return RefuseProof(done, "the recording is cut or damaged");
  if (*frames > options_.verify.maxFrames)
    return RefuseProof(done, "the recording is over " + std::to_string(options_.verify.maxFrames) + " frames");
  // Reserved before the ticket is taken, so a busy verifier leaves the ticket untouched and the
  // client can send the same proof again. From here to Submit, each refusal must give the place
  // back with Unreserve.
  if (!pool_->Reserve()) return RefuseProof(done, "the verifier is busy, try again later", Outcome::kUnavailable);
  const std::int64_t now = Now();
  Ticket ticket;
  TicketState state;
  try {
    state = store_.TakeTicket(request.run.ticket, request.deviceId, now, ticket);
  } catch (const StoreError&) {
    pool_->Unreserve();
    return RefuseProof(done, kUnavailable, Outcome::kUnavailable);
  }
  if (state != TicketState::kTaken) {
    pool_->Unreserve();
    return RefuseProof(done, TicketRefusal(state));
  }
  // Copied because the request is only borrowed and the verdict may come after it is gone. Sharing
  // the copy also means that the bytes replayed are the bytes stored.
  auto recording = std::make_shared<const std::string>(request.run.recording);
  // Example: a ticket made 60,000 ms ago with a slack of 10,000 ms allows 70,000 ms, which is
  // 70,000,000,000 ns.
  const std::int64_t allowedNs = (now - ticket.createdMs + options_.timeSlackMs) * 1'000'000;
  // The callback keeps the time at which the proof was handled, so time spent waiting for the
  // replay neither widens the allowance nor changes the time given to the store.
  pool_->Submit(*recording, [this, done, recording, ticket, allowedNs, record = request.record, now](const Verdict& v) {
    if (!v.ok) return RefuseProof(done, "the replay failed: " + v.error);
    if (!v.ended) return RefuseProof(done, "the game does not end in the recording");
    if (v.assisted) return RefuseProof(done, "the game was played with an assist");
    if (v.version != options_.gameVersion) return RefuseProof(done, "the recording is of another version");
    if (v.playedNs < 0 || v.playedNs > allowedNs)
      return RefuseProof(done, "the recording's played time exceeds the time since its ticket");
    // Ties the recording to this ticket: a run played earlier on another seed does not count,
    // however good its score.
    if (v.seed != ticket.seed) return RefuseProof(done, "the recording is not played with the ticket's seed");
    // The stored record comes from the request, so its score must equal what the replay reached.
    if (v.score != record.score) return RefuseProof(done, "the score is not the replay's");
    auto proof = std::make_shared<ProofData>();
    proof->ticket = ticket.id;
    proof->seed = v.seed;
    proof->frames = v.frames;
    proof->playedNs = v.playedNs;
    proof->recordingGz = Gzip(*recording);
    // The proof travels in the same push as the score, and the client hears "proven" only once the
    // store has confirmed it.
    store_.Push(record, now, PushKind{true, std::move(proof)}, [this, done](bool stored) {
      if (!stored) return done(Reply::Refuse(kUnavailable), Outcome::kUnavailable);
      ++generation_;
      Reply r;
      r.succeed = true;
      r.message = "proven";
      done(r, Outcome::kAnswered);
    });
  });
}

Reply Leaderboard::GetRun(const Request& request, Outcome& outcome) {
  std::optional<StoredRun> run;
  try {
    // The rank is looked up in the store, not in the cached lists, so it can point to a different
    // entry than a list the client fetched a moment ago.
    run = RunAt(request.run.weekly ? std::optional<std::int64_t>(WeekStartMs(Now())) : std::nullopt, request.run.rank);
  } catch (const StoreError&) {
    outcome = Outcome::kUnavailable;
    return Reply::Refuse(kUnavailable);
  }
  if (!run) return Reply::Refuse("no score at that rank");
  if (run->recordingGz.empty()) return Reply::Refuse("that score was listed without a proof: there is no run to watch");
  // The size limit applies on the way out as well, so a stored run cannot inflate into a reply of
  // unbounded size.
  std::optional<std::string> text = Gunzip(run->recordingGz, kMaxProofBytes);
  if (!text) return Reply::Refuse("that run's recording cannot be read");
  Reply r;
  r.succeed = true;
  r.message = {{"name", run->name}, {"score", run->score}, {"version", run->version}, {"recording", std::move(*text)}};
  return r;
}

// Lets a StoreError through; GetRun turns it into an unavailable reply, and other callers have to
// handle it themselves.
std::optional<StoredRun> Leaderboard::RunAt(std::optional<std::int64_t> weekStartMs, std::size_t rank) {
  return store_.RunAt(weekStartMs, rank);
}

}  // namespace lb
