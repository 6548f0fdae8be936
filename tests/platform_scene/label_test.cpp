/*
 * Checks how labels measure, place and draw their text, from scalable fonts, from bitmap font
 * files and from grids of digit cells. Sizes are in points while images are registered in pixels,
 * two to a point. Measuring is checked on the label alone; for drawing, a label is added to the
 * scene, one frame is stepped and the recorded quads are read back. A bitmap font file exists just
 * in the fixture that registers it before the test body, and elsewhere its absence is what is
 * tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/labels.h"
#include "scene_stage.h"

namespace {

using pf::HAlign;
using pf::Rect;
using pf::Size;
using pf::VAlign;
using Kind = pf::RecordingRenderer::Kind;

using Labels = SceneStage;

struct SizeCase {
  const char* text;
  float fontSize;
  // A side of zero means not given, and the text's own measure is used for it.
  Size box;
  Size expected;
};

TEST_F(Labels, TrueTypeContentSizeIsTheHeadlessMetricOrTheBox) {
  const SizeCase cases[] = {
      {"GIFT", 10, {}, {24, 12.5f}},
      {"ab\ncde", 20, {}, {36, 50}},
      {"", 15, {}, {0, 0}},
      {"\xED\x95\x9C\xEA\xB8\x80", 10, {}, {12, 12.5f}},  // two Hangul syllables, six bytes
      {"TUTORIAL", 30, {150, 30}, {150, 30}},
      {"abc", 10, {100, 0}, {100, 12.5f}},  // no height given: the text's own
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto* l = pf::TrueTypeLabel::create(c.text, "", c.fontSize, c.box, HAlign::Left, VAlign::Top);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->contentSize(), c.expected);
  }
}

// The origin is the lower left corner of the text with y pointing up, so Top gives 40 - 12.5 =
// 27.5 and Bottom gives 0. Across, the free room is 100 - 24 = 76: all of it for Right, half for
// Center.
TEST_F(Labels, TrueTypeTextSitsInItsBoxByAlignment) {
  struct Case {
    HAlign h;
    VAlign v;
    pf::Point origin;
  } cases[] = {
      {HAlign::Left, VAlign::Top, {0, 27.5f}},
      {HAlign::Center, VAlign::Center, {38, 13.75f}},
      {HAlign::Right, VAlign::Bottom, {76, 0}},
      {HAlign::Left, VAlign::Center, {0, 13.75f}},
  };
  for (const Case& c : cases) {
    auto* l = pf::TrueTypeLabel::create("abcd", "", 10, {100, 40}, c.h, c.v);  // text 24 x 12.5
    EXPECT_EQ(l->textRect(), (Rect{c.origin, {24, 12.5f}}));
  }
}

TEST_F(Labels, TrueTypeLinesWrapAtSpacesToTheBoxWidthAndFollowSetString) {
  // Characters are 6 wide, so "aa bb" takes 30 of the 40 while the whole text would need 48. The
  // space at the break belongs to neither line.
  auto* l = pf::TrueTypeLabel::create("aa bb cc", "", 10, {40, 0}, HAlign::Left, VAlign::Top);
  ASSERT_EQ(l->lines().size(), 2u);
  EXPECT_EQ(l->lines()[0].text, "aa bb");
  EXPECT_EQ(l->lines()[1].text, "cc");
  EXPECT_EQ(l->contentSize(), (Size{40, 25}));

  l->setString("a");
  EXPECT_EQ(l->string(), "a");
  // The width stays that of the box, while the height follows the text down to a single line.
  EXPECT_EQ(l->contentSize(), (Size{40, 12.5f}));
}

TEST_F(Labels, BitmapLabelWithoutItsFontFileUsesTheFixedMetric) {
  // Clears earlier records, so that a line naming the font must come from the create below.
  pf::clearLogRecords();
  auto* l = pf::BitmapLabel::create("12345", "etc_font.fnt");
  ASSERT_NE(l, nullptr);
  EXPECT_FALSE(l->hasFontFile());
  EXPECT_EQ(l->contentSize(), (Size{60, 25}));  // 5 x 0.6 x 20, 1.25 x 20
  bool logged = false;
  for (const auto& line : tp.logLines()) logged = logged || line.find("etc_font.fnt") != std::string::npos;
  EXPECT_TRUE(logged);
}

// lineHeight 40 px; '1' advances 20 px, '2' 30 px, and "12" kerns by -4 px. At 2 px a point.
const char kFont[] =
    "info face=\"Etc\" size=32 bold=0\n"
    "common lineHeight=40 base=32 scaleW=128 scaleH=128 pages=1\n"
    "page id=0 file=\"etc_font.png\"\n"
    "chars count=2\n"
    "char id=49 x=0 y=0 width=16 height=30 xoffset=2 yoffset=4 xadvance=20 page=0 chnl=15\n"
    "char id=50 x=16 y=0 width=26 height=30 xoffset=0 yoffset=4 xadvance=30 page=0 chnl=15\n"
    "kerning first=49 second=50 amount=-4\n";

struct BitmapFontLabels : Labels {
  void SetUp() override {
    Labels::SetUp();
    // The - 1 leaves out the terminating zero of the literal, which is not part of the font file.
    assets().addBytes("etc_font.fnt", std::vector<uint8_t>(kFont, kFont + sizeof kFont - 1));
    assets().add("etc_font.png", 128, 128);
  }
};

// "12" measures 10 + 15 - 2 = 23 points, the kerning included. In a width of 100 that leaves 77 in
// front of it for Right and 38.5 for Center. With automatic width the longest line sets the size:
// "22" is 30 wide, so the "1" of 10 starts at 20.
TEST_F(BitmapFontLabels, MeasuresWithTheFontFileAndAlignsLines) {
  struct Case {
    const char* text;
    float width;
    HAlign align;
    Size size;
    std::vector<float> lineX;
  } cases[] = {
      {"12", pf::kAutoWidth, HAlign::Left, {23, 20}, {0}},
      {"1\n22", pf::kAutoWidth, HAlign::Right, {30, 40}, {20, 0}},
      {"12", 100, HAlign::Right, {100, 20}, {77}},
      {"12", 100, HAlign::Center, {100, 20}, {38.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* l = pf::BitmapLabel::create(c.text, "etc_font.fnt", c.width, c.align);
    ASSERT_TRUE(l->hasFontFile());
    EXPECT_EQ(l->contentSize(), c.size);
    std::vector<float> xs;
    for (const auto& line : l->lines()) xs.push_back(line.x);
    EXPECT_EQ(xs, c.lineX);
  }
}

TEST_F(BitmapFontLabels, GlyphsAreDrawnFromThePageWithOffsetsKerningAndTint) {
  auto* l = pf::BitmapLabel::create("12", "etc_font.fnt", 100, HAlign::Right);
  // With the anchor in the lower left corner and no position set, the quads' transforms read
  // directly as coordinates within the label.
  l->setAnchor({0, 0});
  l->setColor({255, 200, 0});
  scene->addChild(l);
  tp.step();
  auto quads = opsOf(Kind::Quad);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].texture->key(), "etc_font.png");
  // '1': line start 77 + xoffset 1; top 20 - yoffset 2 - height 15.
  EXPECT_FLOAT_EQ(quads[0].transform.tx, 78);
  EXPECT_FLOAT_EQ(quads[0].transform.ty, 3);
  EXPECT_EQ(quads[0].rect, (Rect{0, 0, 8, 15}));
  // '2': 77 + advance 10 - kerning 2.
  EXPECT_FLOAT_EQ(quads[1].transform.tx, 85);
  // The cell in page pixels, 16 and 26 x 30, halved to points.
  EXPECT_EQ(quads[1].rect, (Rect{8, 0, 13, 15}));
  EXPECT_EQ(quads[1].color, (pf::Color4B{255, 200, 0, 255}));
}

// A count-up label that shows its number with a prefix, through the base setString.
struct CountLabel : pf::BitmapLabel {
  // The qualified call is needed: an unqualified one would call this override again without end.
  void setString(const std::string& text) override { BitmapLabel::setString("+" + text); }
};

TEST_F(BitmapFontLabels, OverriddenSetStringStillReachesTheBase) {
  auto* l = new CountLabel;
  // The type has no create of its own, so it is built by hand: initialised first, then handed to
  // the pool.
  ASSERT_TRUE(l->initWithString("", "etc_font.fnt", pf::kAutoWidth, HAlign::Left));
  l->autorelease();
  pf::BitmapLabel* base = l;
  // Called through the base type, the override must still run, and just once: a second pass would
  // give "++1".
  base->setString("1");
  EXPECT_EQ(base->string(), "+1");
}

TEST_F(Labels, DigitLabelPicksCellsAlongTheRowsFromTheFirstCharacter) {
  assets().add("stagesetting_element_number.png", 78, 60);  // 39 x 30 points: 3 x 2 cells of 13 x 15
  auto* l = pf::DigitLabel::create("40", "stagesetting_element_number.png", 13, 15, '0');
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->contentSize(), (Size{26, 15}));
  Rect cell;
  // '4' is four places after '0'; in rows of three cells that is row 1, column 1, hence the corner
  // (13, 15). The grid holds six cells, '0' to '5', so '6' has none.
  ASSERT_TRUE(l->cellOf('4', &cell));
  EXPECT_EQ(cell, (Rect{13, 15, 13, 15}));
  EXPECT_FALSE(l->cellOf('6', &cell));  // past the grid
  EXPECT_FALSE(l->cellOf('/', &cell));  // before the first character

  l->setString("540");
  EXPECT_EQ(l->contentSize(), (Size{39, 15}));
  scene->addChild(l);
  tp.step();
  auto quads = opsOf(Kind::Quad);
  ASSERT_EQ(quads.size(), 3u);
  // '5' is the last cell, row 1 and column 2. Two digits further on, the third quad lies 2 x 13 =
  // 26 to the right.
  EXPECT_EQ(quads[0].rect, (Rect{26, 15, 13, 15}));
  EXPECT_FLOAT_EQ(quads[2].transform.tx - quads[0].transform.tx, 26);
}

TEST_F(Labels, DigitLabelWhoseFirstCharacterIsMissingFromTheAtlasTakesRoomButDrawsNothing) {
  assets().add("threeCushion_number.png", 234, 26);  // 9 cells of 13 x 13 from '1'
  auto* l = pf::DigitLabel::create("10", "threeCushion_number.png", 13, 13, '1');
  scene->addChild(l);
  tp.step();
  // '0' comes before the first character '1' and has no cell. It still takes its 13 points, so the
  // width is 26, but one quad is drawn instead of two.
  EXPECT_EQ(l->contentSize(), (Size{26, 13}));
  EXPECT_EQ(opsOf(Kind::Quad).size(), 1u);
  // Under this policy an image that was not registered makes create return null, so callers have
  // to check the result.
  assets().setMissingPolicy(pf::AssetSource::Missing::Fail);
  EXPECT_EQ(pf::DigitLabel::create("1", "tickingTimeBomb_number.png", 9, 11, '1'), nullptr);
}

}  // namespace
