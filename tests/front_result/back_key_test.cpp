// Tests front/show_time.h and front/ending_scene.h: the back key asks whether to exit the game.
#include <ostream>
#include <string>

#include "app/alert_engine.h"
#include "front/ending_scene.h"
#include "front/show_time.h"
#include "front_fixture.h"
#include "platform/host/host_runtime.h"

namespace {

struct BackKeyCase {
  const char* name;
  // A factory rather than a scene, so the scene is built inside the test, after endPlay has set up
  // the play it shows.
  pf::Scene* (*scene)();
};

void PrintTo(const BackKeyCase& c, std::ostream* os) {
  *os << c.name;
}

class BackKey : public FrontTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKey, AsksToExitAndOnlyOkEndsTheDirector) {
  // Provided before the key is pressed. The signature takes four strings and an int and returns
  // nothing; the strings are the title, the question and the two button texts checked below.
  tp.host().provide(kActivity, "addDoubleDialog",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
  endPlay({.chapter = 1, .stage = 5, .cleared = true, .stars = 1});
  show(GetParam().scene());
  ASSERT_TRUE(settle());  // the result's report, while frames still run
  tp.backKey();
  auto shown = tp.host().callsOf("addDoubleDialog");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].args[0], pf::HostValue::text("Exit"));
  EXPECT_EQ(shown[0].args[1], pf::HostValue::text("Do you want to exit the game?"));
  EXPECT_EQ(shown[0].args[2], pf::HostValue::text("Ok"));
  EXPECT_EQ(shown[0].args[3], pf::HostValue::text("Cancel"));
  // The second argument picks the button in the order shown: 0 is Ok, 1 is Cancel. Cancelling must
  // leave the director running, so that a later press can still lead to Ok.
  AlertEngine::sharedInstance()->doAction(1, 1);  // Cancel
  EXPECT_FALSE(tp.director().hasEnded());
  tp.backKey();
  AlertEngine::sharedInstance()->doAction(1, 0);  // Ok
  EXPECT_TRUE(tp.director().hasEnded());
}

const BackKeyCase kScenes[] = {
    {"ClearShow", &ShowTime::scene},
    {"ResultScreen", &EndingScene::scene},
};

INSTANTIATE_TEST_SUITE_P(Scenes, BackKey, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
