/*
 * Gives each start-up test a loopback game server with the client pointed at it, and helpers that
 * run frames until the network has caught up. The server must be started before its address can be
 * stored. At the end, held answers are released first, so that settle() can drain the pending
 * commands before the server stops.
 */
#include "startup_fixture.h"

#include "net/bramble.h"
#include "platform/base/settings.h"
#include "platform/sys/threads.h"
#include "tests/support/fresh_launch.h"

void StartupTest::SetUp() {
  freshLaunch();  // each case is a launch of its own
  server = std::make_unique<qvtest::GameServer>(pf::settings::get(pf::settings::kSecretKey));
  ASSERT_TRUE(server->start());
  server->setTime(kServerSeconds);
  pf::settings::set(pf::settings::kServerBase, server->base());
  // Long enough for a sanitizer build on a loaded machine; tests of the time-out set their own.
  pf::settings::set(pf::settings::kServerTimeout, "30");
  for (const char* m : {"setAD", "hideAdmob"}) tp.host().provide("com.nuvoka.lib.QVActivityBase", m, "()V");
}

void StartupTest::TearDown() {
  server->release();
  settle();
  server->stop();
}

void StartupTest::goOffline() {
  // Starting and stopping a server yields a real port that has just been closed.
  qvtest::GameServer gone(pf::settings::get(pf::settings::kSecretKey));
  ASSERT_TRUE(gone.start());
  std::string base = gone.base();
  gone.stop();
  pf::settings::set(pf::settings::kServerBase, base);
}

bool StartupTest::pump(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    tp.step();
    // At 2 ms a frame, the default 15000 frames allow at least 30 seconds.
    pf::sleepMs(2);
  }
  return done();
}

bool StartupTest::settle() {
  return pump([] { return Bramble::get()->pendingCount() == 0; });
}

int StartupTest::received(const std::string& action) const {
  int n = 0;
  for (const auto& r : server->requests()) {
    if (!r.batch.is_object()) continue;
    for (const auto& [key, c] : r.batch.items())
      if (c.is_object() && c.value("a", "") == action) {
        // A batch counts once, even if it holds the action twice.
        ++n;
        break;
      }
  }
  return n;
}

std::size_t StartupTest::hostCalls(const std::string& method) const {
  return const_cast<pf::TestPlatform&>(tp).host().callsOf(method).size();
}
