// A game-server reply: the bytes (or the plain text they seal, see below) are the body the loopback
// server answers a batch of two commands with, so they travel the client's whole road: the transfer, the "#"
// end, Base64, DES, the JSON reading, the identity renewal and re-sends, and the per-frame delivery. Each
// command's callback must be called exactly once, with an object that carries the command's own parameters,
// and no record may be left behind.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "game_server.h"
#include "net/bramble.h"
#include "platform/base/settings.h"
#include "platform/host/fake_host.h"
#include "platform/sys/device.h"
#include "platform/sys/threads.h"
#include "platform/testing/test_platform.h"

namespace {

using nlohmann::json;

constexpr const char* kKey = "abcdefgh";
constexpr const char* kHostClass = "com.nuvoka.lib.FBConnectorBase";
constexpr const char* kStringSig = "()Ljava/lang/String;";

struct Sink : pf::Object {
  mutable std::vector<json> got;
  void onReply(json j) const { got.push_back(std::move(j)); }
};

struct World {
  pf::TestPlatform platform{[] {
    pf::TestPlatform::Options o;
    o.draw = false;
    return o;
  }()};
  std::unique_ptr<qvtest::GameServer> server;
  Bramble* client = Bramble::get();
  int runs = 0;

  World() {
    freshServer();
    pf::settings::set(pf::settings::kServerTimeout, "20");
    pf::FakeHost& host = platform.host();
    host.provide(kHostClass, "getUDID", kStringSig, [](auto&) { return pf::HostValue::text("device-1"); });
    host.provide(kHostClass, "getDeviceInfo", kStringSig, [](auto&) { return pf::HostValue::text("fuzz"); });
    pf::setDeviceLanguage("ko");
    if (!client->setup("corvane", kKey, kHostClass, 5)) std::abort();
  }
  // The server keeps an account for every renewal it hands out; a new one now and then keeps a long
  // campaign's memory flat. Connections are kept alive between runs, for a second once it stops.
  void freshServer() {
    server.reset();
    server = std::make_unique<qvtest::GameServer>(kKey, 1);
    if (!server->start()) std::abort();
    server->addAccount("u7", "1600000000");
    pf::settings::set(pf::settings::kServerBase, server->base());
  }
};

World* world;

void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "server_reply: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  world = new World;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (++world->runs % 20000 == 0) world->freshServer();
  Bramble* client = world->client;
  // A known identity each time, so a reply that renews it or clears it cannot change the next run.
  client->setAuID("u7");
  client->setCTime("1600000000");
  // The first byte says what the rest is: 'P' a plain reply text the server seals (so the fuzzer
  // reaches the JSON beneath the cipher), anything else the raw body itself.
  std::string body(reinterpret_cast<const char*>(data), size);
  if (!body.empty() && body[0] == 'P') body = world->server->seal(body.substr(1));
  world->server->queue(qvtest::Scripted().raw(body));

  Sink first, second;
  const json firstParam = json::object(), secondParam = {{"limit", 5}};
  if (!client->command({CommandParam("timestamp", firstParam, &first, commandSel(&Sink::onReply)),
                        CommandParam("getrequests", secondParam, &second, commandSel(&Sink::onReply))}))
    fault("the batch's worker did not start", "");

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (client->pendingCount() != 0) {
    if (std::chrono::steady_clock::now() > deadline) fault("no reply within a minute", "");
    world->platform.step();
    std::this_thread::yield();
  }
  world->platform.step();
  // The worker has returned before the next run starts, and the server and the host forget what
  // they saw (kept across millions of runs, their records filled the memory).
  if (!pf::waitForDetachedThreads(std::chrono::seconds(5))) fault("a worker still runs", "");
  world->server->clearRequests();
  world->platform.host().clearCalls();

  for (const auto* s : {&first, &second}) {
    const json& want = s == &first ? firstParam : secondParam;
    if (s->got.size() != 1) fault("a callback was not called exactly once", std::to_string(s->got.size()));
    const json& reply = s->got[0];
    if (!reply.is_object()) fault("a reply that is no object", reply.dump());
    if (reply.value("param", json()) != want) fault("a reply without its command's parameters", reply.dump());
  }
  return 0;
}
