#include "platform/draw/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ColorUtil.h"

namespace tr::draw {
namespace {

// Columns of the unrotated path mapped to source columns per pass; the table lives on the stack.
constexpr int kColumnChunk = 2048;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// Pixels sample just right of and below their centre, so a centre lying exactly on a sprite edge
// (odd sizes about a centred pivot, half turns, fills) is decided the same way in every
// orientation: left and top edges are in, right and bottom edges out. Mirroring keeps the footprint.
constexpr double kSampleBias = 1.0 / 256;
constexpr double kCentre = 0.5 + kSampleBias;

struct Region {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
  [[nodiscard]] bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Region TargetRegion(const Image& dst, IntRect clip) {
  Region r{0, 0, dst.w, dst.h};
  if (clip.w > 0) {
    r.x0 = std::max(r.x0, clip.x);
    r.y0 = std::max(r.y0, clip.y);
    r.x1 = static_cast<int>(std::min<std::int64_t>(r.x1, std::int64_t{clip.x} + clip.w));
    r.y1 = static_cast<int>(std::min<std::int64_t>(r.y1, std::int64_t{clip.y} + std::max(clip.h, 0)));
  }
  return r;
}

inline std::uint8_t U8(unsigned v) { return static_cast<std::uint8_t>(v); }

inline unsigned Mul8(unsigned a, unsigned b) { return (a * b + 127) / 255; }

inline Rgba Over(Rgba d, Rgba s) {
  const unsigned sa = s.a;
  if (sa == 0) return d;
  if (sa == 255 || d.a == 0) return s;
  const unsigned ia = 255 - sa;
  if (d.a == 255) {
    return {U8((s.r * sa + d.r * ia + 127) / 255), U8((s.g * sa + d.g * ia + 127) / 255), U8((s.b * sa + d.b * ia + 127) / 255),
            255};
  }
  // Both translucent: weights scaled by 255 so the division happens once per channel.
  const unsigned dw = d.a * ia;
  const unsigned sw = sa * 255;
  const unsigned oa = sw + dw;
  const auto ch = [&](unsigned sc, unsigned dc) { return U8((sc * sw + dc * dw + oa / 2) / oa); };
  return {ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), U8((oa + 127) / 255)};
}

inline Rgba Tinted(Rgba s, Rgba t) { return {U8(Mul8(s.r, t.r)), U8(Mul8(s.g, t.g)), U8(Mul8(s.b, t.b)), U8(Mul8(s.a, t.a))}; }

// The spans below do the common case, an opaque target, four pixels at a time and leave the rest
// to Over. With an opaque target the result is (s*a + d*(255-a)) / 255 rounded, alpha staying 255.
#if defined(__SSE2__)
inline __m128i AlphaBits() { return _mm_set1_epi32(static_cast<int>(0xFF000000u)); }

inline bool AllOpaque(__m128i v) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, AlphaBits()), AlphaBits())) == 0xFFFF;
}

// t / 255 rounded, for 16-bit lanes holding at most 255 * 255 (the +128 already added).
inline __m128i Div255(__m128i t) { return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8); }

// Lerp of two pixels (16-bit lanes) towards `s` by its own alpha lanes `a`.
inline __m128i LerpHalf(__m128i s, __m128i d, __m128i a) {
  const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)), _mm_set1_epi16(128));
  return Div255(t);
}

inline __m128i BroadcastAlpha(__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF); }
#endif

// Blends n source pixels over n target pixels.
void BlendSpan(Rgba* d, const Rgba* s, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i salpha = _mm_and_si128(sv, AlphaBits());
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(salpha, zero)) == 0xFFFF) continue;  // all clear
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(salpha, AlphaBits())) == 0xFFFF) {   // all opaque
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
      continue;
    }
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    if (!AllOpaque(dv)) {
      for (int k = i; k < i + 4; ++k) d[k] = Over(d[k], s[k]);
      continue;
    }
    const __m128i sLo = _mm_unpacklo_epi8(sv, zero), sHi = _mm_unpackhi_epi8(sv, zero);
    const __m128i aLo = BroadcastAlpha(sLo), aHi = BroadcastAlpha(sHi);
    const __m128i solid = _mm_or_si128(sv, AlphaBits());  // the alpha lane lerps towards 255
    const __m128i lo = LerpHalf(_mm_unpacklo_epi8(solid, zero), _mm_unpacklo_epi8(dv, zero), aLo);
    const __m128i hi = LerpHalf(_mm_unpackhi_epi8(solid, zero), _mm_unpackhi_epi8(dv, zero), aHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) d[i] = Over(d[i], s[i]);
}

// Blends one colour over n target pixels.
void FillSpan(Rgba* d, Rgba c, int n) {
  if (c.a == 0) return;
  if (c.a == 255) {
    std::fill(d, d + n, c);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const Rgba solid{c.r, c.g, c.b, 255};
  std::uint32_t bits;
  std::memcpy(&bits, &solid, sizeof bits);
  const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(bits)), zero);
  const __m128i a = _mm_set1_epi16(c.a);
  for (; i + 4 <= n; i += 4) {
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    if (!AllOpaque(dv)) {
      for (int k = i; k < i + 4; ++k) d[k] = Over(d[k], c);
      continue;
    }
    const __m128i lo = LerpHalf(s16, _mm_unpacklo_epi8(dv, zero), a);
    const __m128i hi = LerpHalf(s16, _mm_unpackhi_epi8(dv, zero), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) d[i] = Over(d[i], c);
}

