// The leaderboard client's reader and writers: any reply bytes, read as either call kind, give a
// reply or none and never fault; any text sent in a request comes back out of its JSON unchanged.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "online/LambdaJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const std::string ascii = lambda::AsciiText(bytes);
  if (ascii.size() != bytes.size()) __builtin_trap();
  for (char c : ascii)
    if (static_cast<unsigned char>(c) > 127) __builtin_trap();
  const std::string text = lambda::Utf8Text(bytes);
  if (lambda::Utf8Text(text) != text) __builtin_trap();

  for (const std::string* reading : {&ascii, &text})
    if (const auto reply = lambda::ReadReply(*reading)) {
      (void)reply->MessageText();
      (void)reply->message.dump();
      (void)reply->message2.dump();
    }

  // The request text of an envelope, and the name of a record, survive whatever they hold.
  const nlohmann::json envelope = nlohmann::json::parse(lambda::Envelope(text, "1.0.0"), nullptr, false);
  if (!envelope.is_object() || envelope.size() != 2 || envelope.value("request", std::string("\x01")) != text) __builtin_trap();
  const nlohmann::json record =
      nlohmann::json::parse(lambda::WriteRecord(Highscore{"id", text, static_cast<std::int32_t>(size), "1.0.0"}), nullptr, false);
  if (!record.is_object() || (text.empty() ? !record["name"].is_null() : record["name"] != text)) __builtin_trap();
  return 0;
}
