/*
 * Checks how pictures get from bytes or asset files to textures, and how long the caches keep
 * them. The Pictures fixture puts a FakeAssets behind the shared TextureCache, so a test can add,
 * change or remove a file and count its reads. Image is also tested directly on PNG and JPEG
 * bytes, whole and damaged, and DirectoryAssets on real files in a TempDir. The caches, the log
 * records and the director are shared by the whole program, so what a test puts there has to be
 * cleared again.
 */
#include "platform/scene/texture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "jpeg_bytes.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/storage/assets.h"
#include "png_bytes.h"
#include "temp_dir.h"

namespace {

using pf::AssetSource;
using pf::FakeAssets;
using pf::Image;
using pf::Ref;
using pf::Size;
using pf::Texture;
using pf::TextureCache;

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::setLogToStderr(false);
    pf::clearLogRecords();
    // The fake has to be in place before a test adds a texture, since the cache reads its files
    // through the current asset source.
    pf::setAssets(&fake);
    cache().removeAll();
  }
  void TearDown() override {
    // The order matters: both caches let go of their textures first, then the pool releases what
    // is still waiting in it, and last the asset source is withdrawn, because fake is a member and
    // dies with the fixture.
    cache().removeAll();
    pf::FrameCache::shared().removeAll();
    pf::ReleasePool::drain();
    pf::setAssets(nullptr);
  }
  static TextureCache& cache() { return TextureCache::shared(); }
  FakeAssets fake;
};

TEST_F(Pictures, PurgeWhileATextureIsHeldThenAddReadsTheFileAgain) {
  fake.add("emotion_joy.png", 80, 60);
  // The Ref adds a count of its own, which is what lets the texture outlive the purge below.
  Ref<Texture> held = cache().add("emotion_joy.png");
  ASSERT_TRUE(held);
  EXPECT_EQ(cache().add("emotion_joy.png"), held.get());  // cached: no second read
  EXPECT_EQ(fake.reads("emotion_joy.png"), 1);
  EXPECT_EQ(held->refCount(), 2u);  // the cache's and ours

  cache().removeAll();
  EXPECT_EQ(cache().count(), 0u);
  EXPECT_EQ(held->refCount(), 1u);
  EXPECT_EQ(held->pixelSize(), Size(80, 60));  // still drawable

  fake.add("emotion_joy.png", 100, 50);  // the picture changed on disk
  Texture* again = cache().add("emotion_joy.png");
  ASSERT_NE(again, nullptr);
  // The held texture is out of the cache, so the same name gives a new object. The old one keeps
  // its 80 x 60 while the new one has the 100 x 50 now on disk.
  EXPECT_NE(again, held.get());
  EXPECT_EQ(fake.reads("emotion_joy.png"), 2);
  EXPECT_EQ(again->pixelSize(), Size(100, 50));
  EXPECT_EQ(held->pixelSize(), Size(80, 60));
}

// A reload works on the Texture objects in place: a, b and mem are the same pointers before and
// after, so whoever holds one sees the new picture without asking the cache again.
TEST_F(Pictures, ReloadAllReadsEveryCachedFileAgainAndKeepsPicturesFromMemory) {
  fake.add("storm_1.png", 40, 40);
  fake.add("storm_2.png", 30, 30);
  Texture* a = cache().add("storm_1.png");
  Texture* b = cache().add("storm_2.png");
  auto png = solidPng(3, 2);
  // "profile_7" is a key without a file behind it. A reload that tried to read it would find
  // nothing, so the texture has to keep its Image.
  Texture* mem = cache().addImage(Image::fromBytes(png.data(), png.size()), "profile_7");
  ASSERT_TRUE(a && b && mem);
  fake.add("storm_1.png", 44, 44);
  fake.remove("storm_2.png");  // gone since: keeps its size

  cache().reloadAll();
  EXPECT_EQ(a->pixelSize(), Size(44, 44));
  // One load when it was added and one for the reload.
  EXPECT_EQ(a->loads(), 2);
  EXPECT_EQ(b->pixelSize(), Size(30, 30));
  // A file that cannot be read again is named in the log, though its texture stays usable.
  EXPECT_TRUE(pf::logContains("storm_2.png"));
  EXPECT_EQ(mem->pixelSize(), Size(3, 2));
  ASSERT_NE(mem->image(), nullptr);
  EXPECT_EQ(cache().find("profile_7"), mem);
}

