// The stage's pictures: their names, the decorations, cutting crashed cells out of the reveal
// rectangles, and the scissored drawing through them.
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "capture_fixture.h"
#include "data/data_storage_hub.h"
#include "platform/render/renderer.h"
#include "platform/scene/texture.h"
#include "play/back_obj.h"
#include "play/invisible_sprite.h"
#include "play/visible_sprite.h"

namespace {

// One stage with the file names expected for its uncovered and its covered picture. Both are plain
// literals, so a change in the naming rule has to be repeated here by hand.
struct NameCase {
  int chapter, stage;
  const char* revealed;
  const char* covered;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages,
// which would otherwise show the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << "chapter " << c.chapter << " stage " << c.stage;
}

class PictureNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PictureNameTest, NamesFollowTheStage) {
  const NameCase& c = GetParam();
  EXPECT_EQ(MapScanner::getBackVisibleFilename(c.chapter, c.stage), c.revealed);
  EXPECT_EQ(MapScanner::getBackInvisibleFilename(c.chapter, c.stage), c.covered);
}

// Stages such as (1, 1), (11, 1) and (20, 5) have a pair of files named after themselves. The
// other stages use one shared file for both pictures, and its number is not simply the chapter:
// chapter 10 gives chapter5 and chapter 12 gives chapter11.
INSTANTIATE_TEST_SUITE_P(Stages, PictureNameTest,
                         ::testing::Values(NameCase{1, 1, "c1_s1_visible.png", "c1_s1_invisible.png"},
                                           NameCase{11, 1, "c11_s1_visible.png", "c11_s1_invisible.png"},
                                           NameCase{12, 1, "chapter11_backImg.png", "chapter11_backImg.png"},
                                           NameCase{20, 5, "c20_s5_visible.png", "c20_s5_invisible.png"},
                                           NameCase{7, 5, "c7_s5_visible.png", "c7_s5_invisible.png"},
                                           NameCase{1, 2, "chapter1_backImg.png", "chapter1_backImg.png"},
                                           NameCase{2, 4, "chapter1_backImg.png", "chapter1_backImg.png"},
                                           NameCase{3, 3, "chapter2_backImg.png", "chapter2_backImg.png"},
                                           NameCase{6, 2, "chapter3_backImg.png", "chapter3_backImg.png"},
                                           NameCase{8, 4, "chapter4_backImg.png", "chapter4_backImg.png"},
                                           NameCase{10, 1, "chapter5_backImg.png", "chapter5_backImg.png"},
                                           NameCase{14, 3, "chapter12_backImg.png", "chapter12_backImg.png"},
                                           NameCase{15, 2, "chapter13_backImg.png", "chapter13_backImg.png"},
                                           NameCase{18, 4, "chapter14_backImg.png", "chapter14_backImg.png"},
                                           NameCase{19, 3, "chapter15_backImg.png", "chapter15_backImg.png"}),
                         [](const auto& info) {
                           // Test names must be unique within the suite and hold only letters,
                           // digits and underscores, so a second case for the same chapter and
                           // stage would clash.
                           return "c" + std::to_string(info.param.chapter) + "s" +
                                  std::to_string(info.param.stage);
                         });

// Gives an empty string for a null node, a node that is no sprite and a sprite without a texture.
// A missing picture then shows up as a failed comparison instead of a crash.
std::string keyOf(pf::Node* node) {
  auto* s = dynamic_cast<pf::Sprite*>(node);
  return s && s->texture() ? s->texture()->key() : "";
}

TEST_F(CaptureTest, BuildsBothPicturesOverTheField) {
  makeScanner(3, 5);
  InvisibleSprite* covered = scanner->invisibleSprite();
  VisibleSprite* revealed = scanner->visibleSprite();
  ASSERT_NE(covered, nullptr);
  ASSERT_NE(revealed, nullptr);
  EXPECT_EQ(covered->parent(), scanner);
  // The covered picture lies below the revealed one, which has order 2, so revealed rectangles are
  // painted over it.
  EXPECT_EQ(covered->zOrder(), 1);
  EXPECT_EQ(covered->position(), pf::Point(160, 240));
  EXPECT_EQ(covered->color(), (pf::Color3B{50, 50, 50}));
  EXPECT_EQ(keyOf(covered), "c3_s5_invisible.png");
  EXPECT_EQ(revealed->parent(), scanner);
  EXPECT_EQ(revealed->zOrder(), 2);
  EXPECT_EQ(revealed->position(), pf::Point(160, 240));
  EXPECT_EQ(keyOf(revealed), "c3_s5_visible.png");
  EXPECT_EQ(revealed->childCount(), 0u);
  // The hub has to know both receivers, because other tests reach them by message: CutTest sends
  // VS_divideRect and expects the revealed picture's rectangles to change.
  EXPECT_EQ(data().receiver(HubBlock::MS), scanner);
  EXPECT_EQ(data().receiver(HubBlock::VS), revealed);
}

