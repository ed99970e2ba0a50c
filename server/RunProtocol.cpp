/*
 * Turns the JSON body of a run request into a Request that holds either checked fields or a
 * refusal. ParseRunRequest sends the body through ParseFlat, which settles size, shape and
 * duplicate keys, then checks the key set and each field for the function at hand. Fields are
 * copied into the Request only after the last check has passed, so a refused one carries nothing
 * from the body. StatedFrames works apart from this path, on a recording's text.
 */
#include "server/RunProtocol.h"

#include <limits>

namespace lb {

namespace {

// One flat object of string and number values; duplicate keys are refused so that no reader can
// see another value.
std::optional<nlohmann::json> ParseFlat(std::string_view body, std::size_t maxBytes) {
  if (body.size() > maxBytes) return std::nullopt;
  std::size_t keys = 0;
  bool flat = true;
  // Counts the outer keys as they are read, because the finished object has already merged
  // duplicates: {"a":1,"a":2} gives two key events but a size of 1. A container below the outer
  // one clears flat.
  nlohmann::json::parser_callback_t check = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if (event == nlohmann::json::parse_event_t::key && depth == 1) ++keys;
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth > 0)
      flat = false;
    return flat;
  };
  nlohmann::json j = nlohmann::json::parse(body.begin(), body.end(), check, /*allow_exceptions=*/false);
  // An outer array leaves flat set, so is_object has to refuse it. Booleans and null get through
  // here and are left to the field checks.
  if (!flat || j.is_discarded() || !j.is_object() || j.size() != keys) return std::nullopt;
  return j;
}

bool OnlyKeys(const nlohmann::json& j, std::initializer_list<std::string_view> keys) {
  // Equal size plus every listed key present leaves no room for an extra key, provided the list
  // has no repeats.
  if (j.size() != keys.size()) return false;
  for (std::string_view k : keys)
    if (!j.contains(k)) return false;
  return true;
}

// The pointer reaches into j, so j must outlive it. Null covers both a missing key and a value of
// another type.
const std::string* StringAt(const nlohmann::json& j, std::string_view key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return nullptr;
  return it->get_ptr<const std::string*>();
}

std::optional<std::int64_t> IntAt(const nlohmann::json& j, std::string_view key, std::int64_t lo, std::int64_t hi) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  // Unsigned values are compared before the signed conversion, where 18446744073709551615 would
  // turn into -1. The cast needs hi to be zero or more.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) return std::nullopt;
  const auto v = it->get<std::int64_t>();
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

Request Refused(Request r, std::string text) {
  r.refusal = Reply::Refuse(std::move(text));
  return r;
}

}  // namespace

bool IsRunFunction(Function fn) { return fn == Function::kStartRun || fn == Function::kPushRun || fn == Function::kGetRun; }

// A proof's limit here is for the bytes as they arrive; ParseRunRequest holds the text it is given
// to kMaxProofBytes.
std::size_t MaxWireBytes(Function fn) { return fn == Function::kPushRun ? kMaxProofWireBytes : kMaxBodyBytes; }

bool ValidTicketId(std::string_view id) {
  if (id.size() != kTicketChars) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::optional<std::uint64_t> StatedFrames(std::string_view recording) {
  while (!recording.empty() && (recording.back() == '\n' || recording.back() == '\r')) recording.remove_suffix(1);
  const std::size_t nl = recording.rfind('\n');
  // With no line break left, the whole text counts as the last line. A recording that closes with
  // {"end":{"frames":900}} gives 900.
  const std::string_view last = nl == std::string_view::npos ? recording : recording.substr(nl + 1);
  // Bounds the parse when the text ends in one huge line.
  if (last.size() > 256) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(last.begin(), last.end(), nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  auto end = j.find("end");
  if (end == j.end() || !end->is_object()) return std::nullopt;
  auto frames = end->find("frames");
  if (frames == end->end() || !frames->is_number_unsigned()) return std::nullopt;
  return frames->get<std::uint64_t>();
}

Request ParseRunRequest(Function fn, std::string_view body) {
  Request r;
  r.fn = fn;
  const std::size_t max = fn == Function::kPushRun ? kMaxProofBytes : kMaxBodyBytes;
  std::optional<nlohmann::json> j = ParseFlat(body, max);
  if (!j) return Refused(std::move(r), "payload must be one flat JSON object within the size limit");
  const std::string* version = StringAt(*j, "version");
  // Also true for a missing version, so *version may be read once this is false.
  const auto badVersion = !version || !ValidVersion(*version);

  switch (fn) {
    case Function::kStartRun: {
      if (!OnlyKeys(*j, {"id", "version"})) return Refused(std::move(r), "expected the keys id, version");
      const std::string* id = StringAt(*j, "id");
      if (!id || !ValidDeviceId(*id)) return Refused(std::move(r), "bad id");
      if (badVersion) return Refused(std::move(r), "bad version");
      r.deviceId = *id;
      r.version = *version;
      return r;
    }
    case Function::kPushRun: {
      if (!OnlyKeys(*j, {"ticket", "id", "name", "score", "version", "recording"}))
        return Refused(std::move(r), "expected the keys ticket, id, name, score, version, recording");
      const std::string* ticket = StringAt(*j, "ticket");
      if (!ticket || !ValidTicketId(*ticket)) return Refused(std::move(r), "bad ticket");
      const std::string* id = StringAt(*j, "id");
      if (!id || !ValidDeviceId(*id)) return Refused(std::move(r), "bad id");
      const std::string* name = StringAt(*j, "name");
      if (!name || !ValidName(*name)) return Refused(std::move(r), "bad name: 1-12 of A-Z, 0-9, space and . - ! ?");
      // The upper bound makes the later cast to int32 exact: 2147483647 passes, 2147483648 is a
      // bad score.
      const std::optional<std::int64_t> score = IntAt(*j, "score", 0, std::numeric_limits<std::int32_t>::max());
      if (!score) return Refused(std::move(r), "bad score");
      if (badVersion) return Refused(std::move(r), "bad version");
      // OnlyKeys has shown the key exists, so operator[] adds nothing. The pointer is mutable so
      // that a text of many megabytes can be moved out below, not copied.
      std::string* recording = (*j)["recording"].get_ptr<std::string*>();
      if (!recording || recording->empty()) return Refused(std::move(r), "bad recording");
      r.record = {*id, *name, static_cast<std::int32_t>(*score), *version};
      r.deviceId = *id;
      r.version = *version;
      r.run.ticket = *ticket;
      r.run.recording = std::move(*recording);
      return r;
    }
    case Function::kGetRun: {
      if (!OnlyKeys(*j, {"list", "rank", "version"})) return Refused(std::move(r), "expected the keys list, rank, version");
      const std::string* list = StringAt(*j, "list");
      if (!list || (*list != "alltime" && *list != "weekly")) return Refused(std::move(r), "bad list");
      const std::optional<std::int64_t> rank = IntAt(*j, "rank", 1, static_cast<std::int64_t>(kListSize));
      if (!rank) return Refused(std::move(r), "bad rank");
      if (badVersion) return Refused(std::move(r), "bad version");
      // The list is one of two names by now, so false means all time.
      r.run.weekly = *list == "weekly";
      r.run.rank = static_cast<std::size_t>(*rank);
      r.version = *version;
      return r;
    }
    // The functions of Protocol.h that are not run functions end here.
    default:
      return Refused(std::move(r), "unknown function");
  }
}

}  // namespace lb