// The policy says what the asset source does for a file it lacks; made tells whether the cache
// then hands out a texture or null.
struct MissingCase {
  const char* name;
  AssetSource::Missing policy;
  bool made;
};
void PrintTo(const MissingCase& c, std::ostream* os) {
  *os << c.name;
}

class MissingPicture : public Pictures, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPicture, IsReportedOnceAndFollowsThePolicy) {
  fake.setMissingPolicy(GetParam().policy, {32, 16});
  // removeAll between the rounds makes the second add ask the assets again instead of finding a
  // cached placeholder. Two misses with one log line show that the report is not tied to the
  // cache.
  for (int round = 0; round < 2; ++round) {
    Texture* t = cache().add("LandMap_absent.png");
    ASSERT_EQ(t != nullptr, GetParam().made);
    if (t) {
      EXPECT_TRUE(t->isPlaceholder());
      EXPECT_EQ(t->pixelSize(), Size(32, 16));
    }
    cache().removeAll();
  }
  auto lines = pf::logLines();
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find("LandMap_absent.png") != std::string::npos; }),
      1);
}

INSTANTIATE_TEST_SUITE_P(Assets, MissingPicture,
                         ::testing::Values(MissingCase{"Placeholder", AssetSource::Missing::Placeholder,
                                                       true},
                                           MissingCase{"Fail", AssetSource::Missing::Fail, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Content size is the pixel size divided by the scale factor, and halves are kept: 105 x 48 pixels
// at 2.0 give 52.5 x 24 points.
TEST_F(Pictures, ContentSizeIsInPointsAtTheContentScale) {
  fake.add("font_get_percentage.png", 105, 48);
  pf::Director::shared()->setContentScaleFactor(2.0f);
  Texture* t = cache().add("font_get_percentage.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->contentSize(), Size(52.5f, 24));
  // The director is shared, so a factor left at 2.0 would change the content sizes in later tests.
  pf::Director::resetShared();
}

TEST_F(Pictures, APngFromMemoryDecodesToItsPixels) {
  // 3 x 2: red, green, blue / half-transparent white, black, grey.
  const std::vector<uint8_t> rgba = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                     255, 255, 255, 128, 0, 0,   0, 255, 100, 100, 100, 255};
  auto png = encodePng(3, 2, PNG_FORMAT_RGBA, rgba);
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(Image::detect(png.data(), png.size()), Image::Format::Png);
  Image* img = Image::fromBytes(png.data(), png.size());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width(), 3);
  EXPECT_EQ(img->height(), 2);
  // Colour stays apart from alpha: the half-transparent white comes back as 255, 255, 255, 128.
  // Premultiplied it would be 128 in all four channels.
  EXPECT_EQ(img->rgba(), rgba);

  // A grey picture comes out as RGBA too.
  auto grey = encodePng(2, 1, PNG_FORMAT_GRAY, {10, 200});
  Image* g = Image::fromBytes(grey.data(), grey.size());
  ASSERT_NE(g, nullptr);
  // The grey value is copied to the three colours and alpha is filled with 255, so 10 becomes 10,
  // 10, 10, 255.
  EXPECT_EQ(g->rgba(), (std::vector<uint8_t>{10, 10, 10, 255, 200, 200, 200, 255}));
}

// The colour is what the decoded picture should show, which for a grey JPEG is the one grey level
// in r, g and b alike.
struct JpegCase {
  const char* name;
  std::vector<uint8_t> bytes;
  int w, h;
  uint8_t r, g, b;
};
void PrintTo(const JpegCase& c, std::ostream* os) {
  *os << c.name;
}

class JpegPicture : public Pictures, public ::testing::WithParamInterface<JpegCase> {};

TEST_P(JpegPicture, DecodesFromMemoryAndGivesItsSize) {
  const JpegCase& c = GetParam();
  ASSERT_FALSE(c.bytes.empty());
  EXPECT_EQ(Image::detect(c.bytes.data(), c.bytes.size()), Image::Format::Jpeg);
  Image* img = Image::fromBytes(c.bytes.data(), c.bytes.size());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width(), c.w);
  EXPECT_EQ(img->height(), c.h);
  ASSERT_EQ(img->rgba().size(), size_t(c.w) * c.h * 4);
  // Lossy, so each channel only lies near the colour it was made of.
  const uint8_t want[4] = {c.r, c.g, c.b, 255};
  // want repeats every four bytes: byte 6 is compared with want[2], the blue of the second pixel.
  for (size_t i = 0; i < img->rgba().size(); ++i) EXPECT_NEAR(img->rgba()[i], want[i % 4], 6) << "byte " << i;

  // The size is asked for by file name here, apart from the Image decoded above, and both ways
  // must agree.
  fake.addBytes("profile.jpg", c.bytes);
  EXPECT_EQ(fake.pictureSize("profile.jpg"), (pf::PixelSize{c.w, c.h}));
  Texture* t = cache().addImage(img, "profile_1");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->pixelSize(), Size(float(c.w), float(c.h)));
}