struct DecorationCase {
  int chapter, stage;
  const char* prefix;  // null: no decorations
};

void PrintTo(const DecorationCase& c, std::ostream* os) {
  *os << "chapter " << c.chapter << " stage " << c.stage;
}

// CaptureTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DecorationTest : public CaptureTest, public ::testing::WithParamInterface<DecorationCase> {};

TEST_P(DecorationTest, EightApartOnOrdinaryStages) {
  const DecorationCase& c = GetParam();
  for (long seed : {1L, 2L, 3L, 77L, 4242L}) {
    // Decorations are placed at random while the scanner is built, so the seed has to be set
    // before makeScanner for a failing layout to be repeatable.
    srand48(seed);
    makeScanner(c.chapter, c.stage);
    VisibleSprite* revealed = scanner->visibleSprite();
    ASSERT_NE(revealed, nullptr);
    if (!c.prefix) {
      EXPECT_EQ(revealed->childCount(), 0u);
      EXPECT_TRUE(revealed->decorationRects().empty());
      continue;
    }
    ASSERT_EQ(revealed->childCount(), 8u);
    // One rectangle belongs to each child. The drawing test further down pairs
    // decorationRects()[0] with children()[0], so the two lists must also keep the same order.
    EXPECT_EQ(revealed->decorationRects().size(), 8u);
    std::set<std::string> names;
    // Eight decorations draw on four file names, so names repeat. The check below asks for
    // membership and does not require that each of the four turns up.
    for (int i = 1; i <= 4; ++i) names.insert(std::string(c.prefix) + std::to_string(i) + ".png");
    const auto& decos = revealed->children();
    for (std::size_t i = 0; i < decos.size(); ++i) {
      ASSERT_NE(dynamic_cast<BackObj*>(decos[i]), nullptr);
      EXPECT_EQ(names.count(keyOf(decos[i])), 1u) << keyOf(decos[i]);
      pf::Point p = decos[i]->position();
      // The limits are those of the 320 x 430 point field and apply to the decoration's position,
      // not to the extent of its picture.
      EXPECT_TRUE(p.x >= 0 && p.x <= 320 && p.y >= 0 && p.y <= 430) << p.x << "," << p.y;
      EXPECT_EQ(p.x, std::floor(p.x));
      // Comparing with the earlier decorations alone covers each pair once, 28 pairs for eight.
      for (std::size_t j = 0; j < i; ++j) EXPECT_GE(pf::distance(p, decos[j]->position()), 40.0f) << seed;
    }
    scene->removeAllChildren();
  }
}

// The null cases are stages with pictures of their own: (1, 1), (11, 1) and a fifth stage.
// Elsewhere the prefix carries the number of the shared background, so (2, 2) uses chapter1 and
// (20, 4) uses chapter15.
INSTANTIATE_TEST_SUITE_P(
    Stages, DecorationTest,
    ::testing::Values(DecorationCase{2, 2, "chapter1_back_obj"}, DecorationCase{12, 3, "chapter11_back_obj"},
                      DecorationCase{20, 4, "chapter15_back_obj"}, DecorationCase{1, 1, nullptr},
                      DecorationCase{11, 1, nullptr}, DecorationCase{9, 5, nullptr}),
    [](const auto& info) {
      return "c" + std::to_string(info.param.chapter) + "s" + std::to_string(info.param.stage);
    });

// Boxes are x, y, width and height in points, while the cell is a 1-based grid position. Cell (x,
// y) covers the 2 x 2 square at ((x - 1) * 2, (y - 1) * 2), so cell (6, 11) is the square at (10,
// 20).
struct CutCase {
  const char* name;
  std::vector<Box> before;
  IntPoint cell;
  std::vector<Box> after;
};

void PrintTo(const CutCase& c, std::ostream* os) {
  *os << c.name;
}

class CutTest : public CaptureTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutTest, CutsTheCellsSquareOut) {
  const CutCase& c = GetParam();
  makeScanner();
  scanner->visibleSprite()->replaceRects(rectsOf(c.before));
  data().communication("VS_divideRect", c.cell);
  // The comparison is ordered, so the sequence of the pieces counts as well as their shapes.
  EXPECT_EQ(boxesOf(scanner->visibleSprite()->rects()), c.after);
  // The hud hears of one decrease per message, even for the cell that no rectangle covers.
  EXPECT_EQ(hud->decreases, 1);
}

