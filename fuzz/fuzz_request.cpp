// libFuzzer target of what a client controls before any storage: the request parser and its field
// rules (the proven runs' functions too), the reply writer, the week names, the Accept-Encoding
// reader, a recording's closing line, a verifier's answer and gzip bodies. The first byte picks the
// function; the rest is the body. The server's tests also run its seeds and mutations of them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/Gzip.h"
#include "server/Protocol.h"
#include "server/RunProtocol.h"
#include "server/VerifyPool.h"
#include "server/Week.h"
#include "server/http/StaticFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto fn = static_cast<lb::Function>(data[0] % 6);
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  lb::Request r = lb::ParseRequest(fn, body);
  if (r.refusal) {
    // A refusal is always a reply object with a short text, never the input.
    if (r.refusal->succeed || !r.refusal->message.is_string()) __builtin_trap();
    (void)r.refusal->Body();
  } else {
    if ((fn == lb::Function::kPushScore || fn == lb::Function::kPushRun) &&
        (!lb::ValidDeviceId(r.record.id) || !lb::CleanName(r.record.name) || r.record.score < 0))
      __builtin_trap();
    if (fn == lb::Function::kPushRun && (!lb::ValidTicketId(r.run.ticket) || r.run.recording.empty())) __builtin_trap();
    if (fn == lb::Function::kGetRun && (r.run.rank < 1 || r.run.rank > lb::kListSize)) __builtin_trap();
    if (fn != lb::Function::kGetScores && fn != lb::Function::kGetRun && !lb::ValidDeviceId(r.deviceId)) __builtin_trap();
    if (!lb::ValidVersion(r.version)) __builtin_trap();
    (void)lb::CompareVersions(r.version, "1.2.3");
  }
  (void)lb::CleanName(body);
  if (std::optional<std::int64_t> week = lb::ParseWeek(body); week && lb::WeekLabel(*week) != body) __builtin_trap();
  (void)lb::AcceptsGzip(body);
  (void)lb::MimeTypeOf(body);
  (void)lb::StatedFrames(body);
  const lb::Verdict v = lb::ParseVerdict(body);
  if (!v.ok && v.error.empty()) __builtin_trap();
  if (std::optional<std::string> plain = lb::Gunzip(body, 1 << 16); plain && plain->size() > (1 << 16)) __builtin_trap();
  return 0;
}
