/*
 * Checks three services that keep process-wide state and need no stage or frames: the release
 * pool, the settings and the log. Live objects are counted through constructor and destructor, so
 * a drain can be seen to destroy exactly what nobody else retained.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/base/object.h"
#include "platform/base/settings.h"

namespace {

struct Counted : pf::Object {
  static int alive;
  Counted() { ++alive; }
  ~Counted() override { --alive; }
};
int Counted::alive = 0;

TEST(ReleasePool, AutoreleasedObjectNotRetainedIsGoneAfterDrain) {
  auto* loose = new Counted;
  loose->autorelease();
  auto* kept = new Counted;
  kept->autorelease();
  // A second reference beside the one handed to the pool; drain() gives up only the pool's.
  kept->retain();
  EXPECT_EQ(Counted::alive, 2);
  pf::ReleasePool::drain();
  EXPECT_EQ(Counted::alive, 1);
  kept->release();
  EXPECT_EQ(Counted::alive, 0);
}

TEST(Settings, OverrideWinsOverDefaultAndSecretsAreMarked) {
  EXPECT_EQ(pf::settings::getInt(pf::settings::kServerTimeout), 11);
  pf::settings::set(pf::settings::kServerTimeout, "2");
  EXPECT_EQ(pf::settings::getInt(pf::settings::kServerTimeout), 2);
  // Drops the override, which would otherwise stay in force for later tests in this binary.
  pf::settings::reset();
  EXPECT_EQ(pf::settings::getInt(pf::settings::kServerTimeout), 11);
  EXPECT_TRUE(pf::settings::isSecret(pf::settings::kSecretKey));
  EXPECT_FALSE(pf::settings::isSecret(pf::settings::kServerBase));
}

TEST(Log, TextWithPercentSignsIsNotAFormat) {
  pf::setLogToStderr(false);
  pf::logText("100%s%d");
  EXPECT_TRUE(pf::logContains("100%s%d"));
}

}  // namespace