// Pieces come as left, bottom, right, top, and empty ones are dropped. In the 6 x 6 case the
// square at (2, 2) leaves four 8-point-area strips that turn around it without overlapping: 32 =
// 36 - 4. The left strip reaches up to the square's top edge, the bottom one runs to the right
// side, the right one rises to the top and the top one ends at the square's right edge.
INSTANTIATE_TEST_SUITE_P(
    Cells, CutTest,
    ::testing::Values(
        CutCase{"the only cell of a 2 x 2 rectangle", {{10, 20, 2, 2}}, IntPoint(6, 11), {}},
        CutCase{
            "the lower-left cell of a 4 x 4", {{0, 0, 4, 4}}, IntPoint(1, 1), {{2, 0, 2, 4}, {0, 2, 2, 2}}},
        CutCase{
            "the upper-right cell of a 4 x 4", {{0, 0, 4, 4}}, IntPoint(2, 2), {{0, 0, 2, 4}, {2, 0, 2, 2}}},
        CutCase{"the middle of a 6 x 6",
                {{0, 0, 6, 6}},
                IntPoint(2, 2),
                {{0, 0, 2, 4}, {2, 0, 4, 2}, {4, 2, 2, 4}, {0, 4, 4, 2}}},
        CutCase{"a cell no rectangle covers", {{0, 0, 4, 4}}, IntPoint(5, 5), {{0, 0, 4, 4}}},
        CutCase{"the others keep their order and the pieces come last",
                {{0, 0, 2, 2}, {2, 0, 4, 4}, {10, 0, 2, 2}},
                IntPoint(3, 1),
                {{0, 0, 2, 2}, {10, 0, 2, 2}, {2, 0, 2, 2}, {2, 2, 4, 2}}}),
    [](const auto& info) { return "cut" + std::to_string(info.index); });

// The drawing of one frame, one short line per call.
std::vector<std::string> drawn(const pf::RecordingRenderer& r) {
  std::vector<std::string> out;
  for (const auto& op : r.ops()) {
    switch (op.kind) {
      case pf::RecordingRenderer::Kind::Quad:
        out.push_back("quad " + (op.texture ? op.texture->key() : std::string("?")));
        break;
      case pf::RecordingRenderer::Kind::ScissorOn:
        out.push_back("scissor " + std::to_string(op.scissor[0]) + " " + std::to_string(op.scissor[1]) + " " +
                      std::to_string(op.scissor[2]) + " " + std::to_string(op.scissor[3]));
        break;
      case pf::RecordingRenderer::Kind::ScissorOff:
        out.push_back("off");
        break;
      default:
        // Unexpected calls still get a line, so they fail the exact comparisons and each index
        // here matches the same index in ops().
        out.push_back("other");
    }
  }
  return out;
}

class RevealDrawTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    // 720 pixels across: 2.25 device pixels per point, and a letterbox margin.
    DataStorageHub::sharedInstance()->screenScale = 1.125f;
    // The margin is added to the scissor corner after scaling; its half pixel makes the rounding
    // visible in the expected numbers.
    DataStorageHub::sharedInstance()->letterboxOffset = pf::Size(4.0f, 60.5f);
  }
};

TEST_F(RevealDrawTest, DrawsThePictureOncePerRectangleInDevicePixels) {
  makeScanner(1, 1);
  EXPECT_FLOAT_EQ(scanner->visibleSprite()->drawingRatio(), 2.25f);
  paint(kHeldL);
  // A lone cell away from the painted shape gives a third rectangle at ((50 - 1) * 2, (60 - 1) *
  // 2) = (98, 118).
  cell(50, 60) = mapHeldArea;
  // Rebuilds the rectangles from the grid without a scan, so it has to follow the changes to the
  // cells and precede the frame.
  scanner->resetRects();
  platform.step();
  const std::vector<std::string> expected = {
      "quad c1_s1_invisible.png",                                   //
      "scissor 4 60 14 45",       "quad c1_s1_visible.png", "off",  // (0, 0, 6, 20)
      "scissor 17 60 32 14",      "quad c1_s1_visible.png", "off",  // (6, 0, 14, 6)
      "scissor 224 326 5 5",      "quad c1_s1_visible.png", "off",  // (98, 118, 2, 2)
  };
  // Corners drop their fraction and sizes go up. For (6, 0, 14, 6) the left edge is 6 * 2.25 + 4 =
  // 17.5, giving 17, and the width is 31.5, giving 32. The first rectangle spans 4 to 18, so the
  // neighbours overlap by a pixel rather than leave a gap.
  EXPECT_EQ(drawn(platform.renderer()), expected);
  // Drawn under the scanner's transform: the lower-left corner of the picture on the field's origin.
  for (const auto& op : platform.renderer().ops()) {
    if (op.kind == pf::RecordingRenderer::Kind::Quad && op.texture == scanner->visibleSprite()->texture()) {
      // The sprite's own position of (160, 240) must not enter this transform, or the picture
      // would shift against the field.
      EXPECT_EQ(op.transform, scanner->nodeToWorld());
    }
  }
}

