/*
 * Builds the JSON texts that go out to the leaderboard and turns the bytes that come back into a
 * LambdaResponse or plain text. Everything written passes through Dump, which fixes the layout and
 * the treatment of bad bytes. An empty text becomes null in a record but stays an empty string in
 * the envelope. No state is kept between calls, so their order does not matter.
 */
#include "online/LambdaJson.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace lambda {

namespace {
using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

template <class Json>
std::string Dump(const Json& j) {
  // An indent of -1 selects the compact form. The replace handler matters because the library's
  // default one throws on text that is not UTF-8.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The inside of a JSON string: what goes between its quotes.
std::string Escaped(std::string_view text) {
  // The dumped string always carries its two quotes, so an empty text has size 2 here and
  // substr(1, 0) gives an empty result.
  const std::string quoted = Dump(json(std::string(text)));
  return quoted.substr(1, quoted.size() - 2);
}

ordered_json TextOrNull(const std::string& text) { return text.empty() ? ordered_json(nullptr) : ordered_json(text); }

// Length of the well-formed UTF-8 sequence at `s[i]`, or 0 when it is malformed.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b = byte(i);
  if (b < 0x80) return 1;
  std::size_t n = 0;
  // Some lead bytes narrow this range: E0 80 80 is refused because 80 is below A0.
  std::uint8_t lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;  // overlong
    if (b == 0xED) hi = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;  // overlong
    if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // Must come before the reads below: for E2 82 at the end of the text, n is 3 and the third byte
  // would lie past the end.
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}
}  // namespace

std::string Envelope(std::string_view request, std::string_view version) {
  return R"({"request": ")" + Escaped(request) + R"(", "version":")" + Escaped(version) + R"("})";
}

std::string WriteRecord(const Highscore& h) {
  ordered_json j;
  j["id"] = TextOrNull(h.id);
  j["name"] = TextOrNull(h.name);
  j["score"] = h.score;
  j["version"] = TextOrNull(h.version);
  return Dump(j);
}

std::string WriteRecord(const Winner& w) {
  ordered_json j;
  j["id"] = TextOrNull(w.id);
  j["secretKey"] = TextOrNull(w.secretKey);
  return Dump(j);
}

std::optional<LambdaResponse> ReadReply(std::string_view text, std::string* why) {
  // The false argument turns exceptions off, so bad text yields a discarded value.
  const json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (why) *why = j.is_discarded() ? "the reply is not JSON" : "the reply is not a JSON object";
    return std::nullopt;
  }
  LambdaResponse r;
  // A missing or non-boolean value leaves succeed at its default.
  if (auto it = j.find("succeed"); it != j.end() && it->is_boolean()) r.succeed = it->get<bool>();
  if (auto it = j.find("message"); it != j.end()) r.message = *it;
  if (auto it = j.find("message2"); it != j.end()) r.message2 = *it;
  return r;
}

std::string Utf8Text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = SequenceLength(bytes, i);
    if (n == 0) {
      out += kReplacement;
      // Only one byte is skipped, since the next may start a good sequence: E2 82 41 becomes two
      // U+FFFD and then "A".
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string AsciiText(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out)
    if (static_cast<std::uint8_t>(c) > 127) c = '?';
  return out;
}

}  // namespace lambda
