#include "server/Protocol.h"

#include <array>
#include <charconv>
#include <limits>

#include "server/RunProtocol.h"

namespace lb {

namespace {

constexpr std::array<std::string_view, 6> kNames = {"tamurun_pushscore", "tamurun_getscores", "tamurun_getwinner",
                                                    "tamurun_startrun",  "tamurun_pushrun",   "tamurun_getrun"};
constexpr std::size_t kMinId = 8, kMaxId = 64, kMaxName = 12, kMaxVersion = 16;

// Nesting beyond one object is never valid here; refusing it before the parser keeps hostile
// bodies cheap.
bool FlatEnough(std::string_view body) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : body) {
    if (inString) {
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
    if (event == nlohmann::json::parse_event_t::key && depth == 1) ++keys;
    return true;
  };
  nlohmann::json j = nlohmann::json::parse(body.begin(), body.end(), countKeys, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object() || j.size() != keys) return std::nullopt;
  return j;
}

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
  return it->get_ptr<const std::string*>();
}

// Decodes one UTF-8 sequence at `i`; returns the code point or -1 for an ill-formed one.
long DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return -1;
  long cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b >> 6) != 0x2) return -1;
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr long kMinOf[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinOf[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += len;
  return cp;
}

bool Forbidden(long cp) {
  // Control characters, and the invisible direction overrides that would let one name scramble
  // the rows around it on the leaderboard.
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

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
  if (rendered) return *rendered;
  nlohmann::json j = {{"succeed", succeed}, {"message", message}, {"message2", message2}};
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
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool ValidVersion(std::string_view version) {
  if (version.empty() || version.size() > kMaxVersion) return false;
  for (char c : version) {
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
  }
  return true;
}

std::optional<std::string> CleanName(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::size_t count = 0;
  for (std::size_t i = 0; i < name.size();) {
    const long cp = DecodeUtf8(name, i);
    if (cp < 0 || Forbidden(cp)) return std::nullopt;
    ++count;
  }
  if (count < 1 || count > kMaxName) return std::nullopt;
  return std::string(name);
}

int CompareVersions(std::string_view a, std::string_view b) {
  auto next = [](std::string_view& v) {
    std::size_t dot = v.find('.');
    std::string_view part = v.substr(0, dot);
    v = dot == std::string_view::npos ? std::string_view{} : v.substr(dot + 1);
    // Leading zeros do not matter and parts longer than any real version saturate.
    unsigned long long n = 0;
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
    std::optional<std::string> clean = name ? CleanName(*name) : std::nullopt;
    if (!clean) return Refused(std::move(r), "bad name");
    const nlohmann::json& score = (*j)["score"];
    if (!score.is_number_integer()) return Refused(std::move(r), "bad score");
    // Unsigned and signed integers both land here; anything out of range is refused, not clamped.
    if (score.is_number_unsigned()
            ? score.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
            : (score.get<std::int64_t>() < 0 || score.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()))
      return Refused(std::move(r), "bad score");
    const std::string* version = StringAt(*j, "version");
    if (!version || !ValidVersion(*version)) return Refused(std::move(r), "bad version");
    r.record = {*id, std::move(*clean), static_cast<std::int32_t>(score.get<std::int64_t>()), *version};
    r.deviceId = *id;
    r.version = *version;
    return r;
  }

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
