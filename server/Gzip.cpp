/*
 * Compresses and inflates whole buffers in memory with zlib. Gzip needs one deflate call into an
 * output sized for the worst case, while Gunzip inflates block by block through a fixed buffer,
 * because the final size is unknown and must stay under the caller's limit.
 */
#include "server/Gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace lb {

namespace {
constexpr int kGzipWindow = 15 + 16;  // gzip header, largest window
constexpr int kAutoWindow = 15 + 32;  // gzip or zlib, told by the header
}  // namespace

std::string Gzip(std::string_view bytes) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  // deflateBound gives an upper limit, so a single Z_FINISH call can end the stream; total_out
  // trims the string afterwards.
  std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::bad_alloc();
  return out;
}

std::optional<std::string> Gunzip(std::string_view bytes, std::size_t maxBytes) {
  z_stream z{};
  if (inflateInit2(&z, kAutoWindow) != Z_OK) return std::nullopt;
  std::string out;
  char buf[64 * 1024];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    const std::size_t n = sizeof buf - z.avail_out;
    // Checked before the append: with maxBytes 100000, a first block of 65536 bytes fits and the
    // second may add at most 34464.
    if (out.size() + n > maxBytes) {
      rc = Z_BUF_ERROR;
      break;
    }
    out.append(buf, n);
    if (rc == Z_OK && n == 0 && z.avail_in == 0) {
      rc = Z_BUF_ERROR;  // the stream stops before its end
      break;
    }
  }
  // Input left over after the stream's end, such as a second gzip member, is refused too.
  const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

}  // namespace lb
