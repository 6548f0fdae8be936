// Round trips of "timestamp" against the loopback game server, and the client's own CPU time per
// round trip. The server runs in a child process, so the process's CPU time is the client's:
// the worker's exchange (token, cipher, transfer, decoding) and the completion passes of the
// polling loop that stands in for the frames.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "game_server.h"
#include "net/bramble.h"
#include "platform/base/settings.h"
#include "platform/host/fake_host.h"
#include "platform/storage/user_defaults.h"
#include "platform/sys/threads.h"

namespace {

constexpr const char* kKey = "abcdefgh";

struct Counter : pf::Object {
  mutable long replies = 0;
  mutable bool ok = true;
  void onReply(nlohmann::json j) const {
    ++replies;
    ok = ok && j.value("state", "") == "ok";
  }
};

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Forks the server before any thread exists; the child serves until the parent goes away.
int startServerProcess() {
  int toParent[2], fromParent[2];
  if (pipe(toParent) != 0 || pipe(fromParent) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(toParent[0]);
    close(fromParent[1]);
    qvtest::GameServer server(kKey, 5);
    server.addAccount("u7", "1600000000");
    int port = server.start() ? server.port() : -1;
    if (write(toParent[1], &port, sizeof port) != sizeof port) _exit(1);
    char c;
    while (read(fromParent[0], &c, 1) > 0) {
    }
    server.stop();
    _exit(0);
  }
  close(toParent[1]);
  close(fromParent[0]);  // fromParent[1] stays open for the parent's life
  int port = -1;
  if (read(toParent[0], &port, sizeof port) != sizeof port) return -1;
  return port;
}

Bramble* client() {
  static pf::FakeHost host;
  static Bramble* c = [] {
    int port = startServerProcess();
    if (port <= 0) return static_cast<Bramble*>(nullptr);
    pf::UserDefaultStore::shared().useMemory();
    pf::settings::set(pf::settings::kServerBase, "http://127.0.0.1:" + std::to_string(port));
    pf::setHost(&host);
    Bramble* b = Bramble::get();
    if (!b->setup("corvane", kKey, "com.nuvoka.lib.FBConnectorBase", 5))
      return static_cast<Bramble*>(nullptr);
    b->setAuID("u7");
    b->setCTime("1600000000");
    return b;
  }();
  return c;
}

void BM_TimestampRoundTrip(benchmark::State& state) {
  Bramble* b = client();
  if (!b) {
    state.SkipWithError("no loopback server");
    return;
  }
  Counter counter;
  double cpu0 = cpuSeconds();
  for (auto _ : state) {
    long want = counter.replies + 1;
    b->command("timestamp", nullptr, &counter, commandSel(&Counter::onReply));
    while (counter.replies < want) {
      b->receivedCommand(1.0f / 60);
      if (counter.replies < want) usleep(50);
    }
  }
  double cpu = cpuSeconds() - cpu0;
  if (!counter.ok) state.SkipWithError("a reply was not ok");
  state.counters["round_trips"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["client_cpu_us"] = benchmark::Counter(
      cpu * 1e6 / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations())));
}
BENCHMARK(BM_TimestampRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
