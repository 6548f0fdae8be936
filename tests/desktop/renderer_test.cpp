// Tests platform/desktop/sdl_renderer.h: drawing into an SDL software surface (no display needed):
// pictures under their transform and flips, scissor boxes from the lower-left corner,
// placeholders for missing pictures, TrueType text.
#ifdef QV_WITH_WINDOW
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/app/director.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/sdl_renderer.h"
#include "platform/scene/labels.h"
#include "platform/scene/particles.h"
#include "platform/testing/test_platform.h"
#include "tests/platform_services/png_bytes.h"

namespace {

struct Px {
  int r = 0, g = 0, b = 0;
  bool operator==(const Px&) const = default;
  friend void PrintTo(const Px& p, std::ostream* os) {
    *os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
  }
};
const Px kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

// A 64 x 96 pixel frame showing a 32 x 48 point design: 2 pixels a point, no bars.
class SurfaceRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::View* view = pf::Director::shared()->view();
    view->setFrameSize(64, 96);
    view->setDesignResolution(32, 48, pf::Policy::ShowAll);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 96, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface_, nullptr);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr);
  }
  void TearDown() override {
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // Pixel (x, y) of the surface, from its top-left corner.
  Px at(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  int sum(int x, int y) const {
    Px p = at(x, y);
    return p.r + p.g + p.b;
  }

  pf::TestPlatform platform_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
};

struct FlipCase {
  const char* name;
  bool flipX, flipY;
  Px topLeft, topRight, bottomLeft, bottomRight;
  friend void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }
};

class PictureFlips : public SurfaceRenderer, public ::testing::WithParamInterface<FlipCase> {};

// An 8 x 8 picture in quarters (top red, blue; bottom green, white) drawn 20 x 10 points at (4, 8):
// pixels 8 to 48 across and, y down, 60 to 80.
TEST_P(PictureFlips, QuadShowsThePictureUnderItsTransform) {
  const FlipCase& c = GetParam();
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      Px q = y < 4 ? (x < 4 ? kRed : kBlue) : (x < 4 ? kGreen : kWhite);
      for (int v : {q.r, q.g, q.b, 255}) rgba.push_back(static_cast<uint8_t>(v));
    }
  std::vector<uint8_t> png = encodePng(8, 8, PNG_FORMAT_RGBA, rgba);
  pf::Texture* texture = pf::Texture::fromImage(pf::Image::fromBytes(png.data(), png.size()), "four");
  ASSERT_NE(texture, nullptr);
  pf::SdlRenderer r(sdl_, pf::Director::shared()->view(), "");
  r.beginFrame();
  r.pushTransform(pf::Affine::translation(4, 8));
  r.quad(texture, pf::Rect{0, 0, 8, 8}, pf::Size{20, 10}, {255, 255, 255, 255}, pf::BlendFunc::normal(),
         c.flipX, c.flipY);
  r.popTransform();
  r.endFrame();
  EXPECT_EQ(at(12, 63), c.topLeft);
  EXPECT_EQ(at(44, 63), c.topRight);
  EXPECT_EQ(at(12, 77), c.bottomLeft);
  EXPECT_EQ(at(44, 77), c.bottomRight);
  EXPECT_EQ(at(4, 70), kBlack) << "left of the quad";
  EXPECT_EQ(at(12, 56), kBlack) << "above the quad";
}

