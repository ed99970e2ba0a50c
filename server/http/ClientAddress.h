#pragma once
// Client addresses as the per-address limits see them: an IPv4 address alone, an IPv6 address by
// its /64 (what one subscriber gets, so a client cannot dodge a limit by changing its last bits),
// and the player behind a trusted proxy from X-Forwarded-For.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sockaddr;

namespace lb {

struct IpAddress {
  bool v6 = false;
  std::array<std::uint8_t, 16> bytes{};  // IPv4 in the first four
  [[nodiscard]] static std::optional<IpAddress> Parse(std::string_view text);
  // IPv4-mapped IPv6 addresses come out as IPv4. Empty for other families.
  [[nodiscard]] static std::optional<IpAddress> Of(const sockaddr* sa);
  // The key of its per-address limits: "203.0.113.7", "2001:db8:1:2::/64".
  [[nodiscard]] std::string LimitKey() const;
};

// ADDRESS or ADDRESS/BITS.
struct Subnet {
  IpAddress base;
  int bits = 32;
  [[nodiscard]] static std::optional<Subnet> Parse(std::string_view text);
  [[nodiscard]] bool Contains(const IpAddress& a) const;
};

[[nodiscard]] bool AnyContains(const std::vector<Subnet>& nets, const IpAddress& a);

// The client of a request that came from `peer` with `forwardedFor` (the X-Forwarded-For header,
// or null). Only a trusted peer's header counts: read from the right, the first address that is
// not a trusted proxy is the client. Anyone else is the client itself, whatever it says.
[[nodiscard]] IpAddress ClientOf(const IpAddress& peer, const char* forwardedFor, const std::vector<Subnet>& trusted);

}  // namespace lb