TEST_F(RevealDrawTest, NothingRevealedBeforeTheFirstScan) {
  makeScanner(2, 2);
  platform.step();
  // Both pictures share one file on this stage, so the key cannot tell them apart; the single quad
  // shows that the revealed one was not drawn.
  EXPECT_EQ(drawn(platform.renderer()), std::vector<std::string>{"quad chapter1_backImg.png"});
}

TEST_F(RevealDrawTest, DecorationsShowOnlyInRectanglesTheyMeet) {
  srand48(11);
  makeScanner(2, 2);
  VisibleSprite* revealed = scanner->visibleSprite();
  const pf::Rect deco = revealed->decorationRects()[0];
  // A cell's square on the first decoration's centre, and one clear of every decoration.
  int cx = static_cast<int>(deco.midX()) / 2 * 2;
  int cy = static_cast<int>(deco.midY()) / 2 * 2;
  // A negative x means nothing found yet. Both loop conditions test it, so the search ends at the
  // first free square, going up each column from the left.
  Box clear{-1, -1, 2, 2};
  for (int x = 0; x < 320 && clear[0] < 0; x += 2)
    for (int y = 0; y < 430 && clear[0] < 0; y += 2) {
      bool meets = false;
      for (const pf::Rect& r : revealed->decorationRects())
        meets = meets || r.intersects(pf::Rect(x, y, 2, 2));
      if (!meets) clear = {x, y, 2, 2};
    }
  ASSERT_GE(clear[0], 0);
  revealed->replaceRects(rectsOf({{cx, cy, 2, 2}, clear}));
  platform.step();

  std::string decoKey = keyOf(revealed->children()[0]);
  std::vector<std::string> ops = drawn(platform.renderer());
  // One quad for the covered picture, then scissor, picture, decoration and off for the first
  // rectangle, and scissor, picture and off for the second. The seeded layout must have a single
  // decoration meeting the first square, since another would add a ninth call.
  ASSERT_EQ(ops.size(), 8u);
  EXPECT_EQ(ops[2], "quad chapter1_backImg.png");
  EXPECT_EQ(ops[3], "quad " + decoKey);
  EXPECT_EQ(ops[4], "off");
  EXPECT_EQ(ops[6], "quad chapter1_backImg.png");
  EXPECT_EQ(ops[7], "off");
  // The decoration under its own placement, inside the scissor of the rectangle it meets.
  const auto& decoOp = platform.renderer().ops()[3];
  // The decoration's placement is applied directly on the scanner's transform, as for the picture
  // itself, without the revealed sprite's own position in between.
  EXPECT_EQ(decoOp.transform, scanner->nodeToWorld() * revealed->children()[0]->nodeToParent());
}

// A plain TEST, because it needs a platform built with its own options in place of the fixture's.
TEST(CaptureNoPictures, ScanRunsWithoutThePictures) {
  pf::TestPlatform::Options options;
  options.strictAssets = true;
  pf::TestPlatform platform(options);
  // The game data is a shared instance, so cells left by an earlier test would otherwise take part
  // in this scan.
  GameData::sharedGameData()->resetGameData();
  MapScanner* scanner = MapScanner::create();
  ASSERT_NE(scanner, nullptr);
  EXPECT_EQ(scanner->visibleSprite(), nullptr);
  EXPECT_EQ(scanner->invisibleSprite(), nullptr);
  GameData::sharedGameData()->mapState[3][3] = mapNewLine;
  scanner->scanMap();
  // The new line becomes held line although there is no picture to receive rectangles. It stays
  // line and does not turn into area because its neighbours are empty.
  EXPECT_EQ(GameData::sharedGameData()->mapState[3][3], mapHeldLine);
}

}  // namespace
