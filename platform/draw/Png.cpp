/*
 * Writes images as 8-bit RGBA PNG and reads 8-bit RGB or RGBA ones, with zlib doing the
 * compression and checksums. Encoding filters each row, deflates the result and wraps it in IHDR,
 * IDAT and IEND chunks. Decoding walks the chunks, joins the IDAT bytes, inflates them to exactly
 * the size the header implies and undoes the filters from the top row down. The caller's image is
 * assigned only at the very end, so a failed decode leaves it as it was.
 */
#include "platform/draw/Png.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/Files.h"

namespace tr::draw {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kCompressionLevel = 6;
// Refuse pictures whose pixels alone would pass this, so a corrupt header cannot exhaust memory.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;
constexpr int kColorRgb = 2, kColorRgba = 6;

// PNG stores integers with the high byte first: 0x01020304 goes out as 1, 2, 3, 4.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, size_t n) {
  Put32(out, static_cast<std::uint32_t>(n));
  // Taken after the length is written, because the checksum covers the type and data but not the
  // length.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (n) out.insert(out.end(), data, data + n);
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(n + 4));
  Put32(out, static_cast<std::uint32_t>(crc));
}

// Picks whichever neighbour is closest to a + b - c. For a = 10, b = 20, c = 15 the estimate is
// 15, so c wins. Ties go to a, then b; the format fixes this order, and a different one would
// garble pictures.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// What filter `type` predicts for byte i of a row from its left (a), upper (b) and upper-left (c) bytes.
int Predict(int type, int a, int b, int c) {
  switch (type) {
    case 1:
      return a;
    case 2:
      return b;
    case 3:
      // The sum is taken as int, so 200 and 100 give 150 with no wrap at 255.
      return (a + b) / 2;
    case 4:
      return Paeth(a, b, c);
    default:
      return 0;
  }
}

// Filters one row of `n` bytes (bpp bytes per pixel) against the previous row (or zeros).
void FilterRow(int type, const std::uint8_t* cur, const std::uint8_t* prev, size_t n, int bpp, std::uint8_t* out) {
  for (size_t i = 0; i < n; ++i) {
    const int a = i >= static_cast<size_t>(bpp) ? cur[i - bpp] : 0;
    const int b = prev ? prev[i] : 0;
    const int c = prev && i >= static_cast<size_t>(bpp) ? prev[i - bpp] : 0;
    // The difference wraps modulo 256 and UnfilterRow's sum wraps back: 5 - 10 is stored as 251,
    // and 251 + 10 = 261 becomes 5 again.
    out[i] = static_cast<std::uint8_t>(cur[i] - Predict(type, a, b, c));
  }
}

// Undoes FilterRow in place; left bytes are already restored when they are read.
void UnfilterRow(int type, std::uint8_t* cur, const std::uint8_t* prev, size_t n, int bpp) {
  for (size_t i = 0; i < n; ++i) {
    const int a = i >= static_cast<size_t>(bpp) ? cur[i - bpp] : 0;
    const int b = prev ? prev[i] : 0;
    const int c = prev && i >= static_cast<size_t>(bpp) ? prev[i - bpp] : 0;
    cur[i] = static_cast<std::uint8_t>(cur[i] + Predict(type, a, b, c));
  }
}

// Reads each filtered byte as signed, so 255 counts as 1 and 128 as 128. A low sum means values
// near zero, which usually compress better.
std::uint64_t Cost(const std::uint8_t* row, size_t n) {
  std::uint64_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(row[i])));
  return sum;
}

// The caller sizes `out` to the exact length expected; it is never grown here.
bool Inflate(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&zs, Z_FINISH);
  // Too little data leaves room in the output, and too much fills it before the stream ends. Both
  // count as failure.
  const bool ok = rc == Z_STREAM_END && zs.avail_out == 0;
  inflateEnd(&zs);
  return ok;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& img) { return EncodePng(img, PngFilter::Adaptive); }

