// Tests front/show_time.h: the clear show's picture, its touch gate and way on to the result
// screen, and the fireworks' launches, flight and sparks.
#include "front/show_time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>

#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "front/ending_scene.h"
#include "front/loading.h"
#include "front_fixture.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "platform/scene/particles.h"
#include "platform/scene/sprite.h"

namespace {

// The picture sprites of a layer, by file; each lies at the screen's centre.
std::vector<std::string> pictures(pf::Node* layer) {
  std::vector<std::string> files;
  // Text labels are skipped so that the line asking for a touch is not listed as a picture.
  for (pf::Node* n : layer->children())
    if (auto* s = dynamic_cast<pf::Sprite*>(n); s && !dynamic_cast<pf::TrueTypeLabel*>(n) && s->texture()) {
      files.push_back(s->texture()->key());
      // A fatal assertion cannot be used in a function that returns a value, so a wrong position
      // is recorded and the loop goes on.
      EXPECT_EQ(s->position(), (pf::Point{160, 240})) << files.back();
    }
  return files;
}

struct RouteCase {
  const char* name;
  int chapter, stage;
  bool returnToChapter;
  const char* picture;
  int nextScene;
};

void PrintTo(const RouteCase& c, std::ostream* os) {
  *os << c.name;
}

class ClearShowRoute : public FrontTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(ClearShowRoute, ShowsThePictureThenTheResultThenTheWayBack) {
  const RouteCase& c = GetParam();
  // Fields left out keep their defaults: storedRank is 0, so the 2 stars are also stored as the
  // stage's rank.
  endPlay({.chapter = c.chapter,
           .stage = c.stage,
           .cleared = true,
           .stars = 2,
           .share = 0.2f,
           .score = 10,
           .returnToChapter = c.returnToChapter});
  // SetUp stops the music as well, so the show's own stop is counted from here.
  int stops = soundCalls("stopMusic");
  show(ShowTime::scene());
  // This variable hides the fixture's show() for the rest of the scope, so a further scene cannot
  // be shown by that name here.
  auto* show = running<ShowTime>();
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(pictures(show), std::vector<std::string>{c.picture});
  EXPECT_EQ(soundCalls("playEffect sound_ending_clear.wav"), 1);
  EXPECT_EQ(soundCalls("stopMusic"), stops + 1);

