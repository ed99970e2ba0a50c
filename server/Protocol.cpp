/*
 * Turns request bodies into checked Request values and replies into JSON. For the functions parsed
 * here, ParseRequest first bounds the body's size and nesting, then demands an exact set of keys,
 * then checks each value. A failed check does not throw: it yields a Request with refusal set,
 * which callers must test before they use the other fields. The small validators work on plain
 * string views and keep no state.
 */
#include "server/Protocol.h"

#include <array>
#include <charconv>
#include <limits>

#include "server/RunProtocol.h"

namespace lb {

namespace {

// The order must match the values of Function: FunctionByName casts an index to the enum and
// NameOf uses the enum as an index, so a misplaced name would run another function.
constexpr std::array<std::string_view, 6> kNames = {"tamurun_pushscore", "tamurun_getscores", "tamurun_getwinner",
                                                    "tamurun_startrun",  "tamurun_pushrun",   "tamurun_getrun"};
constexpr std::size_t kMinId = 8, kMaxId = 64, kMaxName = 12, kMaxVersion = 16;

// Nesting beyond one object is never valid here; refusing it before the parser keeps hostile
// bodies cheap.
bool FlatEnough(std::string_view body) {
  // Brackets inside strings do not count: {"a":"[["} passes, while {"a":[1]} reaches depth 2 and
  // is refused. Unbalanced brackets are left to the parser.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : body) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > 1) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

// Parses a flat JSON object; duplicate keys are refused so that no reader can see another value.
std::optional<nlohmann::json> ParseObject(std::string_view body) {
  if (body.size() > kMaxBodyBytes || !FlatEnough(body)) return std::nullopt;
  std::size_t keys = 0;
  nlohmann::json::parser_callback_t countKeys = [&keys](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    // The parser reports each key as it reads it, but the finished object keeps one entry per
    // name. For {"id":1,"id":2} this counts 2 while j.size() is 1, and the mismatch refuses the
    // body.
    if (event == nlohmann::json::parse_event_t::key && depth == 1) ++keys;
    return true;
  };
  nlohmann::json j = nlohmann::json::parse(body.begin(), body.end(), countKeys, /*allow_exceptions=*/false);
  // With exceptions off, a syntax error shows up as a discarded value, so that is tested first.
  if (j.is_discarded() || !j.is_object() || j.size() != keys) return std::nullopt;
  return j;
}

// Equal counts plus the presence of each listed key rule out extra keys, as long as the list
// itself has no repeats.
bool OnlyKeys(const nlohmann::json& j, std::initializer_list<std::string_view> keys) {
  if (j.size() != keys.size()) return false;
  for (std::string_view k : keys) {
    if (!j.contains(k)) return false;
  }
  return true;
}

const std::string* StringAt(const nlohmann::json& j, std::string_view key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return nullptr;
  // Points into j, so it is valid only while j lives unchanged; ParseRequest copies the strings
  // into the Request before returning.
  return it->get_ptr<const std::string*>();
}

// What the game's name field lets a player type (scenes/RunHud.cpp); the game sends it upper-cased.
constexpr std::string_view kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-!?";

Request Refused(Request r, std::string text) {
  r.refusal = Reply::Refuse(std::move(text));
  return r;
}

}  // namespace

std::optional<Function> FunctionByName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Function>(i);
  }
  return std::nullopt;
}

std::string_view NameOf(Function fn) { return kNames[static_cast<std::size_t>(fn)]; }

std::string Reply::Body() const {
  // A rendered body is sent as it stands, and succeed, message and message2 are then ignored.
  if (rendered) return *rendered;
  nlohmann::json j = {{"succeed", succeed}, {"message", message}, {"message2", message2}};
  // Invalid UTF-8 in a message is replaced rather than making dump throw, so a reply can still be
  // sent.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Reply Reply::Refuse(std::string text) {
  Reply r;
  r.message = std::move(text);
  return r;
}

