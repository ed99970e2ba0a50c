#pragma once
// gzip for what proofs carry: recordings are kept compressed, and proofs and stored runs may
// travel compressed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lb {

[[nodiscard]] std::string Gzip(std::string_view bytes);
// Empty when `bytes` is not one whole gzip (or zlib) stream or inflates beyond `maxBytes`; stops
// reading as soon as the cap is passed, so a small bomb costs little.
[[nodiscard]] std::optional<std::string> Gunzip(std::string_view bytes, std::size_t maxBytes);

}  // namespace lb
