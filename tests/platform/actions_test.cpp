// What each action kind does to a node, frame by frame.
#include "platform/actions/actions.h"

#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "stage_fixture.h"

using pf::sel;
using probe::Probe;

namespace {

// A node with an opacity and a displayed frame, as sprites have.
struct Faded : Probe {
  uint8_t alpha = 255;
  std::vector<pf::Rect> shown;
  void setOpacity(uint8_t o) override { alpha = o; }
  uint8_t opacity() const override { return alpha; }
  // Adds an entry on every call and compares nothing, so showing the same frame twice in a row
  // still leaves two entries.
  void setDisplayFrame(pf::Frame* f) override { shown.push_back(f->rect()); }
};

struct Actions : Stage {
  Faded* node = nullptr;
  void SetUp() override {
    Stage::SetUp();
    node = pf::createWith<Faded>();
    node->name = "node";
    // From here the scene holds the node, so the raw pointer stays good across the frames a test
    // steps through.
    scene->addChild(node);
  }
};

TEST_F(Actions, RotateToTakesTheShortWayRound) {
  node->setRotation(45);
  node->runAction(pf::RotateTo::create(0.5f, -45));
  tp.step(15);
  // 0.5 s is 30 frames, so 15 steps are half the turn: 45 - 90 * 15/30 = 0.
  EXPECT_FLOAT_EQ(node->rotation(), 0);
  tp.step(15);
  EXPECT_FLOAT_EQ(node->rotation(), -45);
  node->setRotation(350);
  node->runAction(pf::RotateTo::create(0.1f, 10));  // 20 degrees forward, not 340 back
  tp.step(3);
  // The raw difference 10 - 350 = -340 becomes +20, and half of it gives 350 + 10 = 360. The angle
  // is not wrapped back to 0 on the way.
  EXPECT_FLOAT_EQ(node->rotation(), 360);
}

TEST_F(Actions, StackedTurnsAndMovesOnOneNodeAddUp) {
  node->runAction(pf::RepeatForever::create(pf::RotateBy::create(2.0f, 360)));
  node->runAction(pf::RepeatForever::create(pf::RotateBy::create(0.5f, 90)));
  node->runAction(pf::MoveBy::create(0.5f, {30, 0}));
  node->runAction(pf::MoveBy::create(0.25f, {0, 10}));
  tp.step(30);
  // After 30 frames the 2 s turn has done a quarter of 360 and the 0.5 s turn all of its 90. The
  // sum holds only if each action adds its own change per frame; writing start plus progress would
  // wipe out what the other one added.
  EXPECT_NEAR(node->rotation(), 90 + 90, 1e-3);
  EXPECT_NEAR(node->position().x, 30, 1e-4);
  // The shorter move ends at frame 15 and its 10 has to survive the 15 frames in which the x move
  // goes on alone.
  EXPECT_NEAR(node->position().y, 10, 1e-4);
}

TEST_F(Actions, FadesSetOpacityThroughTheNode) {
  node->alpha = 100;
  node->runAction(pf::FadeTo::create(0.5f, 65));
  tp.step(30);
  EXPECT_EQ(node->alpha, 65);
  node->runAction(pf::FadeIn::create(0.1f));  // from 0, whatever it was
  tp.step(3);
  // Half of 255 is 127.5, rounded up to 128. Had the fade started from the 65 left by the one
  // before, the value would be 160.
  EXPECT_EQ(node->alpha, 128);
  tp.step(3);
  EXPECT_EQ(node->alpha, 255);
  node->runAction(pf::FadeOut::create(1.0f));
  tp.step(60);
  EXPECT_EQ(node->alpha, 0);
}

TEST_F(Actions, SpawnRunsPartsTogetherAndLastsAsLongAsTheLongest) {
  node->runAction(pf::Spawn::create({pf::ScaleTo::create(0.2f, 2.0f), pf::RotateBy::create(0.5f, 90)}));
  tp.step(12);
  EXPECT_FLOAT_EQ(node->scale(), 2.0f);
  // The Spawn counts as one action, whatever the number of its parts. The scale part is done after
  // 12 frames, but the Spawn stays until the 0.5 s turn ends at frame 30.
  EXPECT_EQ(node->runningActionCount(), 1u);
  tp.step(18);
  EXPECT_FLOAT_EQ(node->rotation(), 90);
  EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(Actions, EaseOutIsAheadMidwayAndLandsOnTime) {
  node->setScale(2.5f);
  node->runAction(pf::EaseOut::create(pf::ScaleTo::create(0.6f, 1.0f), 3));
  // 0.6 s is 36 frames, so this is half time. A linear scale would stand at 1.75 here; the eased
  // one is already near 1.31.
  tp.step(18);
  // Half the time gives 0.5^(1/3) = 0.794 of the way.
  EXPECT_NEAR(node->scale(), 2.5f - 1.5f * 0.7937f, 1e-3);
  tp.step(18);
  EXPECT_FLOAT_EQ(node->scale(), 1.0f);
  EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(Actions, ScaleToXYChangesEachAxis) {
  node->runAction(pf::ScaleTo::create(0.5f, 1.0f, 0.25f));
  tp.step(30);
  EXPECT_FLOAT_EQ(node->scaleX(), 1.0f);
  EXPECT_FLOAT_EQ(node->scaleY(), 0.25f);
}

TEST_F(Actions, FrameAnimationShowsEachFrameForItsDelayAndKeepsTheLast) {
  std::vector<pf::Frame*> frames;
  // The rectangles differ in x, which is how the recorded list tells the frames apart; no texture
  // is needed for that.
  for (int i = 0; i < 3; ++i) frames.push_back(pf::Frame::create(nullptr, {float(i) * 10, 0, 10, 10}));
  frames.push_back(frames[2]);  // a repeated frame
  auto* anim = pf::FrameAnimation::create(pf::Animation::create(frames, 0.1f));
  // Four entries of 0.1 s, six frames each. The repeated picture has its own full delay and is not
  // merged with the one before it.
  EXPECT_EQ(anim->frames(), 24);
  node->runAction(anim);
  std::vector<int> changes;
  // Runs six steps past the end of the animation, so a picture put back or shown again after frame
  // 24 would turn up as a further change.
  for (int f = 1; f <= 30; ++f) {
    std::size_t before = node->shown.size();
    tp.step();
    if (node->shown.size() != before) changes.push_back(f);
  }
  // The first picture appears in the very first step, and the next ones after each full six: steps
  // 1-6, 7-12, 13-18 and 19-24. Step 19 counts although its rectangle equals the one before.
  EXPECT_EQ(changes, (std::vector<int>{1, 7, 13, 19}));
  EXPECT_EQ(node->shown,
            (std::vector<pf::Rect>{{0, 0, 10, 10}, {10, 0, 10, 10}, {20, 0, 10, 10}, {20, 0, 10, 10}}));
  EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(Actions, PageTurnForwardAndReversedReachTheRenderer) {
  auto* turn = pf::PageTurn::create(0.3f, 12, 15);
  // Each half lasts 0.3 s, or 18 frames, so the stops at 9, 18, 27 and 36 steps fall on the middle
  // and the end of each half.
  node->runAction(pf::Sequence::create({turn, turn->reversed()}));
  tp.step(9);
  // Collects the turns among the operations the renderer holds. One entry after nine steps shows
  // that it keeps the last frame's operations, not those of the whole run.
  auto turns = [&] {
    std::vector<std::pair<float, bool>> out;
    for (const auto& op : tp.renderer().ops())
      if (op.kind == pf::RecordingRenderer::Kind::PageTurn) out.emplace_back(op.progress, op.backward);
    return out;
  };
  EXPECT_EQ(turns(), (std::vector<std::pair<float, bool>>{{0.5f, false}}));
  tp.step(9);
  EXPECT_EQ(turns(), (std::vector<std::pair<float, bool>>{{1.0f, false}}));
  tp.step(9);
  // The reversed turn does not start again at 0: its progress runs from 1 down to 0 with the
  // backward flag set.
  EXPECT_EQ(turns(), (std::vector<std::pair<float, bool>>{{0.5f, true}}));
  tp.step(9);
  EXPECT_EQ(turns(), (std::vector<std::pair<float, bool>>{{0.0f, true}}));
}

TEST_F(Actions, StopAllEndsEveryActionWithoutFinishingIt) {
  node->runAction(pf::Sequence::create(
      {pf::MoveTo::create(1.0f, {60, 0}), pf::CallMember::create(node, sel(&Probe::call))}));
  node->runAction(pf::RepeatForever::create(pf::RotateBy::create(1.0f, 60)));
  tp.step(30);
  // Both actions are halfway, at 30 of 60. Stopping leaves the node there: no jump to the end
  // values, and the call waiting behind the move is dropped with its sequence.
  node->stopAllActions();
  tp.step(60);
  EXPECT_FLOAT_EQ(node->position().x, 30);
  EXPECT_FLOAT_EQ(node->rotation(), 30);
  EXPECT_TRUE(probe::journal().empty());
}

TEST_F(Actions, CallThatStopsItsOwnSequenceEndsItThere) {
  struct Stopper : Probe {
    // Logs first and stops second, so the journal's single entry proves that this call ran and the
    // next one did not.
    void stopMine() {
      call();
      stopAllActions();
    }
  };
  auto* s = pf::createWith<Stopper>();
  s->name = "s";
  scene->addChild(s);
  s->runAction(
      pf::Sequence::create({pf::CallMember::create(s, sel(&Stopper::stopMine)),
                            pf::CallMember::create(s, sel(&Probe::call)), pf::MoveTo::create(0.1f, {9, 9})}));
  tp.step(10);
  // Calls in a sequence take no frame of their own, so the second would follow in the same step.
  // The sequence therefore has to notice the stop between two parts, not just at the next frame.
  EXPECT_EQ(probe::journal().size(), 1u);
  EXPECT_EQ(s->position(), pf::Point(0, 0));
}

TEST_F(Actions, AnActionRunsOnOneNodeAtATime) {
  auto* move = pf::MoveBy::create(0.1f, {6, 0});
  EXPECT_EQ(node->runAction(move), move);
  Probe* other = Probe::make("other");
  scene->addChild(other);
  // The action is still bound to the first node, so the second is refused with null and the first
  // run goes on undisturbed.
  EXPECT_EQ(other->runAction(move), nullptr);
  tp.step(6);
  EXPECT_EQ(other->position(), pf::Point(0, 0));
  EXPECT_EQ(node->position(), pf::Point(6, 0));
}

TEST_F(Actions, NullPartsAreSkipped) {
  // The nulls take up no frames either: the 0.1 s move still ends on the sixth step.
  node->runAction(pf::Sequence::create({nullptr, pf::MoveBy::create(0.1f, {6, 0}), nullptr}));
  // A wrapper with nothing inside gives null rather than an empty action, so callers can get null
  // from create.
  EXPECT_EQ(pf::RepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(pf::EaseOut::create(nullptr, 2), nullptr);
  tp.step(6);
  EXPECT_EQ(node->position(), pf::Point(6, 0));
}

}  // namespace
