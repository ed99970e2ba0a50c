#pragma once
// The proven runs' three functions, beside the three of Protocol.h:
//   "tamurun_startrun"  {"id", "version"}                      -> message {"ticket", "seed"}
//   "tamurun_pushrun"   {"ticket", "id", "name", "score", "version", "recording"}
//                                                              -> message "proven" or the reason
//   "tamurun_getrun"    {"list": "alltime"|"weekly", "rank", "version"}
//                                                              -> message {"name", "score", "version", "recording"}
// A proof's body is the one large payload: the HTTP transport may send it gzip-compressed
// (Content-Encoding: gzip), and the recording travels as the text the game wrote.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/Protocol.h"

namespace lb {

// A proof on the wire (compressed when the client compresses) and once decompressed.
inline constexpr std::size_t kMaxProofWireBytes = 256 * 1024;
inline constexpr std::size_t kMaxProofBytes = 16u << 20;
inline constexpr std::size_t kTicketChars = 32;

[[nodiscard]] bool IsRunFunction(Function fn);
// The largest body `fn` takes as it arrives.
[[nodiscard]] std::size_t MaxWireBytes(Function fn);
[[nodiscard]] Request ParseRunRequest(Function fn, std::string_view body);
[[nodiscard]] bool ValidTicketId(std::string_view id);

// The frame count a recording's closing line states; empty when it has none (cut or not a
// recording). Reads only the last line.
[[nodiscard]] std::optional<std::uint64_t> StatedFrames(std::string_view recording);

}  // namespace lb
