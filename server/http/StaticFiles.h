#pragma once
// The web build's files, served beside the functions. Paths never leave the root: no "..", no
// hidden files, and a symbolic link that resolves outside the root is as good as missing.
#include <cstdint>
#include <string>
#include <string_view>

namespace lb {

struct StaticFile {
  int status = 404;  // 200, 304 or 404
  int fd = -1;       // open for a 200; the caller owns it
  std::uint64_t size = 0;
  std::string contentType;
  std::string cacheControl;
  std::string etag;
  bool gzip = false;          // fd is the precompressed FILE.gz
  bool brotli = false;        // fd is the precompressed FILE.br (preferred over FILE.gz)
  bool varyEncoding = false;  // a FILE.gz or FILE.br exists, so the answer depends on Accept-Encoding
};

class StaticFiles {
 public:
  // Throws std::runtime_error when `root` is not a folder.
  explicit StaticFiles(const std::string& root);

  // `urlPath` as decoded by the HTTP layer, starting with "/".
  [[nodiscard]] StaticFile Open(std::string_view urlPath, bool acceptGzip, std::string_view ifNoneMatch,
                                bool acceptBrotli = false) const;

 private:
  std::string root_;  // resolved, without a trailing slash
};

// True when an If-None-Match header (a list of tags, weak or strong, or "*") matches `etag`.
[[nodiscard]] bool MatchesAnyTag(std::string_view ifNoneMatch, std::string_view etag);
// True when an Accept-Encoding header allows `coding` ("gzip", "br"; a q of 0 refuses it).
[[nodiscard]] bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding);
[[nodiscard]] inline bool AcceptsGzip(std::string_view acceptEncoding) { return AcceptsEncoding(acceptEncoding, "gzip"); }
[[nodiscard]] std::string_view MimeTypeOf(std::string_view fileName);

}  // namespace lb
