/*
 * Checks sprites, batches, frame animations and scissor scopes by the operations a recording
 * renderer logs and by what the texture cache holds and reads. Pictures are registered by their
 * size in pixels, while sprites measure in points at two pixels per point, so expected sizes are
 * half the registered ones. Tests that look at drawing add their nodes to the scene, step a frame
 * and read the operations of that frame. The nested scissor test needs no stage and works on a
 * renderer directly.
 */
#include "platform/scene/sprite.h"

#include <gtest/gtest.h>

#include "platform/actions/frame_animation.h"
#include "platform/render/renderer.h"
#include "platform/scene/clipping.h"
#include "platform/scene/texture.h"
#include "scene_stage.h"

namespace {

using pf::Rect;
using pf::Size;
using pf::Sprite;
using Kind = pf::RecordingRenderer::Kind;

using Sprites = SceneStage;

TEST_F(Sprites, PurgedCacheLeavesALiveSpriteDrawnAndALaterLoadReadsTheFileAgain) {
  assets().add("loading_back.png", 80, 60);
  Sprite* old = Sprite::create("loading_back.png");
  ASSERT_NE(old, nullptr);
  scene->addChild(old);
  // A plain pointer is enough here, because the sprite holds its texture even after the cache has
  // let go of it.
  pf::Texture* oldTexture = old->texture();

  pf::TextureCache::shared().removeAll();
  EXPECT_EQ(pf::TextureCache::shared().count(), 0u);
  assets().add("loading_back.png", 100, 50);  // the file changed on disk
  tp.step();

  auto quads = opsOf(Kind::Quad);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].texture, oldTexture);
  EXPECT_EQ(oldTexture->pixelSize(), (Size{80, 60}));
  // Still half of the old 80 x 60 pixels: neither the purge nor the changed file reaches a texture
  // already in use.
  EXPECT_EQ(quads[0].size, (Size{40, 30}));

  Sprite* fresh = Sprite::create("loading_back.png");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->texture(), oldTexture);
  EXPECT_EQ(fresh->contentSize(), (Size{50, 25}));
  // One read for each load; drawing the old sprite after the purge caused none.
  EXPECT_EQ(assets().reads("loading_back.png"), 2);
  scene->addChild(fresh);
  tp.step();
  EXPECT_EQ(opsOf(Kind::Quad).size(), 2u);
}

