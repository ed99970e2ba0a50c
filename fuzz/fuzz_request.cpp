// libFuzzer target of what a client controls before any storage: the request parser and its field
// rules (the proven runs' functions too), the reply writer, the week names, the Accept-Encoding and
// If-None-Match readers, the X-Forwarded-For reader, a recording's closing line, a verifier's answer
// and gzip bodies. The first byte picks the function; the rest is the body. The server's tests also
// run its seeds and mutations of them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/Gzip.h"
#include "server/Protocol.h"
#include "server/RunProtocol.h"
#include "server/VerifyPool.h"
#include "server/Week.h"
#include "server/http/ClientAddress.h"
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
        (!lb::ValidDeviceId(r.record.id) || !lb::ValidName(r.record.name) || r.record.score < 0))
      __builtin_trap();
    if (fn == lb::Function::kPushRun && (!lb::ValidTicketId(r.run.ticket) || r.run.recording.empty())) __builtin_trap();
    if (fn == lb::Function::kGetRun && (r.run.rank < 1 || r.run.rank > lb::kListSize)) __builtin_trap();
    if (fn != lb::Function::kGetScores && fn != lb::Function::kGetRun && !lb::ValidDeviceId(r.deviceId)) __builtin_trap();
    if (!lb::ValidVersion(r.version)) __builtin_trap();
    (void)lb::CompareVersions(r.version, "1.2.3");
  }
  (void)lb::ValidName(body);
  if (std::optional<std::int64_t> week = lb::ParseWeek(body); week && lb::WeekLabel(*week) != body) __builtin_trap();
  (void)lb::AcceptsGzip(body);
  (void)lb::MatchesAnyTag(body, "\"1f-2e\"");
  // X-Forwarded-For from a trusted proxy: whatever it says, the client is some address.
  static const std::vector<lb::Subnet> kTrusted = {*lb::Subnet::Parse("127.0.0.0/8"), *lb::Subnet::Parse("::1")};
  const std::string header(body);
  (void)lb::ClientOf(*lb::IpAddress::Parse("127.0.0.1"), header.c_str(), kTrusted).LimitKey();
  (void)lb::Subnet::Parse(body);
  (void)lb::MimeTypeOf(body);
  (void)lb::StatedFrames(body);
  const lb::Verdict v = lb::ParseVerdict(body);
  if (!v.ok && v.error.empty()) __builtin_trap();
  if (std::optional<std::string> plain = lb::Gunzip(body, 1 << 16); plain && plain->size() > (1 << 16)) __builtin_trap();
  return 0;
}