// The grey picture is built from 77 alone, with the two zeros in the unused colour places, yet 77,
// 77, 77 is expected.
INSTANTIATE_TEST_SUITE_P(
    Pictures, JpegPicture,
    ::testing::Values(JpegCase{"Colour", solidJpeg(5, 3, 200, 40, 90), 5, 3, 200, 40, 90},
                      JpegCase{"Grey", solidJpeg(4, 2, 77, 0, 0, true), 4, 2, 77, 77, 77}),
    [](const auto& info) { return std::string(info.param.name); });

// Input that must not decode. The name becomes the test's suffix, so it has to be a plain
// identifier.
struct BadBytes {
  const char* name;
  std::vector<uint8_t> bytes;
};
void PrintTo(const BadBytes& c, std::ostream* os) {
  *os << c.name;
}

// The closing IEND chunk takes 12 bytes, so dropping 20 also cuts into the chunk before it. The
// header stays whole and the failure comes while the pixels are read.
std::vector<uint8_t> cutShort() {
  auto png = solidPng(16, 16);
  png.resize(png.size() - 20);
  return png;
}

// Headers whole, the scan cut in the middle (as a stalled transfer leaves it).
std::vector<uint8_t> jpegCutShort() {
  auto jpg = busyJpeg(64, 64);
  size_t scan = 0;
  // Finds the first FF DA, the marker that starts a JPEG scan; the loop ends once scan is set. The
  // bound i + 1 keeps the look at the next byte inside the data, and an empty vector skips the
  // loop.
  for (size_t i = 0; i + 1 < jpg.size() && !scan; ++i)
    if (jpg[i] == 0xFF && jpg[i + 1] == 0xDA) scan = i;
  // Keeps everything up to the scan and half of the rest: with the marker at 600 in 2000 bytes,
  // 600 + 700 = 1300 stay.
  jpg.resize(scan + (jpg.size() - scan) / 2);
  return jpg;
}

class UndecodableBytes : public ::testing::TestWithParam<BadBytes> {};

// Both ways in are tried: fromBytes answers null, while initWithBytes returns false and leaves the
// reason in error().
TEST_P(UndecodableBytes, FailCleanly) {
  const auto& bytes = GetParam().bytes;
  EXPECT_EQ(Image::fromBytes(bytes.data(), bytes.size()), nullptr);
  Image img;
  EXPECT_FALSE(img.initWithBytes(bytes.data(), bytes.size()));
  EXPECT_FALSE(img.error().empty());
  // Neither a size nor pixels may remain, even where the header was readable and the failure came
  // later.
  EXPECT_EQ(img.width(), 0);
  EXPECT_TRUE(img.rgba().empty());
}