  tp.stepSeconds(ShowTime::kTouchDelaySeconds);
  tp.tap({160, 240});
  // Fetched while the scene is still pending; the next step makes it the running one, and the
  // pointer is used on from there.
  auto* result = pending<EndingScene>();
  ASSERT_NE(result, nullptr);
  tp.step();
  ASSERT_TRUE(pump([&] { return result->okMenu()->isVisible(); }, 600));
  // The show played the clear sound; the result does not play it again.
  EXPECT_EQ(soundCalls("playEffect sound_ending_clear.wav"), 1);
  // The menu's origin in world coordinates gives the point to tap, so the case does not depend on
  // where the result screen places the button.
  tp.tap(result->okMenu()->toWorldSpace({0, 0}));
  ASSERT_NE(pending<Loading>(), nullptr);
  EXPECT_EQ(state->nextScene, c.nextScene);
}

// The way back follows returnToChapter and not the stage: both 14-5 and 3-5 are fifth stages, yet
// only the first leads to the chapter select.
const RouteCase kRoutes[] = {
    {"ChapterOneStageOne", 1, 1, false, "c1_s1_visible.png", kSceneCode_stageSelect},
    {"ABetterStageFiveOfChapterFourteen", 14, 5, true, "c14_s5_visible.png", kSceneCode_chapterSelect},
    {"AStageFiveWithoutABetterRank", 3, 5, false, "c3_s5_visible.png", kSceneCode_stageSelect},
};

INSTANTIATE_TEST_SUITE_P(Stages, ClearShowRoute, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

using ClearShow = FrontTest;

TEST_F(ClearShow, ShowsTheWholePictureOfEachPictureStageAndNoneOfAnotherStage) {
  struct {
    int chapter, stage;
    std::vector<std::string> shown;
  } stages[] = {
      {1, 1, {"c1_s1_visible.png"}},
      {11, 1, {"c11_s1_visible.png"}},
      {20, 5, {"c20_s5_visible.png"}},
      {2, 5, {"c2_s5_visible.png"}},
      {3, 1, {}},
      {12, 3, {}},
  };
  // The layers are created but not shown, so the picture must be chosen in create() from the
  // selected chapter and stage, which therefore have to be set first.
  for (const auto& s : stages) {
    SCOPED_TRACE(std::to_string(s.chapter) + "-" + std::to_string(s.stage));
    SelectedMapData::sharedInstance()->selectedChapter = s.chapter;
    SelectedMapData::sharedInstance()->selectedStage = s.stage;
    pf::Ref<ShowTime> layer(ShowTime::create());
    ASSERT_TRUE(layer);
    EXPECT_EQ(pictures(layer.get()), s.shown);
  }
}

TEST_F(ClearShow, TakesNoTouchForTwoSecondsThenBlinksAndTakesOne) {
  endPlay({.chapter = 5, .stage = 5, .cleared = true, .stars = 1});
  show(ShowTime::scene());
  auto* show = running<ShowTime>();
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->touchLabel()->position(), (pf::Point{160, 150}));
  EXPECT_EQ(show->touchLabel()->string(), "Touch the screen.");
  // show() has already stepped the frame the scene enters in. After 119 more the tap is still
  // refused, and the 120th completes two seconds at 60 frames a second.
  tp.step(119);
  tp.tap({160, 240});
  EXPECT_EQ(tp.director().pendingScene(), nullptr);
  EXPECT_FALSE(show->touchLabel()->isVisible());
  tp.step();  // 2.0 s after entering
  EXPECT_TRUE(show->touchLabel()->isVisible());
  tp.step(30);
  EXPECT_FALSE(show->touchLabel()->isVisible());
  // The label is in the dark half of its blink and the tap is far from it: once the wait is over,
  // a touch counts wherever it lands and whether or not the text is visible.
  tp.tap({40, 400});
  pf::Scene* result = tp.director().pendingScene();
  ASSERT_NE(pending<EndingScene>(), nullptr);
  tp.tap({160, 240});
  // The same pointer as before shows that the second tap did not make another result scene.
  EXPECT_EQ(tp.director().pendingScene(), result);
}

// ---- fireworks

class Fireworks : public FrontTest {
 protected:
  // The base SetUp has to come first, since it prepares the director's case and the shared state.
  // The launcher goes on a running scene so that stepping moves its fireworks.
  void SetUp() override {
    FrontTest::SetUp();
    scene = pf::Scene::create();
    launcher = FirecrackerParent::create();
    scene->addChild(launcher);
    tp.director().runWithScene(scene);
    tp.step();
  }
  // A firework on the stage, started at height 0 with this flight.
  Firecracker* flying(float speed, float deceleration) {
    srand48(11);
    auto* f = new Firecracker();
    f->autorelease();
    f->myInit();
    f->setPosition(100, 0);
    // myInit draws a position, speed and deceleration of its own, so the wanted values have to be
    // written after it.
    f->speed = speed;
    f->deceleration = deceleration;
    launcher->addChild(f);
    return f;
  }

  pf::Scene* scene = nullptr;
  FirecrackerParent* launcher = nullptr;
};

// Every frame adds the speed to the height and then lowers it by the deceleration, so n steps rise
// n * speed - deceleration * n * (n - 1) / 2. With 3 and 0.14, 22 steps give 66 - 0.14 * 231 =
// 33.66.
struct FlightCase {
  const char* name;
  float speed, deceleration;
  int firstBurstFrame, lastBurstFrame;  // the burst comes in one of these frames
  float rise;                           // points, within 0.1
};

void PrintTo(const FlightCase& c, std::ostream* os) {
  *os << c.name;
}

class FireworkFlight : public Fireworks, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FireworkFlight, RisesSlowingDownThenBurstsAndGoesAfterOneAndAHalfSeconds) {
  const FlightCase& c = GetParam();
  Firecracker* f = flying(c.speed, c.deceleration);
  int frame = 0;
  // The limit of 400 frames ends the loop for a firework that does not burst; the check of the
  // last frame then fails.
  while (!f->burst && frame < 400) {
    tp.step();
    ++frame;
  }
  EXPECT_GE(frame, c.firstBurstFrame);
  EXPECT_LE(frame, c.lastBurstFrame);
  EXPECT_NEAR(f->position().y, c.rise, 0.1f);
  EXPECT_EQ(soundCalls("playEffect sound_firecracker_final.mp3"), 1);
  EXPECT_TRUE(f->trail->duration() == 0 && !f->trail->isActive());
  // The firework stays for 89 frames after its burst and goes in the 90th, which makes 1.5
  // seconds.
  tp.step(89);
  EXPECT_EQ(f->parent(), launcher);
  tp.step();
  // The launcher may have added fireworks of its own meanwhile, so this one is looked for by
  // address. It may already be destroyed, so the pointer is compared and not followed.
  EXPECT_EQ(std::count(launcher->children().begin(), launcher->children().end(), f), 0);
}