bool ValidDeviceId(std::string_view id) {
  if (id.size() < kMinId || id.size() > kMaxId) return false;
  for (char c : id) {
    // Plain ASCII ranges keep the result independent of the locale.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool ValidVersion(std::string_view version) {
  // Dotted numbers: no empty part, so "1..2", ".1" and "1." are not versions.
  if (version.empty() || version.size() > kMaxVersion) return false;
  bool digitBefore = false;
  for (char c : version) {
    if (c >= '0' && c <= '9') {
      digitBefore = true;
    } else if (c == '.' && digitBefore) {
      digitBefore = false;
    } else {
      return false;
    }
  }
  // False when the text ends in a dot, the one malformed case the loop lets through.
  return digitBefore;
}

bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxName) return false;
  return name.find_first_not_of(kNameCharacters) == std::string_view::npos;
}

// Compares part by part as numbers, with missing parts as 0: "1.2" equals "1.2.0", and "1.10" is
// above "1.9". Both arguments should have passed ValidVersion or be written the same way, since
// characters are not checked here.
int CompareVersions(std::string_view a, std::string_view b) {
  auto next = [](std::string_view& v) {
    std::size_t dot = v.find('.');
    std::string_view part = v.substr(0, dot);
    v = dot == std::string_view::npos ? std::string_view{} : v.substr(dot + 1);
    // Leading zeros do not matter and parts longer than any real version saturate.
    unsigned long long n = 0;
    // Digits are ignored once n exceeds 10^12, so n stays at or below 10^13 + 9 and cannot
    // overflow.
    for (char c : part) n = n > 1000000000000ULL ? n : n * 10 + static_cast<unsigned>(c - '0');
    return n;
  };
  while (!a.empty() || !b.empty()) {
    const auto x = next(a), y = next(b);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

Request ParseRequest(Function fn, std::string_view body) {
  // Run functions branch off before ParseObject, so its size and nesting limits are not applied to
  // them here.
  if (IsRunFunction(fn)) return ParseRunRequest(fn, body);
  Request r;
  r.fn = fn;
  std::optional<nlohmann::json> j = ParseObject(body);
  if (!j) return Refused(std::move(r), "payload must be one flat JSON object of at most 4096 bytes");

  if (fn == Function::kPushScore) {
    if (!OnlyKeys(*j, {"id", "name", "score", "version"}))
      return Refused(std::move(r), "expected the keys id, name, score, version");
    const std::string* id = StringAt(*j, "id");
    if (!id || !ValidDeviceId(*id)) return Refused(std::move(r), "bad id");
    const std::string* name = StringAt(*j, "name");
    if (!name || !ValidName(*name)) return Refused(std::move(r), "bad name: 1-12 of A-Z, 0-9, space and . - ! ?");
    // OnlyKeys has already shown that the key exists; on a missing key, this operator[] would
    // insert a null.
    const nlohmann::json& score = (*j)["score"];
    // The JSON type decides, not the value: 5 is an integer, but 5.0 and 1e3 are read as floating
    // point and refused.
    if (!score.is_number_integer()) return Refused(std::move(r), "bad score");
    // Unsigned and signed integers both land here; anything out of range is refused, not clamped.
    if (score.is_number_unsigned()
            ? score.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
            : (score.get<std::int64_t>() < 0 || score.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()))
      return Refused(std::move(r), "bad score");
    const std::string* version = StringAt(*j, "version");
    if (!version || !ValidVersion(*version)) return Refused(std::move(r), "bad version");
    // The range check above makes the narrowing lossless: 2147483647 is the largest score that
    // gets here, and 2147483648 was refused.
    r.record = {*id, *name, static_cast<std::int32_t>(score.get<std::int64_t>()), *version};
    r.deviceId = *id;
    r.version = *version;
    return r;
  }

  // The remaining functions share one envelope in which "request" means different things: the
  // fixed word "topscores" for the lists, a device id otherwise.
  if (!OnlyKeys(*j, {"request", "version"})) return Refused(std::move(r), "expected the keys request, version");
  const std::string* request = StringAt(*j, "request");
  const std::string* version = StringAt(*j, "version");
  if (!request) return Refused(std::move(r), "bad request");
  if (!version || !ValidVersion(*version)) return Refused(std::move(r), "bad version");
  r.version = *version;
  if (fn == Function::kGetScores) {
    if (*request != "topscores") return Refused(std::move(r), "bad request");
    return r;
  }
  if (!ValidDeviceId(*request)) return Refused(std::move(r), "bad id");
  r.deviceId = *request;
  return r;
}

}  // namespace lb
