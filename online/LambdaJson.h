#pragma once
// The leaderboard's message bytes: the text-request envelope, records written as JSON, replies
// read into a LambdaResponse, and the two ways reply bytes become text.
#include <optional>
#include <string>
#include <string_view>

#include "game/Highscore.h"
#include "game/LambdaResponse.h"
#include "game/Winner.h"

namespace lambda {

// {"request": "<request>", "version":"<version>"} with exactly those spaces. Both texts are
// escaped as JSON strings, so a quote or a backslash in them cannot break the payload; for the
// identifiers and "topscores" the game sends, the bytes are the plain concatenation.
[[nodiscard]] std::string Envelope(std::string_view request, std::string_view version);

// One JSON object without whitespace, keys in the record's order; an empty text is null.
// Non-ASCII text is written as it is; bytes that are not UTF-8 become U+FFFD.
[[nodiscard]] std::string WriteRecord(const Highscore& h);
[[nodiscard]] std::string WriteRecord(const Winner& w);

// The reply object: "succeed" (only a JSON true counts), "message" and "message2" by name, any
// JSON type, other keys ignored. Empty when the text is not a JSON object; `why` then says so.
[[nodiscard]] std::optional<LambdaResponse> ReadReply(std::string_view text, std::string* why = nullptr);

// The text call's reading: UTF-8, with every malformed sequence as U+FFFD.
[[nodiscard]] std::string Utf8Text(std::string_view bytes);
// The record call's reading: ASCII, every byte above 127 as "?".
[[nodiscard]] std::string AsciiText(std::string_view bytes);

}  // namespace lambda