INSTANTIATE_TEST_SUITE_P(Desktop, PictureFlips,
                         ::testing::Values(FlipCase{"Plain", false, false, kRed, kBlue, kGreen, kWhite},
                                           FlipCase{"FlippedX", true, false, kBlue, kRed, kWhite, kGreen},
                                           FlipCase{"FlippedY", false, true, kGreen, kWhite, kRed, kBlue}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scissor boxes count device pixels up from the lower-left corner, as the game computes them.
TEST_F(SurfaceRenderer, ScissorBoxClipsFromTheLowerLeftCorner) {
  pf::SdlRenderer r(sdl_, pf::Director::shared()->view(), "");
  r.beginFrame();
  r.scissorOn(0, 0, 64, 48);  // the lower half
  r.solidRect(pf::Rect{0, 0, 32, 48}, {255, 255, 255, 255});
  r.scissorOff();
  r.scissorOn(0, 0, 0, 96);  // an empty box draws nothing (SDL alone would take it as no clipping)
  r.solidRect(pf::Rect{0, 0, 32, 48}, {255, 0, 0, 255});
  r.scissorOff();
  r.endFrame();
  EXPECT_EQ(at(10, 90), kWhite);
  EXPECT_EQ(at(10, 50), kWhite);
  EXPECT_EQ(at(10, 46), kBlack);
  EXPECT_EQ(at(10, 5), kBlack);
}

// A missing picture stands in as a fill with a darker outline, at the size the quad asks for.
TEST_F(SurfaceRenderer, MissingPictureDrawsAnOutlinedFillOfTheQuadsSize) {
  pf::Texture* missing = pf::Texture::fromFile("absent.png");
  ASSERT_NE(missing, nullptr);
  ASSERT_TRUE(missing->isPlaceholder());
  pf::SdlRenderer r(sdl_, pf::Director::shared()->view(), "");
  r.beginFrame();
  r.quad(missing, pf::Rect{0, 0, 32, 32}, pf::Size{20, 30}, {255, 255, 255, 255}, pf::BlendFunc::normal(),
         false, false);
  r.endFrame();
  // 40 x 60 pixels from the lower-left corner: x 0 to 40, y down 36 to 96.
  Px fill = at(20, 66);
  EXPECT_NE(fill, kBlack);
  EXPECT_EQ(at(30, 80), fill);
  EXPECT_LT(sum(0, 66), sum(20, 66)) << "the left edge is darker";
  EXPECT_LT(sum(20, 37), sum(20, 66)) << "the top edge is darker";
  EXPECT_EQ(at(44, 66), kBlack) << "right of the quad";
  EXPECT_EQ(at(20, 32), kBlack) << "above the quad";
  // The play's two field pictures stand in apart.
  EXPECT_NE(pf::placeholderColor("c1_s1_visible.png"), pf::placeholderColor("c1_s1_invisible.png"));
}

// A TrueType label draws its text in its colour inside its own box.
TEST_F(SurfaceRenderer, TrueTypeLabelDrawsItsTextInsideItsBox) {
  ASSERT_EQ(TTF_Init(), 0);
  pf::TrueTypeLabel* label = pf::TrueTypeLabel::create("HHHH", "Arial", 8);
  ASSERT_NE(label, nullptr);
  label->setColor({0, 255, 0});
  {
    pf::SdlRenderer r(sdl_, pf::Director::shared()->view(), pf::DesktopWindow::fontFile());
    r.beginFrame();
    r.pushTransform(pf::Affine::translation(2, 30));
    r.text(*label);
    r.popTransform();
    r.endFrame();
  }
  TTF_Quit();
  // The label's box: 4 x 0.6 x 8 = 19.2 by 1.25 x 8 = 10 points from (2, 30): pixels 4 to 42
  // across, y down 16 to 36.
  int inside = 0, outside = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 64; ++x) {
      Px p = at(x, y);
      bool lit = p.g > 128 && p.r < 64 && p.b < 64;
      bool inBox = x >= 4 && x < 44 && y >= 15 && y < 37;
      (inBox ? inside : outside) += lit;
    }
  EXPECT_GT(inside, 40) << "the text's strokes";
  EXPECT_EQ(outside, 0);
}

// A bitmap label whose font file is missing draws a box for each character as it measures it:
// 0.6 x 20 = 12 points across and 1.25 x 20 = 25 points up, each box a tenth in from its sides.
TEST_F(SurfaceRenderer, BitmapLabelWithoutItsFontDrawsItsCharactersBoxes) {
  pf::BitmapLabel* label = pf::BitmapLabel::create("11", "absent.fnt");
  ASSERT_NE(label, nullptr);
  pf::SdlRenderer r(sdl_, pf::Director::shared()->view(), "");
  r.beginFrame();
  r.glyphBoxes(*label);
  r.endFrame();
  // Boxes from 1.2 to 10.8 and from 13.2 to 22.8 points across, 2.5 to 22.5 up.
  EXPECT_GT(sum(10, 70), 300);
  EXPECT_EQ(at(24, 70), kBlack) << "between the characters";
  EXPECT_GT(sum(34, 70), 300);
  EXPECT_EQ(at(50, 70), kBlack) << "after the last character";
  EXPECT_EQ(at(10, 94), kBlack) << "below the line";
}

// Particles without a picture draw as squares of their colour and size where they are.
TEST_F(SurfaceRenderer, ParticlesDrawWhereTheyAre) {
  pf::ParticleEmitter* e = pf::ParticleEmitter::create(10);
  ASSERT_NE(e, nullptr);
  e->setEmissionRate(600);
  e->setLife(1, 0);
  e->setStartSize(4, 0);
  e->setEndSize(4, 0);
  e->setSpeed(0, 0);
  e->setStartColor({0, 0, 1, 1}, {0, 0, 0, 0});
  e->setEndColor({0, 0, 1, 1}, {0, 0, 0, 0});
  e->update(1.0f / 60);
  ASSERT_GT(e->liveParticles(), 0u);
  pf::SdlRenderer r(sdl_, pf::Director::shared()->view(), "");
  r.beginFrame();
  r.pushTransform(pf::Affine::translation(16, 24));
  r.particles(*e);
  r.popTransform();
  r.endFrame();
  // A 4 point square about (16, 24): pixels 28 to 36 across and, y down, 44 to 52.
  EXPECT_EQ(at(30, 46), kBlue);
  EXPECT_EQ(at(34, 50), kBlue);
  EXPECT_EQ(at(24, 48), kBlack);
  EXPECT_EQ(at(32, 56), kBlack);
}

}  // namespace
#else
#include <gtest/gtest.h>
TEST(SurfaceRenderer, NeedsSdl2) {
  GTEST_SKIP() << "this build has no desktop window (SDL2 was not found; scripts/setup.sh installs it)";
}
#endif