std::vector<std::uint8_t> EncodePng(const Image& img, PngFilter filter) {
  if (img.Empty()) return {};
  const size_t rowBytes = static_cast<size_t>(img.w) * 4;
  // Each row has one extra byte in front for its filter type: a 2x2 picture takes 2 * (8 + 1) = 18
  // bytes.
  std::vector<std::uint8_t> raw((rowBytes + 1) * img.h);
  std::vector<std::uint8_t> trial(rowBytes);
  const auto* pixels = reinterpret_cast<const std::uint8_t*>(img.px.data());
  static_assert(sizeof(Rgba) == 4, "pixels are packed RGBA");
  for (int y = 0; y < img.h; ++y) {
    const std::uint8_t* cur = pixels + y * rowBytes;
    const std::uint8_t* prev = y > 0 ? cur - rowBytes : nullptr;
    std::uint8_t* dst = raw.data() + y * (rowBytes + 1);
    // A fixed filter's enum value is written as the row's type byte, so it has to equal PNG's own
    // filter number.
    int type = static_cast<int>(filter);
    if (filter == PngFilter::Adaptive) {
      std::uint64_t best = UINT64_MAX;
      for (int t = 0; t <= 4; ++t) {
        FilterRow(t, cur, prev, rowBytes, 4, trial.data());
        const std::uint64_t cost = Cost(trial.data(), rowBytes);
        // Strictly less, so on a tie the lower filter number stays.
        if (cost < best) best = cost, type = t;
      }
    }
    dst[0] = static_cast<std::uint8_t>(type);
    FilterRow(type, cur, prev, rowBytes, 4, dst + 1);
  }

  // In: the worst-case size. compress2 replaces it with the real one, which is why IDAT is written
  // with packedSize and not packed.size().
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), kCompressionLevel) != Z_OK) {
    return {};
  }

  std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
  std::vector<std::uint8_t> ihdr;
  Put32(ihdr, static_cast<std::uint32_t>(img.w));
  Put32(ihdr, static_cast<std::uint32_t>(img.h));
  ihdr.insert(ihdr.end(), {8, kColorRgba, 0, 0, 0});  // depth, colour type, compression, filter, interlace
  PutChunk(out, "IHDR", ihdr.data(), ihdr.size());
  PutChunk(out, "IDAT", packed.data(), packedSize);
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

bool WritePng(const std::string& path, const Image& img) {
  const std::vector<std::uint8_t> bytes = EncodePng(img);
  // Empty bytes mean an empty image or failed compression; no file is written then.
  if (bytes.empty()) return false;
  // Only ever a regular file or a new one, through a temporary file of this writer's own.
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool DecodePng(const std::uint8_t* data, size_t size, Image& out) {
  if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return false;
  size_t pos = sizeof kSignature;
  std::uint32_t w = 0, h = 0;
  int bpp = 0;
  bool haveHeader = false, ended = false;
  std::vector<std::uint8_t> packed;
  // Twelve bytes are the least a chunk can take: length, type and checksum, 4 each.
  while (pos + 12 <= size) {
    const std::uint32_t len = Get32(data + pos);
    // Compared by subtraction, which cannot wrap as the loop condition holds; adding a huge len to
    // pos might.
    if (len > size - pos - 12) return false;
    const std::uint8_t* type = data + pos + 4;
    const std::uint8_t* body = type + 4;
    const auto crc = static_cast<std::uint32_t>(crc32(0L, type, len + 4));
    if (crc != Get32(body + len)) return false;
    pos += 12 + static_cast<size_t>(len);
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (haveHeader || len != 13) return false;
      w = Get32(body);
      h = Get32(body + 4);
      const int depth = body[8], color = body[9];
      if (depth != 8 || (color != kColorRgb && color != kColorRgba)) return false;
      if (body[10] != 0 || body[11] != 0 || body[12] != 0) return false;  // deflate, filter set 0, no interlace
      // Multiplied in 64 bits so the product cannot wrap. The limit also keeps w and h within int
      // for the Image below.
      if (w == 0 || h == 0 || std::uint64_t{w} * h > kMaxPixels) return false;
      bpp = color == kColorRgba ? 4 : 3;
      haveHeader = true;
    } else if (!haveHeader) {
      return false;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // One compressed stream may be split over several IDAT chunks, so they are joined before
      // inflating.
      packed.insert(packed.end(), body, body + len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
      break;
    } else if (!(type[0] & 0x20) && std::memcmp(type, "PLTE", 4) != 0) {
      return false;  // an unknown critical chunk: we cannot show this picture correctly
    }
  }
  if (!ended || packed.empty()) return false;

  const size_t rowBytes = static_cast<size_t>(w) * bpp;
  std::vector<std::uint8_t> raw((rowBytes + 1) * h);
  if (!Inflate(packed, raw)) return false;
  for (std::uint32_t y = 0; y < h; ++y) {
    std::uint8_t* row = raw.data() + y * (rowBytes + 1);
    if (row[0] > 4) return false;
    // `row` points at the filter byte, which directly follows those pixels. They are already
    // restored, as rows are handled top down.
    const std::uint8_t* prev = y > 0 ? row - rowBytes : nullptr;  // the previous row's pixels
    UnfilterRow(row[0], row + 1, prev, rowBytes, bpp);
  }

  Image img(static_cast<int>(w), static_cast<int>(h));
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::uint8_t* row = raw.data() + y * (rowBytes + 1) + 1;
    Rgba* dst = img.px.data() + static_cast<size_t>(y) * w;
    for (std::uint32_t x = 0; x < w; ++x, row += bpp) {
      dst[x] = {row[0], row[1], row[2], bpp == 4 ? row[3] : std::uint8_t{255}};
    }
  }
  out = std::move(img);
  return true;
}

bool ReadPng(const std::string& path, Image& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return DecodePng(bytes.data(), bytes.size(), out);
}

}  // namespace tr::draw