// The cases fail at different depths: no known signature, a signature without a picture, a stream
// that ends early, and a header with a huge size. 60000 x 60000 pixels as RGBA would need
// 14,400,000,000 bytes, while the PNG holds the data of one pixel.
INSTANTIATE_TEST_SUITE_P(
    Pictures, UndecodableBytes,
    ::testing::Values(BadBytes{"Empty", {}}, BadBytes{"Html", {'<', 'h', 't', 'm', 'l', '>', 'n', 'o'}},
                      BadBytes{"SignatureThenJunk",
                               {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3, 4, 5}},
                      BadBytes{"CutShort", cutShort()}, BadBytes{"Jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}},
                      BadBytes{"JpegCutShort", jpegCutShort()},
                      BadBytes{"JpegClaimsHugeSize", jpegClaiming(60000, 60000)},
                      BadBytes{"ClaimsHugeSize", pngClaiming(60000, 60000)}),
    [](const auto& info) { return std::string(info.param.name); });

// Two sources look at the same tree: root sees the whole temp directory, and assets just its
// subfolder "inner". secret.png exists but lies one level above inner, so a refusal cannot come
// from a missing file.
TEST(DirectoryAssets, ReadsRealSizesAndStaysInsideItsFolder) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  auto png = solidPng(7, 5);
  writeWhole(dir.file("title_back.png"), std::string(png.begin(), png.end()));
  auto jpg = solidJpeg(9, 4, 1, 2, 3);
  writeWhole(dir.file("profile.jpg"), std::string(jpg.begin(), jpg.end()));
  writeWhole(dir.file("etc_font.fnt"), "info face=etc");
  std::filesystem::create_directory(dir.file("inner"));
  writeWhole(dir.file("secret.png"), std::string(png.begin(), png.end()));
  pf::DirectoryAssets assets(dir.file("inner"));
  pf::DirectoryAssets root(dir.path);

  EXPECT_EQ(root.pictureSize("title_back.png"), (pf::PixelSize{7, 5}));
  EXPECT_EQ(root.pictureSize("profile.jpg"), (pf::PixelSize{9, 4}));
  EXPECT_EQ(root.pictureSize("etc_font.fnt"), std::nullopt);  // not a picture
  EXPECT_EQ(root.pictureSize("absent.png"), std::nullopt);
  EXPECT_TRUE(root.exists("etc_font.fnt"));
  auto fnt = root.read("etc_font.fnt");
  ASSERT_TRUE(fnt);
  EXPECT_EQ(std::string(fnt->begin(), fnt->end()), "info face=etc");
  EXPECT_FALSE(root.exists("inner"));  // a folder is not a file
  EXPECT_FALSE(root.read("inner"));
  // Tries to leave the folder by a relative path, and the next check by an absolute one.
  EXPECT_FALSE(assets.exists("../secret.png"));
  EXPECT_FALSE(assets.read(dir.file("secret.png")));
}

TEST_F(Pictures, FrameCacheKeepsItsTexturesAcrossATexturePurge) {
  fake.add("count.png", 200, 100);
  pf::FrameCache& frames = pf::FrameCache::shared();
  // The frame has to hold the texture itself: the test keeps no Ref, so after the purge the frame
  // is what keeps it alive for the checks on go.
  frames.add("go", cache().add("count.png"), pf::Rect(0, 0, 50, 25));
  cache().removeAll();
  auto go = frames.find("go");
  ASSERT_TRUE(go);
  EXPECT_EQ(go->texture->pixelSize(), Size(200, 100));
  EXPECT_EQ(go->rect, pf::Rect(0, 0, 50, 25));
  frames.removeAll();
  EXPECT_EQ(frames.count(), 0u);
  EXPECT_FALSE(frames.find("go"));
}

}  // namespace
