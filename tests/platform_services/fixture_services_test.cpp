/*
 * Builds two test platforms one after the other and checks that host methods, textures, stored
 * values and sound state of the first do not reach the second. The code under test finds these
 * services through global accessors, so a fixture has to install them when built and clear them
 * when destroyed.
 */
#include <gtest/gtest.h>

#include "platform/host/host_runtime.h"
#include "platform/scene/texture.h"
#include "platform/storage/user_defaults.h"
#include "platform/testing/test_platform.h"

namespace {

constexpr const char* kActivity = "com.nuvoka.lib.QVActivityBase";

TEST(TestPlatformServices, EachFixtureStartsFromFreshServicesAndLeavesNoneBehind) {
  {
    pf::TestPlatform tp;
    tp.host().provide(kActivity, "setAD", "()V");
    EXPECT_TRUE(pf::host().has(kActivity, "setAD", "()V"));
    tp.assets().add("title_back.png", 640, 960);
    EXPECT_NE(pf::TextureCache::shared().add("title_back.png"), nullptr);
    pf::UserDefaultStore::shared().setString("FBuserID", "1001");
    tp.sound().playMusic("sound_background.mp3");
  }
  // The first platform ended with the block above, so these lookups run with no fixture alive.
  EXPECT_FALSE(pf::host().has(kActivity, "setAD", "()V"));
  EXPECT_EQ(pf::TextureCache::shared().count(), 0u);

  pf::TestPlatform::Options strict;
  strict.strictAssets = true;
  pf::TestPlatform tp(strict);
  EXPECT_EQ(&pf::assets(), &tp.assets());
  EXPECT_EQ(pf::TextureCache::shared().add("title_back.png"), nullptr);  // not registered here
  EXPECT_EQ(pf::UserDefaultStore::shared().getString("FBuserID"), "");
  EXPECT_TRUE(pf::UserDefaultStore::shared().filePath().empty());
  EXPECT_TRUE(tp.sound().state().music.empty());
  EXPECT_TRUE(tp.sound().state().calls.empty());
}

}  // namespace