const FlightCase kFlights[] = {
    // 5 + 4.95 + ... + 0: 101 steps, 252.5 points; the last step is about 0 whichever way it rounds.
    {"FastAndSlowlyBraked", 5, 0.05f, 101, 102, 252.5f},
    // 3 + 2.86 + ... + 0.06: 22 steps, 33.66 points; the 23rd frame bursts.
    {"SlowAndHardBraked", 3, 0.14f, 23, 23, 33.66f},
};

INSTANTIATE_TEST_SUITE_P(Flights, FireworkFlight, ::testing::ValuesIn(kFlights),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fireworks, StartAnywhereInTheirRangesWithTheirOwnSpeedAndColour) {
  std::set<float> xs, ys, speeds, decelerations;
  std::set<int> colours;
  // Fixed seeds make the draws the same in every run, and there are enough of them to reach both
  // ends of the ranges.
  for (long seed = 1; seed <= 3000; ++seed) {
    srand48(seed);
    pf::Ref<Firecracker> f(new Firecracker());
    // The Ref holds the object, so the reference that came with new is given back.
    f->release();
    f->myInit();
    xs.insert(f->position().x);
    ys.insert(f->position().y);
    speeds.insert(f->speed);
    decelerations.insert(f->deceleration);
    colours.insert(f->colorType);
  }
  EXPECT_EQ(*xs.begin(), 30);
  EXPECT_EQ(*xs.rbegin(), 289);
  EXPECT_EQ(*ys.begin(), 0);
  EXPECT_EQ(*ys.rbegin(), 279);
  EXPECT_EQ(speeds, (std::set<float>{3, 4, 5}));
  EXPECT_EQ(decelerations.size(), 10u);
  EXPECT_FLOAT_EQ(*decelerations.begin(), 0.05f);
  EXPECT_FLOAT_EQ(*decelerations.rbegin(), 0.14f);
  EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(Fireworks, TrailAndBurstSparkInTheColoursOfTheirType) {
  // The first frame rises by 0.5 and leaves a speed of -0.5, so the second one bursts.
  Firecracker* f = flying(0.5f, 1.0f);  // bursts in its second frame
  f->colorType = 3;
  ASSERT_NE(f->trail, nullptr);
  EXPECT_EQ(f->trail->totalParticles(), 50);
  EXPECT_EQ(f->trail->texture()->key(), "firecracker_moving_particle.png");
  EXPECT_EQ(f->trail->emissionRate(), 50);
  EXPECT_LT(f->trail->duration(), 0);  // endless until the burst
  EXPECT_EQ(f->trail->speed().value, 20);
  EXPECT_EQ(f->trail->speed().var, 5);
  tp.step(2);
  ASSERT_NE(f->burst, nullptr);
  pf::ParticleEmitter* b = f->burst;
  EXPECT_EQ(b->totalParticles(), 100);
  // 500 a second for 0.1 seconds makes about 50 sparks, below the emitter's limit of 100.
  EXPECT_EQ(b->emissionRate(), 500);
  EXPECT_FLOAT_EQ(b->duration(), 0.1f);
  EXPECT_EQ(b->speed().value, 70);
  EXPECT_EQ(b->speed().var, 40);
  // The picture is drawn at random, so any of the four is accepted.
  std::string picture = b->texture()->key();
  EXPECT_TRUE(picture == "firecracker_bomb_particle1.png" || picture == "firecracker_bomb_particle2.png" ||
              picture == "firecracker_bomb_particle3.png" || picture == "firecracker_bomb_particle4.png")
      << picture;
  // Colour type 3, set before the burst.
  EXPECT_EQ(b->startColor().value, (pf::Color4F{0.0f, 0.25f, 0.5f, 1.0f}));
  EXPECT_EQ(b->endColor().value, (pf::Color4F{0.68f, 0.81f, 1.0f, 1.0f}));
  EXPECT_EQ(b->endColor().var, (pf::Color4F{0, 0, 0, 1}));
  EXPECT_EQ(b->blend(), pf::BlendFunc::additive());
  EXPECT_EQ(b->gravity(), (pf::Point{0, -100}));
  EXPECT_EQ(b->angle().value, 90);
  // A spread of 360 around 90 sends sparks in all directions. With the spreads above and below,
  // their speed lies between 30 and 110 and their life between 0.5 and 1.5 seconds.
  EXPECT_EQ(b->angle().var, 360);
  EXPECT_EQ(b->life().value, 1.0f);
  EXPECT_EQ(b->life().var, 0.5f);
}

struct LaunchCase {
  const char* name;
  int alive;
  double chance;
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
  *os << c.name;
}

class FireworkLaunch : public Fireworks, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(FireworkLaunch, ComesAtTenthFramesWithAChanceByTheNumberAlive) {
  const LaunchCase& c = GetParam();
  scene->removeChild(launcher);
  pf::Ref<FirecrackerParent> idle(FirecrackerParent::create());  // off the stage: its fireworks stay put
  // The launcher goes by its number of children, so plain nodes can stand for live fireworks; they
  // do not burst, which keeps the number fixed.
  for (int i = 0; i < c.alive; ++i) idle->addChild(pf::Node::create());
  srand48(2024);
  const int checks = 4000;
  int launches = 0;
  for (int check = 0; check < checks; ++check) {
    for (int frame = 1; frame < FirecrackerParent::kCheckFrames; ++frame) idle->acting(1.0f / 60);
    ASSERT_EQ(idle->childCount(), static_cast<std::size_t>(c.alive)) << "a launch between two tenth frames";
    idle->acting(1.0f / 60);
    if (idle->childCount() > static_cast<std::size_t>(c.alive)) {
      ++launches;
      EXPECT_EQ(idle->frameCount(), 0);
      // Takes the new firework, the last child, away again so that the next check sees the same
      // number alive.
      idle->removeChild(idle->children().back());
    }
  }
  double expected = checks * c.chance;
  // Five standard deviations are allowed. For a chance of 1/2 that is 2000 launches give or take
  // 158, for 1/10 it is 400 give or take 95. A chance of 1 has no spread, and the 0.5 added below
  // then demands exactly 4000.
  double spread = 5 * std::sqrt(checks * c.chance * (1 - c.chance));
  EXPECT_NEAR(launches, expected, spread + 0.5);
}

// Up to three alive the chance is 1 / (alive + 1); from four on it stays at 1/10.
const LaunchCase kLaunches[] = {
    {"NoneAliveAlways", 0, 1.0},        {"OneAliveHalfTheTime", 1, 1.0 / 2},
    {"TwoAliveOneInThree", 2, 1.0 / 3}, {"ThreeAliveOneInFour", 3, 1.0 / 4},
    {"FourAliveOneInTen", 4, 1.0 / 10}, {"SevenAliveOneInTen", 7, 1.0 / 10},
};

INSTANTIATE_TEST_SUITE_P(Alive, FireworkLaunch, ::testing::ValuesIn(kLaunches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fireworks, TheShowLaunchesItsFirstFireworkTenFramesAfterEntering) {
  endPlay({.chapter = 1, .stage = 1, .cleared = true, .stars = 1});
  show(ShowTime::scene());
  FirecrackerParent* shown = nullptr;
  for (pf::Node* n : running<ShowTime>()->children())
    if (auto* p = dynamic_cast<FirecrackerParent*>(n)) shown = p;
  ASSERT_NE(shown, nullptr);
  // show() stepped the entering frame, so these are frames one to nine. With no firework alive the
  // launch in the tenth is certain, and no seed is needed.
  tp.step(9);
  EXPECT_EQ(shown->childCount(), 0u);
  tp.step();
  EXPECT_EQ(shown->childCount(), 1u);
  EXPECT_EQ(soundCalls("playEffect sound_firecracker_start.mp3"), 1);
}

}  // namespace
