/*
 * Turns address text and socket addresses into one comparable form and uses it to decide which
 * client a request came from. IpAddress::Parse is the single way in: Of formats a socket address
 * and hands it over, and Subnet::Parse and ClientOf pass it their pieces of text. IPv4 addresses
 * mapped into IPv6 come out as plain IPv4, so subnet matching and limit keys see one form for
 * both. ClientOf believes a forwarded list only as far as the trusted subnets vouch for it.
 */
#include "server/http/ClientAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>

namespace lb {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
  text = Trim(text);
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
  // inet_pton needs a terminated string, which a view does not promise.
  const std::string s(text);
  IpAddress a;
  if (inet_pton(AF_INET, s.c_str(), a.bytes.data()) == 1) return a;
  if (inet_pton(AF_INET6, s.c_str(), a.bytes.data()) != 1) return std::nullopt;
  a.v6 = true;
  static constexpr std::uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::memcmp(a.bytes.data(), kMapped, sizeof kMapped) == 0) {
    // The IPv4 part moves to the front and the rest is zeroed, the layout that LimitKey and
    // Contains read when v6 is false.
    std::memmove(a.bytes.data(), a.bytes.data() + 12, 4);
    std::memset(a.bytes.data() + 4, 0, 12);
    a.v6 = false;
  }
  return a;
}

std::optional<IpAddress> IpAddress::Of(const sockaddr* sa) {
  if (!sa) return std::nullopt;
  char buf[INET6_ADDRSTRLEN] = "";
  if (sa->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, buf, sizeof buf);
  } else if (sa->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, buf, sizeof buf);
  } else {
    return std::nullopt;
  }
  return Parse(buf);
}

std::string IpAddress::LimitKey() const {
  char buf[64];
  if (!v6) {
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
  } else {
    // Only the first eight bytes enter the key, so all addresses of one /64 share a limit.
    std::snprintf(buf, sizeof buf, "%x:%x:%x:%x::/64", (bytes[0] << 8) | bytes[1], (bytes[2] << 8) | bytes[3],
                  (bytes[4] << 8) | bytes[5], (bytes[6] << 8) | bytes[7]);
  }
  return buf;
}

std::optional<Subnet> Subnet::Parse(std::string_view text) {
  Subnet n;
  const std::size_t slash = text.find('/');
  std::optional<IpAddress> base = IpAddress::Parse(text.substr(0, slash));
  if (!base) return std::nullopt;
  n.base = *base;
  const int most = base->v6 ? 128 : 32;
  n.bits = most;
  if (slash != std::string_view::npos) {
    std::string_view digits = text.substr(slash + 1);
    // At most three digits and no sign, so stoi can neither throw nor overflow; a slash with
    // nothing after it is refused.
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    n.bits = std::stoi(std::string(digits));
    if (n.bits > most) return std::nullopt;
  }
  return n;
}

bool Subnet::Contains(const IpAddress& a) const {
  if (a.v6 != base.v6) return false;
  int left = bits;
  for (std::size_t i = 0; left > 0; ++i, left -= 8) {
    // For 20 bits the masks are FF, FF, F0; for 0 bits the loop never runs and the whole family
    // matches.
    const std::uint8_t mask = left >= 8 ? 0xFF : static_cast<std::uint8_t>(0xFF << (8 - left));
    if ((a.bytes[i] & mask) != (base.bytes[i] & mask)) return false;
  }
  return true;
}

bool AnyContains(const std::vector<Subnet>& nets, const IpAddress& a) {
  for (const Subnet& n : nets) {
    if (n.Contains(a)) return true;
  }
  return false;
}

IpAddress ClientOf(const IpAddress& peer, const char* forwardedFor, const std::vector<Subnet>& trusted) {
  if (!forwardedFor || !AnyContains(trusted, peer)) return peer;
  std::string_view list(forwardedFor);
  IpAddress client = peer;
  // Read from the right, the end nearest the peer: in "A, B, P" with P trusted and B not, the
  // answer is B and A is never read. If every hop is trusted, the leftmost one wins.
  while (!list.empty()) {
    const std::size_t comma = list.rfind(',');
    const std::string_view item = comma == std::string_view::npos ? list : list.substr(comma + 1);
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(0, comma);
    std::optional<IpAddress> hop = IpAddress::Parse(item);
    // A hop that is no address was written by someone we do not trust: stop at the last good one.
    if (!hop) break;
    client = *hop;
    if (!AnyContains(trusted, *hop)) break;
  }
  return client;
}

}  // namespace lb
