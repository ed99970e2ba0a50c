/*
 * Turns a URL path into an open file of the web build, with the headers that go with it, or into a
 * 304 or 404. StaticFiles::Open checks the path as text, lets the file system resolve it and
 * checks that the result still lies under root_. It then picks a precompressed neighbour if the
 * client takes one, and answers 304 if the client's tag still matches. The object holds nothing
 * but root_, fixed by the constructor, so Open can run on several threads at once. The free
 * functions read request headers and file names.
 */
#include "server/http/StaticFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace lb {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  // The size test comes first: without it the subtraction would wrap for a short name and substr
  // would throw.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Safe relative path: segments of visible names only.
bool SafePath(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  std::size_t i = 1;
  // i may equal the size once, so that the empty last segment of "/" or "/docs/" is seen and
  // allowed. In "/a//b" the empty segment ends at index 3, before the end, and is refused.
  while (i <= path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    std::string_view seg = path.substr(i, j - i);
    if (seg.empty() && j != path.size()) return false;
    // A leading dot covers "..", "." and hidden files in one test.
    if (!seg.empty() && seg.front() == '.') return false;
    for (char c : seg) {
      if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    i = j + 1;
  }
  return true;
}

// A file name carrying a content hash ("game.3f2a9c1e.wasm") never changes under that name.
bool Hashed(std::string_view name) {
  std::size_t run = 0;
  bool digit = false;
  for (char c : name) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) {
      ++run;
      digit = digit || (c >= '0' && c <= '9');
    } else {
      // Needs eight or more hex digits in a row, at least one of them 0-9, closed by a separator:
      // "3f2a9c1e." passes, while "deadbeef." has no digit and may be a plain word.
      if (run >= 8 && digit && (c == '.' || c == '-' || c == '_')) return true;
      run = 0;
      digit = false;
    }
  }
  return false;
}

std::string CacheControlFor(std::string_view name) {
  if (EndsWith(name, ".html") || name == "sw.js" || name == "service-worker.js" || EndsWith(name, ".webmanifest"))
    return "no-cache";
  if (Hashed(name)) return "public, max-age=31536000, immutable";
  return "no-cache";
}

// The resolved path when it is a regular file inside root.
bool Inside(const std::string& root, const std::string& path, std::string& resolved, struct stat& st) {
  char buf[PATH_MAX];
  if (!realpath(path.c_str(), buf)) return false;
  resolved = buf;
  // The byte after the prefix must be a slash: with root "/srv/web", the path "/srv/web2/x" shares
  // the prefix but has a 2 there. An empty root stands for "/" and passes the same test at index
  // 0.
  if (resolved.compare(0, root.size(), root) != 0 || resolved.size() <= root.size() || resolved[root.size()] != '/') return false;
  return stat(buf, &st) == 0;
}

}  // namespace

bool MatchesAnyTag(std::string_view header, std::string_view etag) {
  // Weak comparison (RFC 9110): W/"x" and "x" are the same tag for If-None-Match.
  auto opaque = [](std::string_view t) {
    if (t.size() >= 2 && (t[0] == 'W' || t[0] == 'w') && t[1] == '/') t.remove_prefix(2);
    return t;
  };
  const std::string_view mine = opaque(etag);
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    const std::string_view tag = Trim(header.substr(0, comma));
    header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
    if (tag == "*" || (!tag.empty() && opaque(tag) == mine)) return true;
  }
  return false;
}

bool AcceptsEncoding(std::string_view header, std::string_view coding) {
  while (!header.empty()) {
    std::size_t comma = header.find(',');
    std::string_view item = Trim(header.substr(0, comma));
    header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
    std::size_t semi = item.find(';');
    std::string token(Trim(item.substr(0, semi)));
    for (char& c : token) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (token != coding && token != "*") continue;
    if (semi == std::string_view::npos) return true;
    std::string_view param = Trim(item.substr(semi + 1));
    if (param.size() < 2 || (param[0] != 'q' && param[0] != 'Q') || param[1] != '=') return true;
    // "gzip;q=0.5" gives true and "gzip;q=0" false; text that is no number reads as 0 and refuses
    // too.
    return std::strtod(std::string(param.substr(2)).c_str(), nullptr) > 0.0;
  }
  return false;
}

std::string_view MimeTypeOf(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".map", "application/json"},
  };
  for (const auto& [ext, type] : kTypes) {
    if (EndsWith(name, ext)) return type;
  }
  return "application/octet-stream";
}

StaticFiles::StaticFiles(const std::string& root) {
  char buf[PATH_MAX];
  struct stat st {};
  if (!realpath(root.c_str(), buf) || stat(buf, &st) != 0 || !S_ISDIR(st.st_mode))
    throw std::runtime_error("--web-root " + root + " is not a folder");
  root_ = buf;
  if (root_ == "/") root_.clear();
}

StaticFile StaticFiles::Open(std::string_view urlPath, bool acceptGzip, std::string_view ifNoneMatch, bool acceptBrotli) const {
  StaticFile out;
  if (!SafePath(urlPath)) return out;
  std::string rel(urlPath);
  if (rel.back() == '/') rel += "index.html";
  std::string resolved;
  struct stat st {};
  if (!Inside(root_, root_ + rel, resolved, st)) return out;
  // A folder asked for without the closing slash gets its index.html too. The second Inside is
  // needed because that file may itself be a link out of the root.
  if (S_ISDIR(st.st_mode)) {
    rel += "/index.html";
    if (!Inside(root_, root_ + rel, resolved, st)) return out;
  }
  if (!S_ISREG(st.st_mode)) return out;
  // Taken before .gz or .br is added, so type and caching follow the plain file's name.
  const std::string name = rel.substr(rel.rfind('/') + 1);

  std::string gzResolved, brResolved;
  struct stat gzSt {
  }, brSt{};
  const bool hasGz = Inside(root_, root_ + rel + ".gz", gzResolved, gzSt) && S_ISREG(gzSt.st_mode);
  const bool hasBr = Inside(root_, root_ + rel + ".br", brResolved, brSt) && S_ISREG(brSt.st_mode);
  out.varyEncoding = hasGz || hasBr;
  out.brotli = hasBr && acceptBrotli;  // the smaller of the two where the client takes both
  out.gzip = !out.brotli && hasGz && acceptGzip;
  const std::string& path = out.brotli ? brResolved : out.gzip ? gzResolved : resolved;
  const struct stat& fst = out.brotli ? brSt : out.gzip ? gzSt : st;

  out.contentType = MimeTypeOf(name);
  out.cacheControl = CacheControlFor(name);
  char etag[96];
  // Size and modification time in nanoseconds, both in hex, of the file that is sent: a size of
  // 4096 gives 1000 before the dash. The suffix keeps the compressed forms apart from the plain
  // one.
  std::snprintf(
      etag, sizeof etag, "\"%llx-%llx%s\"", static_cast<unsigned long long>(fst.st_size),
      static_cast<unsigned long long>(fst.st_mtim.tv_sec) * 1000000000ULL + static_cast<unsigned long long>(fst.st_mtim.tv_nsec),
      out.brotli ? "-br"
      : out.gzip ? "-gz"
                 : "");
  out.etag = etag;
  if (!ifNoneMatch.empty() && MatchesAnyTag(ifNoneMatch, out.etag)) {
    out.status = 304;
    return out;
  }
  out.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A failed open leaves status at 404 and fd at -1.
  if (out.fd < 0) return out;
  out.size = static_cast<std::uint64_t>(fst.st_size);
  out.status = 200;
  return out;
}

}  // namespace lb