TEST_F(Sprites, EachWayOfMakingOneGivesItsRectangleAndSize) {
  assets().add("count.png", 200, 100);  // 100 x 50 points
  pf::Texture* t = pf::TextureCache::shared().add("count.png");
  // The rectangles are in points. A sprite cut from a picture measures as its rectangle, not as
  // the whole picture, and the empty sprite has a zero rectangle but the same centre anchor.
  struct Case {
    const char* name;
    Sprite* sprite;
    Rect rect;
  } cases[] = {
      {"file", Sprite::create("count.png"), {0, 0, 100, 50}},
      {"file and rectangle", Sprite::create("count.png", {0, 24, 52.5f, 24}), {0, 24, 52.5f, 24}},
      {"texture", Sprite::createWithTexture(t), {0, 0, 100, 50}},
      {"texture and rectangle", Sprite::createWithTexture(t, {10, 0, 20, 30}), {10, 0, 20, 30}},
      {"empty", Sprite::create(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.sprite, nullptr);
    EXPECT_EQ(c.sprite->textureRect(), c.rect);
    EXPECT_EQ(c.sprite->contentSize(), c.rect.size);
    EXPECT_EQ(c.sprite->anchor(), (pf::Point{0.5f, 0.5f}));
  }
}

TEST_F(Sprites, MissingPictureIsAPlaceholderOrNullWhenMissingPicturesFail) {
  Sprite* standIn = Sprite::create("absent.png");
  ASSERT_NE(standIn, nullptr);
  EXPECT_TRUE(standIn->texture()->isPlaceholder());
  EXPECT_EQ(standIn->contentSize(), (Size{32, 32}));

  assets().setMissingPolicy(pf::AssetSource::Missing::Fail);
  // A new name, so that the answer cannot come from the placeholder already made for the first
  // one.
  EXPECT_EQ(Sprite::create("absent2.png"), nullptr);
  EXPECT_EQ(pf::SpriteBatch::create("absent2.png", 29), nullptr);
}

TEST_F(Sprites, NewTextureKeepsTheRectangleButAnEmptySpriteTakesTheWholePicture) {
  assets().add("profile_default.png", 100, 100);
  assets().add("downloaded.png", 300, 300);
  Sprite* placeholder = Sprite::create("profile_default.png", {0, 0, 40, 40});
  // The new picture is 150 x 150 points, yet the sprite keeps the 40 x 40 rectangle it was made
  // with, so a swapped picture does not change the layout.
  placeholder->setTexture(pf::TextureCache::shared().add("downloaded.png"));
  EXPECT_EQ(placeholder->textureRect(), (Rect{0, 0, 40, 40}));
  EXPECT_EQ(placeholder->contentSize(), (Size{40, 40}));

  Sprite* marker = Sprite::create();
  scene->addChild(marker);
  tp.step();
  // A sprite without a texture is in the scene but sends no quad.
  EXPECT_EQ(opsOf(Kind::Quad).size(), 0u);
  marker->setTexture(pf::TextureCache::shared().add("downloaded.png"));
  // There was no rectangle to keep, so the sprite takes the whole 300 x 300 pixels, which is 150 x
  // 150 points.
  EXPECT_EQ(marker->contentSize(), (Size{150, 150}));
}

TEST_F(Sprites, TintOpacityFlipAndBlendReachTheQuad) {
  assets().add("btn.png", 40, 40);
  Sprite* s = Sprite::create("btn.png");
  s->setColor({166, 166, 166});
  s->setOpacity(100);
  s->setFlipX(true);
  s->setFlipY(true);
  s->setBlend(pf::BlendFunc::additive());
  scene->addChild(s);
  tp.step();
  auto quads = opsOf(Kind::Quad);
  ASSERT_EQ(quads.size(), 1u);
  // The opacity goes into alpha alone. A colour multiplied by it would come out near 65 instead of
  // 166.
  EXPECT_EQ(quads[0].color, (pf::Color4B{166, 166, 166, 100}));
  EXPECT_TRUE(quads[0].flipX);
  EXPECT_TRUE(quads[0].flipY);
  EXPECT_EQ(quads[0].blend, pf::BlendFunc::additive());
}

TEST_F(Sprites, FrameAnimationShowsRectanglesOfOneTextureAndPictureFiles) {
  assets().add("hammer.png", 120, 40);
  assets().add("hammer3.png", 30, 30);
  pf::Texture* t = pf::TextureCache::shared().add("hammer.png");
  Sprite* s = Sprite::createWithTexture(t, {0, 0, 20, 20});
  scene->addChild(s);
  auto* anim = pf::Animation::create(
      {pf::Frame::create(t, {20, 0, 20, 20}), pf::Frame::fromFile("hammer3.png")}, 0.1f);
  s->runAction(pf::FrameAnimation::create(anim));
  // A picture lasts 0.1 s, which is six frames. The sixth step still shows the first one; the
  // change comes with the seventh.
  tp.step(6);
  EXPECT_EQ(s->textureRect(), (Rect{20, 0, 20, 20}));
  tp.step(6);
  // A frame made from a file replaces the texture as well as the rectangle, so the sprite's size
  // follows: 30 pixels are 15 points.
  EXPECT_EQ(s->texture()->key(), "hammer3.png");
  EXPECT_EQ(s->contentSize(), (Size{15, 15}));
}

TEST_F(Sprites, AnimationCutFromOnePictureShowsItsRectanglesInOrder) {
  assets().add("loading_animation.png", 560, 500);
  Sprite* s = Sprite::create("loading_animation.png", {0, 0, 140, 125});
  scene->addChild(s);
  const std::vector<Rect> rects = {
      {0, 0, 140, 125}, {140, 0, 140, 125}, {280, 0, 140, 125}, {0, 125, 140, 125}, {140, 125, 140, 125}};
  auto* anim = pf::Animation::fromRects("loading_animation.png", rects, 0.1f);
  ASSERT_NE(anim, nullptr);
  s->runAction(pf::FrameAnimation::create(anim));
  tp.step(18);  // the third picture shows from frame 13 to 18
  EXPECT_EQ(s->textureRect(), (Rect{280, 0, 140, 125}));
  tp.step(1);
  EXPECT_EQ(s->textureRect(), (Rect{0, 125, 140, 125}));
  // Frames cut by file name use the cached texture, the same one the sprite was made with.
  EXPECT_EQ(s->texture(), pf::TextureCache::shared().find("loading_animation.png"));
}

TEST_F(Sprites, AnimationOfPictureFilesRepeatsNamesAndKeepsItsPicturesAcrossAPurge) {
  assets().add("stun_hammer1.png", 40, 26);
  assets().add("stun_hammer2.png", 60, 30);
  Sprite* s = Sprite::create();
  scene->addChild(s);
  auto* anim = pf::Animation::fromFiles({"stun_hammer1.png", "stun_hammer1.png", "stun_hammer2.png"}, 0.1f);
  ASSERT_NE(anim, nullptr);
  ASSERT_EQ(anim->frames().size(), 3u);
  // Purged after the animation is built, so from here on only its frames keep the pictures alive.
  pf::TextureCache::shared().removeAll();
  // Taken before playing, as the number to compare with: a picture loaded again during playback
  // would raise it.
  int reads = assets().reads("stun_hammer2.png");
  s->runAction(pf::FrameAnimation::create(anim));
  // The repeated name counts as two frames of six steps each, so the first picture stays for 12
  // steps and the second appears on the 13th.
  tp.step(12);
  EXPECT_EQ(s->texture()->key(), "stun_hammer1.png");
  EXPECT_EQ(s->contentSize(), (Size{20, 13}));
  tp.step(1);
  EXPECT_EQ(s->texture()->key(), "stun_hammer2.png");
  EXPECT_EQ(s->textureRect(), (Rect{0, 0, 30, 15}));
  EXPECT_EQ(assets().reads("stun_hammer2.png"), reads);  // the animation held the picture
}

TEST_F(Sprites, AnimationsOfPicturesThatCannotBeHadAreNull) {
  assets().add("stun_hammer1.png", 40, 26);
  assets().setMissingPolicy(pf::AssetSource::Missing::Fail);
  EXPECT_EQ(pf::Animation::fromRects("fast_effect.png", {{0, 0, 25, 54}}, 0.1f), nullptr);
  // The cast selects the overload that takes a texture; a bare nullptr could match the file name
  // as well.
  EXPECT_EQ(pf::Animation::fromRects(static_cast<pf::Texture*>(nullptr), {{0, 0, 25, 54}}, 0.1f), nullptr);
  // The first file exists, but one missing picture is enough to refuse the whole animation.
  EXPECT_EQ(pf::Animation::fromFiles({"stun_hammer1.png", "stun_hammer9.png"}, 0.1f), nullptr);
}

TEST_F(Sprites, BatchGrowsPastItsCapacityAndDrawsEveryChild) {
  assets().add("map_fragment.png", 16, 16);
  auto* batch = pf::SpriteBatch::create("map_fragment.png", 2);
  ASSERT_NE(batch, nullptr);
  scene->addChild(batch);
  for (int i = 0; i < 7; ++i) {
    Sprite* s = Sprite::createWithTexture(batch->texture());
    s->setPosition(float(i * 10), 0);
    // All children share order 0 and so draw in the order they were added; the tag i is what finds
    // the first one again below.
    batch->addChild(s, 0, i);
  }
  batch->reorderChild(batch->childByTag(0), 1);
  tp.step();
  EXPECT_GE(batch->capacity(), 7u);
  auto quads = opsOf(Kind::Quad);
  ASSERT_EQ(quads.size(), 7u);
  std::vector<float> lefts;
  for (const auto& q : quads) {
    EXPECT_EQ(q.texture, batch->texture());
    lefts.push_back(q.transform.tx);
  }
  // Centred 8-point sprites at x = 10 i; the reordered first child now comes last.
  EXPECT_EQ(lefts, (std::vector<float>{6, 16, 26, 36, 46, 56, -4}));
}

// A pass that draws its picture once per reveal rectangle, each under its own scissor, at the
// current transform rather than its own position (the reveal picture of the play field).
struct RevealPicture : pf::Node {
  // Not a child of the pass and held by a plain pointer, so whoever sets it must keep a reference
  // for as long as the pass may draw.
  Sprite* picture = nullptr;
  std::vector<pf::PixelBox> boxes;
  void draw(pf::Renderer& r) override {
    for (const auto& b : boxes) {
      // The scope ends with each turn of the loop, so a box is not clipped by the one before it.
      pf::ScissorScope clip(r, b);
      picture->drawQuad(r);
    }
  }
};

TEST_F(Sprites, ScissoredCustomPassDrawsTheQuadUnderTheCurrentTransform) {
  assets().add("reveal.png", 640, 860);
  auto* pass = new RevealPicture;
  // Gives up the reference that came with new; the scene holds its own once the pass is added.
  pass->autorelease();
  pass->setPosition(10, 20);
  pass->picture = Sprite::create("reveal.png");
  pass->picture->setPosition(500, 500);  // ignored by the pass
  pass->picture->retain();
  pass->boxes = {{0, 0, 100, 50}, {200, 300, 10, 10}};
  scene->addChild(pass);
  tp.step();
  // Must come after the last step, since draw uses the picture.
  pass->picture->release();

  const auto& ops = rec().ops();
  ASSERT_EQ(ops.size(), 6u);
  const Kind expected[] = {Kind::ScissorOn, Kind::Quad, Kind::ScissorOff,
                           Kind::ScissorOn, Kind::Quad, Kind::ScissorOff};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(ops[i].kind, expected[i]) << i;
  // The box arrives as x, y, width and height in pixels, not scaled by the two pixels per point.
  EXPECT_EQ((std::vector<int>{ops[3].scissor, ops[3].scissor + 4}), (std::vector<int>{200, 300, 10, 10}));
  EXPECT_FLOAT_EQ(ops[1].transform.tx, 10);
  EXPECT_FLOAT_EQ(ops[1].transform.ty, 20);
  EXPECT_EQ(ops[1].size, (Size{320, 430}));
}

TEST(Scissor, NestedScopeClipsToTheOverlapAndRestoresTheOuterBox) {
  pf::RecordingRenderer r;
  {
    pf::ScissorScope list(r, 100, 100, 200, 300);
    {
      pf::ScissorScope bar(r, 250, 50, 100, 100);
      // The outer box spans x 100 to 300 and y 100 to 400, the inner one x 250 to 350 and y 50 to
      // 150. They share x 250 to 300 and y 100 to 150, a box of 50 x 50.
      EXPECT_EQ(bar.box(), (pf::PixelBox{250, 100, 50, 50}));
    }
    {
      pf::ScissorScope outside(r, 0, 0, 50, 50);
      // Boxes that do not meet give an empty area, so nothing shows, rather than falling back to
      // the outer box.
      EXPECT_EQ(outside.box().w * outside.box().h, 0);
    }
  }
  const auto& ops = r.ops();
  // On for the list, on for the bar, the list again, on for the outside box, the list again, then
  // off. Leaving an inner scope sets the outer box anew instead of switching clipping off.
  ASSERT_EQ(ops.size(), 6u);
  EXPECT_EQ(ops[2].kind, Kind::ScissorOn);  // the list's box again
  EXPECT_EQ((std::vector<int>{ops[2].scissor, ops[2].scissor + 4}), (std::vector<int>{100, 100, 200, 300}));
  EXPECT_EQ(ops[5].kind, Kind::ScissorOff);
}

}  // namespace