// Lowest and one-past-highest whole pixel touched by [lo, hi), held inside [lim0, lim1].
void PixelSpan(double lo, double hi, int lim0, int lim1, int& a, int& b) {
  a = static_cast<int>(std::floor(std::clamp(lo, double(lim0), double(lim1))));
  b = static_cast<int>(std::ceil(std::clamp(hi, double(lim0), double(lim1))));
}

struct Placement {
  double x, y, pivotX, pivotY, sx, sy, uMax;
};

void DrawUnrotated(Image& dst, const Image& src, const Placement& p, Rgba tint, Region clip) {
  const double invSx = 1.0 / p.sx, invSy = 1.0 / p.sy;
  const double xa = p.x - p.pivotX * p.sx, xb = p.x + (p.uMax - p.pivotX) * p.sx;
  const double ya = p.y - p.pivotY * p.sy, yb = p.y + (src.h - p.pivotY) * p.sy;
  int c0, c1, r0, r1;
  PixelSpan(std::min(xa, xb), std::max(xa, xb), clip.x0, clip.x1, c0, c1);
  PixelSpan(std::min(ya, yb), std::max(ya, yb), clip.y0, clip.y1, r0, r1);
  if (c0 >= c1 || r0 >= r1) return;
  const bool white = tint == Rgba{255, 255, 255, 255};

  // Target rows that sample the same source row share one gathered, tinted span (kept per thread
  // so no call pays for clearing it).
  static thread_local Rgba span[kColumnChunk];
  for (int cs = c0; cs < c1; cs += kColumnChunk) {
    const int ce = std::min(c1, cs + kColumnChunk);
    int cols[kColumnChunk];
    // The mapping is monotonic, so the covered columns form one run inside the chunk.
    int first = -1, last = -1;
    for (int px = cs; px < ce; ++px) {
      const double u = (px + kCentre - p.x) * invSx + p.pivotX;
      if (u >= 0 && u < p.uMax) {
        cols[px - cs] = std::min(static_cast<int>(u), src.w - 1);
        if (first < 0) first = px;
        last = px;
      }
    }
    if (first < 0) continue;
    const int n = last - first + 1;
    const int* map = cols + (first - cs);
    int gathered = -1;
    for (int py = r0; py < r1; ++py) {
      const double v = (py + kCentre - p.y) * invSy + p.pivotY;
      if (!(v >= 0 && v < src.h)) continue;
      const int sy = static_cast<int>(v);
      if (sy != gathered) {
        const Rgba* srow = src.px.data() + static_cast<size_t>(sy) * src.w;
        if (white) {
          for (int k = 0; k < n; ++k) span[k] = srow[map[k]];
        } else {
          for (int k = 0; k < n; ++k) span[k] = Tinted(srow[map[k]], tint);
        }
        gathered = sy;
      }
      BlendSpan(dst.px.data() + static_cast<size_t>(py) * dst.w + first, span, n);
    }
  }
}

void DrawRotated(Image& dst, const Image& src, const Placement& p, double c, double s, Rgba tint, Region clip) {
  // Forward map of a scaled offset (dx, dy): (dx c + dy s, -dx s + dy c); y points down on screen.
  double lo_x = 1e300, hi_x = -1e300, lo_y = 1e300, hi_y = -1e300;
  const double us[2] = {0, p.uMax}, vs[2] = {0, double(src.h)};
  for (double u : us) {
    for (double v : vs) {
      const double dx = (u - p.pivotX) * p.sx, dy = (v - p.pivotY) * p.sy;
      const double tx = p.x + dx * c + dy * s, ty = p.y - dx * s + dy * c;
      lo_x = std::min(lo_x, tx), hi_x = std::max(hi_x, tx);
      lo_y = std::min(lo_y, ty), hi_y = std::max(hi_y, ty);
    }
  }
  int c0, c1, r0, r1;
  PixelSpan(lo_x, hi_x, clip.x0, clip.x1, c0, c1);
  PixelSpan(lo_y, hi_y, clip.y0, clip.y1, r0, r1);
  if (c0 >= c1 || r0 >= r1) return;
  const bool white = tint == Rgba{255, 255, 255, 255};
  const double invSx = 1.0 / p.sx, invSy = 1.0 / p.sy;
  const double du = c * invSx, dv = s * invSy;
  const double h = src.h;
  for (int py = r0; py < r1; ++py) {
    const double ox = c0 + kCentre - p.x, oy = py + kCentre - p.y;
    double u = (c * ox - s * oy) * invSx + p.pivotX;
    double v = (s * ox + c * oy) * invSy + p.pivotY;
    Rgba* drow = dst.px.data() + static_cast<size_t>(py) * dst.w;
    for (int px = c0; px < c1; ++px, u += du, v += dv) {
      if (!(u >= 0 && u < p.uMax && v >= 0 && v < h)) continue;
      const Rgba sp = src.px[static_cast<size_t>(static_cast<int>(v)) * src.w + static_cast<int>(u)];
      drow[px] = Over(drow[px], white ? sp : Tinted(sp, tint));
    }
  }
}

}  // namespace

