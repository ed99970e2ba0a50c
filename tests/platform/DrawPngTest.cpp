/*
 * Tests PNG writing and reading in both directions. Pictures go through the encoder and back with
 * each filter, while a small builder assembles files byte by byte, so that the decoder is also
 * checked against data our encoder did not make. Damaged, truncated and unsupported input has to
 * be refused, and writing to disk must leave no partial or temporary files behind.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/draw/Png.h"

namespace tr::draw {
namespace {

// Smooth gradients, hard edges and varied alpha, so every filter has something to predict.
Image TestPicture() {
  // The sides are odd and differ from each other, so mixing up width and height or assuming an
  // even row length would show.
  Image img(37, 23);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      const auto b = [](int v) { return static_cast<std::uint8_t>(v & 255); };
      img.At(x, y) = {b(x * 7), b(y * 11 + x), b((x ^ y) * 29), b(x > 20 ? 255 : x * 13 + y)};
    }
  }
  return img;
}

// A filter only changes how rows are stored, so each one has to give back identical pixels. An
// image without pixels encodes to no bytes at all.
TEST(DrawPng, RoundTripsWithEveryFilter) {
  const Image img = TestPicture();
  for (PngFilter f :
       {PngFilter::None, PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth, PngFilter::Adaptive}) {
    const std::vector<std::uint8_t> bytes = EncodePng(img, f);
    Image back;
    ASSERT_TRUE(DecodePng(bytes.data(), bytes.size(), back)) << int(f);
    EXPECT_EQ(back.w, img.w);
    EXPECT_EQ(back.h, img.h);
    EXPECT_EQ(back.px, img.px) << int(f);
  }
  EXPECT_TRUE(EncodePng(Image()).empty());
}

TEST(DrawPng, RejectsDamagedOrForeignData) {
  const std::vector<std::uint8_t> good = EncodePng(TestPicture());
  Image out;
  ASSERT_TRUE(DecodePng(good.data(), good.size(), out));

  std::vector<std::uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x40;  // inside the image data: its CRC no longer matches
  EXPECT_FALSE(DecodePng(flipped.data(), flipped.size(), out));
  // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the end of the chunk before
  // it.
  EXPECT_FALSE(DecodePng(good.data(), good.size() - 20, out));  // truncated
  // Starting one byte late breaks the signature at the front of the file.
  EXPECT_FALSE(DecodePng(good.data() + 1, good.size() - 1, out));
  const std::uint8_t text[] = "hello, not a picture";
  EXPECT_FALSE(DecodePng(text, sizeof text, out));
}

// A PNG assembled by hand, independent of our encoder.
class HandMadePng {
 public:
  explicit HandMadePng(int colorType, int depth = 8, int interlace = 0) {
    bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr = {0, 0, 0, 2, 0, 0, 0, 2};  // 2x2
    // Depth and colour type are followed by the compression and filter methods, both 0, and then
    // the interlace flag.
    ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colorType), 0, 0,
                             static_cast<std::uint8_t>(interlace)});
    Chunk("IHDR", ihdr);
  }
  // Takes rows that already begin with their filter byte. A failed ASSERT leaves only this
  // function, so the calling test would go on with a file that has no image data.
  void Data(const std::vector<std::uint8_t>& scanlines) {
    // compressBound gives the largest size the result can have. compress then sets n to the size
    // really used, and the buffer is cut to that.
    uLongf n = compressBound(scanlines.size());
    std::vector<std::uint8_t> z(n);
    ASSERT_EQ(compress(z.data(), &n, scanlines.data(), scanlines.size()), Z_OK);
    z.resize(n);
    // Split in two chunks: readers must join consecutive IDATs.
    Chunk("IDAT", {z.begin(), z.begin() + n / 2});
    Chunk("IDAT", {z.begin() + n / 2, z.end()});
    Chunk("IEND", {});
  }
  [[nodiscard]] bool Decode(Image& out) const { return DecodePng(bytes_.data(), bytes_.size(), out); }

 private:
  void Chunk(const char* type, const std::vector<std::uint8_t>& body) {
    const size_t n = body.size();
    for (int s = 24; s >= 0; s -= 8) bytes_.push_back(static_cast<std::uint8_t>(n >> s));
    // Marked after the length field because the CRC covers the type and the body but not the
    // length. That is also why the CRC runs over n + 4 bytes while the length counts only n.
    const size_t start = bytes_.size();
    bytes_.insert(bytes_.end(), type, type + 4);
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    const uLong crc = crc32(0, bytes_.data() + start, static_cast<uInt>(n + 4));
    for (int s = 24; s >= 0; s -= 8) bytes_.push_back(static_cast<std::uint8_t>(crc >> s));
  }
  std::vector<std::uint8_t> bytes_;
};

TEST(DrawPng, ReadsRgbWithSubAndPaethRows) {
  // Pixels (10,20,30) (15,25,35) / (12,22,32) (20,30,40), filtered by hand.
  HandMadePng png(2);
  // Sub adds the pixel to the left: 10 + 5 = 15. In the Paeth row the second red value has 12 to
  // the left, 15 above and 10 diagonally. 12 + 15 - 10 = 17 is nearest to 15, so the result is 15
  // + 5 = 20.
  png.Data({1, 10, 20, 30, 5, 5, 5,  // Sub
            4, 2, 2, 2, 5, 5, 5});   // Paeth: first pixel predicts from above, second from above too
  Image out;
  ASSERT_TRUE(png.Decode(out));
  ASSERT_EQ(out.w, 2);
  ASSERT_EQ(out.h, 2);
  // RGB data carries no alpha, so the decoder has to fill in 255.
  EXPECT_EQ(out.At(0, 0), (Rgba{10, 20, 30, 255}));
  EXPECT_EQ(out.At(1, 0), (Rgba{15, 25, 35, 255}));
  EXPECT_EQ(out.At(0, 1), (Rgba{12, 22, 32, 255}));
  EXPECT_EQ(out.At(1, 1), (Rgba{20, 30, 40, 255}));
}

TEST(DrawPng, RejectsFormatsItDoesNotRead) {
  struct Case {
    const char* name;
    int colorType, depth, interlace;
  };
  const Case cases[] = {{"16-bit", 6, 16, 0}, {"interlaced", 6, 8, 1}, {"palette", 3, 8, 0}, {"grey", 0, 8, 0}};
  for (const auto& c : cases) {
    HandMadePng png(c.colorType, c.depth, c.interlace);
    // Zeros are valid rows with filter None, and 64 bytes exceed the 34 that a 2x2 picture needs
    // at 16 bits per channel. Too little data is therefore not the cause of the refusal.
    png.Data(std::vector<std::uint8_t>(64, 0));
    Image out;
    EXPECT_FALSE(png.Decode(out)) << c.name;
  }
  HandMadePng badFilter(6);
  // Filter types run from 0 to 4, so 5 is the first invalid one. The header is otherwise one the
  // decoder accepts.
  badFilter.Data({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Image out;
  EXPECT_FALSE(badFilter.Decode(out));
}

TEST(DrawPng, WritesThroughATemporaryFile) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "draw_png_test";
  // Clears whatever an interrupted earlier run may have left, since the checks below rely on files
  // being absent.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "shot.png").string();
  const Image img = TestPicture();
  ASSERT_TRUE(WritePng(path, img));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  Image back;
  ASSERT_TRUE(ReadPng(path, back));
  EXPECT_EQ(back.px, img.px);

  const std::string nowhere = (dir / "missing" / "shot.png").string();
  // Writing into a missing directory must fail without creating it.
  EXPECT_FALSE(WritePng(nowhere, img));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_FALSE(ReadPng(nowhere, back));
  // An empty image is refused before any file appears under the final name.
  EXPECT_FALSE(WritePng((dir / "empty.png").string(), Image()));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tr::draw
