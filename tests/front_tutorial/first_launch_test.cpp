// front/title.h: a first launch's tap through both tutorials to where they lead.
#include <string>

#include "data/razi_dode_data.h"
#include "front/loading.h"
#include "front/title.h"
#include "front/tutorial.h"
#include "front/tutorial2.h"
#include "stages/chapter_setting.h"
#include "tutorial_fixture.h"

namespace {

using FirstLaunch = TutorialTest;

// Follows the running scene from the title to chapter select by taps and steps alone. Each scene
// change takes effect on the next step, so the new scene is looked up after one.
TEST_F(FirstLaunch, TheTitleLeadsThroughBothTutorialsAndTheLoadingSceneToChapterSelect) {
  tp.director().runWithScene(Title::scene());
  tp.step();
  Title* title = running<Title>();
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(pump([&] { return title->isWaitingForTap(); }));
  // The route through the tutorials belongs to a first launch, so the stored flag must still be
  // unset.
  ASSERT_FALSE(RaziDodeData::sharedInstance()->isNotFirstExecute);

  tp.tap({160, 240});
  EXPECT_EQ(tp.host().callsOf("setAD").size(), 1u);
  tp.step();
  Tutorial* tutorial = running<Tutorial>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->step(), 1);
  advanceTo(tutorial, 18);
  tp.tap(kTutorialOk);
  tp.step();

  Tutorial2* tour = running<Tutorial2>();
  ASSERT_NE(tour, nullptr);
  EXPECT_EQ(tour->step(), 2);
  // Thirteen presses, one for each of the steps 2 to 14; the last leaves the tour for the loading
  // scene.
  for (int page = 2; page <= 14; ++page) {
    ASSERT_EQ(tour->step(), page);
    tp.tap(kTourOk);
    tp.step();
  }
  Loading* loading = running<Loading>();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(RaziDodeData::sharedInstance()->nextScene, kSceneCode_chapterSelect);

  // The loading scene builds chapter select.
  tp.stepSeconds(Loading::kWaitSeconds);
  EXPECT_NE(running<ChapterSetting>(), nullptr);
}

}  // namespace