Rgba BlendPixel(Rgba dst, Rgba src) { return Over(dst, src); }

void DrawSprite(Image& dst, const Image& src, const SpriteDraw& d) {
  if (dst.Empty() || src.Empty()) return;
  const float nums[] = {d.x, d.y, d.pivotX, d.pivotY, d.scaleX, d.scaleY, d.rotationDeg, d.fillX};
  for (float f : nums) {
    if (!std::isfinite(f)) return;
  }
  if (d.scaleX == 0 || d.scaleY == 0 || d.fillX <= 0) return;
  const Rgba tint = ToRgba(d.tint);
  if (tint.a == 0) return;
  const Region clip = TargetRegion(dst, d.clip);
  if (clip.Empty()) return;

  Placement p{d.x, d.y, d.pivotX, d.pivotY, d.scaleX, d.scaleY, d.fillX >= 1 ? double(src.w) : double(src.w) * d.fillX};
  double rot = std::fmod(double(d.rotationDeg), 360.0);
  if (rot < 0) rot += 360.0;
  if (rot == 0) return DrawUnrotated(dst, src, p, tint, clip);
  if (rot == 180) {
    // A half turn is a mirror on both axes; the fast path does it exactly.
    p.sx = -p.sx;
    p.sy = -p.sy;
    return DrawUnrotated(dst, src, p, tint, clip);
  }
  double c, s;
  if (rot == 90) {
    c = 0, s = 1;
  } else if (rot == 270) {
    c = 0, s = -1;
  } else {
    c = std::cos(rot * kDegToRad), s = std::sin(rot * kDegToRad);
  }
  DrawRotated(dst, src, p, c, s, tint, clip);
}

void FillRect(Image& dst, IntRect r, Rgba c) {
  if (dst.Empty() || c.a == 0 || r.w <= 0 || r.h <= 0) return;
  const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  const int x1 = static_cast<int>(std::min<std::int64_t>(dst.w, std::int64_t{r.x} + r.w));
  const int y1 = static_cast<int>(std::min<std::int64_t>(dst.h, std::int64_t{r.y} + r.h));
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y) FillSpan(dst.px.data() + static_cast<size_t>(y) * dst.w + x0, c, x1 - x0);
}

void FillRect(Image& dst, IntRect r, Color c) { FillRect(dst, r, ToRgba(c)); }

void BlitInteger(Image& dst, const Image& src, int factor, int ox, int oy) {
  if (factor < 1 || dst.Empty() || src.Empty()) return;
  const std::int64_t f = factor;
  const int dx0 = std::max(0, ox), dy0 = std::max(0, oy);
  const int dx1 = static_cast<int>(std::min<std::int64_t>(dst.w, ox + src.w * f));
  const int dy1 = static_cast<int>(std::min<std::int64_t>(dst.h, oy + src.h * f));
  if (dx0 >= dx1 || dy0 >= dy1) return;
  const size_t spanBytes = static_cast<size_t>(dx1 - dx0) * sizeof(Rgba);
  const int sx0 = static_cast<int>((dx0 - std::int64_t{ox}) / f);
  const int firstRunEnd = static_cast<int>(std::min<std::int64_t>(dx1, ox + (sx0 + 1) * f));

  for (int dy = dy0; dy < dy1;) {
    const int sy = static_cast<int>((dy - std::int64_t{oy}) / f);
    const int blockEnd = static_cast<int>(std::min<std::int64_t>(dy1, oy + (sy + 1) * f));
    Rgba* row = dst.px.data() + static_cast<size_t>(dy) * dst.w;
    const Rgba* srow = src.px.data() + static_cast<size_t>(sy) * src.w;
    // Widen one source row, then copy it down for the rest of the block.
    int dx = dx0, sx = sx0, runEnd = firstRunEnd;
    while (dx < dx1) {
      const Rgba p = srow[sx++];
      for (; dx < runEnd; ++dx) row[dx] = p;
      runEnd = std::min(dx1, runEnd + factor);
    }
    for (int r = dy + 1; r < blockEnd; ++r) {
      std::memcpy(dst.px.data() + static_cast<size_t>(r) * dst.w + dx0, row + dx0, spanBytes);
    }
    dy = blockEnd;
  }
}

void BlendOver(Image& dst, const Image& src) {
  const int w = std::min(dst.w, src.w), h = std::min(dst.h, src.h);
  for (int y = 0; y < h; ++y) {
    BlendSpan(dst.px.data() + static_cast<size_t>(y) * dst.w, src.px.data() + static_cast<size_t>(y) * src.w, w);
  }
}

}  // namespace tr::draw
