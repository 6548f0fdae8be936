// The headless run: the library driven through its native entries the way a phone's host drives
// it, against the loopback game server (started here unless --server names another), up to the
// title's tap and a few seconds past it. Prints what happens, frame by frame.
//
//   qvrun [--server URL] [--data DIR] [--size WxH] [--seconds N]
//
// --data keeps the save and the server identity in DIR, so a second run is a second launch.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/renderer_entries.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "front/title.h"
#include "game_server.h"
#include "net/bramble.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/host/fake_host.h"
#include "platform/scene/labels.h"
#include "platform/scene/node.h"
#include "platform/storage/files.h"
#include "platform/sys/threads.h"

namespace {

struct Options {
  std::string server;  // empty: the embedded loopback server
  std::string data;    // empty: a fresh folder
  int width = 720, height = 1280;
  int seconds = 3;
};

bool parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--server" && v) {
      o->server = v, ++i;
    } else if (a == "--data" && v) {
      o->data = v, ++i;
    } else if (a == "--size" && v && std::sscanf(v, "%dx%d", &o->width, &o->height) == 2) {
      ++i;
    } else if (a == "--seconds" && v) {
      o->seconds = std::atoi(v), ++i;
    } else {
      std::fprintf(stderr, "usage: qvrun [--server URL] [--data DIR] [--size WxH] [--seconds N]\n");
      return false;
    }
  }
  return o->width > 0 && o->height > 0 && o->seconds >= 0;
}

// The phone's Java side as far as the start needs it: the activity records its calls, the social
// class gives a device id.
void provideHost(pf::FakeHost& host) {
  const char* activity = "com.nuvoka.lib.QVActivityBase";
  const char* social = "com.nuvoka.lib.FBConnectorBase";
  for (const char* m : {"setAD", "hideAdmob", "showReview", "showMoreApps"}) host.provide(activity, m, "()V");
  host.provide(social, "getUDID", "()Ljava/lang/String;",
               [](auto&) { return pf::HostValue::text("qvrun-udid"); });
  host.provide(social, "getDeviceInfo", "()Ljava/lang/String;",
               [](auto&) { return pf::HostValue::text("qvrun|headless"); });
  pf::setHost(&host);
}

std::string layerName() {
  pf::Scene* s = pf::Director::shared()->runningScene();
  if (!s || s->children().empty()) return "none";
  pf::Node* layer = s->children().front();
  const char* n = typeid(*layer).name();
  while (*n >= '0' && *n <= '9') ++n;  // the mangled length prefix
  return n;
}

Title* runningTitle() {
  pf::Scene* s = pf::Director::shared()->runningScene();
  return s && !s->children().empty() ? dynamic_cast<Title*>(s->children().front()) : nullptr;
}

class Run {
 public:
  Run(qvtest::GameServer* server, pf::FakeHost* host) : server_(server), host_(host) {}

  unsigned long long frame() const {
    return static_cast<unsigned long long>(pf::Director::shared()->frame());
  }

  // One frame through the renderer entry, then what changed.
  void step() {
    Java_com_nuvoka_lib_QVRenderer_nativeRender(nullptr, nullptr);
    report();
  }

  void report() {
    if (server_) {
      auto seen = server_->requests();
      for (; served_ < seen.size(); ++served_) {
        const auto& batch = seen[served_].batch;
        std::string what;
        if (batch.is_object())
          for (auto& [key, c] : batch.items())
            if (c.is_object() && c.contains("a"))
              what += " " + c["a"].dump() + " " + c.value("p", nlohmann::json()).dump();
        std::printf("frame %4llu: server received%s\n", frame(), what.c_str());
      }
    }
    pf::Scene* scene = pf::Director::shared()->runningScene();
    if (scene != scene_) {
      std::printf("frame %4llu: scene %s on stage\n", frame(), layerName().c_str());
      scene_ = scene;
      titleTappable_ = false;
    }
    if (Title* t = runningTitle(); t && t->isWaitingForTap() && !titleTappable_) {
      titleTappable_ = true;
      std::printf("frame %4llu: title shows \"%s\" and takes a tap\n", frame(),
                  t->touchLabel()->string().c_str());
    }
    auto calls = host_->calls();
    for (; hostCalls_ < calls.size(); ++hostCalls_)
      if (calls[hostCalls_].cls == "com.nuvoka.lib.QVActivityBase" &&
          calls[hostCalls_].method != "getActivity")
        std::printf("frame %4llu: host asked to %s\n", frame(), calls[hostCalls_].method.c_str());
  }

  bool titleTappable() const { return titleTappable_; }

 private:
  qvtest::GameServer* server_;
  pf::FakeHost* host_;
  pf::Scene* scene_ = nullptr;  // compared only, never used
  bool titleTappable_ = false;
  std::size_t served_ = 0, hostCalls_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, &opt)) return 2;
  pf::setLogToStderr(true);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // in step with the log lines on stderr

  std::string data = opt.data;
  if (data.empty()) {
    char tmpl[] = "/tmp/qvrun-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    data = tmpl;
  }
  std::filesystem::create_directories(data);
  pf::Files::shared().setWritablePath(data);

  std::unique_ptr<qvtest::GameServer> server;
  if (opt.server.empty()) {
    server = std::make_unique<qvtest::GameServer>(pf::settings::get(pf::settings::kSecretKey));
    if (!server->start()) {
      std::fprintf(stderr, "qvrun: the loopback game server did not start\n");
      return 1;
    }
    opt.server = server->base();
    std::printf("loopback game server at %s\n", opt.server.c_str());
  }
  pf::settings::set(pf::settings::kServerBase, opt.server);
  pf::settings::set(pf::settings::kServerTimeout, "5");
  std::printf("save folder %s; a %d x %d pixel screen\n", data.c_str(), opt.width, opt.height);

  pf::FakeHost host;
  provideHost(host);
  Run run(server.get(), &host);

  Java_com_nuvoka_lib_QVRenderer_nativeInit(nullptr, nullptr, opt.width, opt.height);
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  std::printf("launched: screen scale %.4f, letterbox offset (%.2f, %.2f)\n", double(hub->screenScale),
              double(hub->letterboxOffset.width), double(hub->letterboxOffset.height));
  run.report();

  // Frames until the title takes a tap; the server's answers arrive between frames, so give the
  // transfers a moment each frame (bounded: the client's own time-out ends a silent server).
  auto settled = [&] { return run.titleTappable() && Bramble::get()->pendingCount() == 0; };
  for (int i = 0; i < 60 * 20 && !settled(); ++i) {
    run.step();
    pf::sleepMs(5);
  }
  if (!run.titleTappable()) {
    std::printf("the title never became tappable\n");
    return 1;
  }
  RaziDodeData* state = RaziDodeData::sharedInstance();
  std::printf("state: rubies %d, gold %d, brushes %d, server time %lld, first launch %s\n",
              hub->getIntegerForKey(kDSH_Key_savedStar), hub->getIntegerForKey(kDSH_Key_savedGold),
              state->brushCount, static_cast<long long>(state->serverTime),
              state->isNotFirstExecute ? "no" : "yes");

  std::printf("frame %4llu: tap at the screen's centre\n", run.frame());
  float cx = opt.width / 2.0f, cy = opt.height / 2.0f;
  Java_com_nuvoka_lib_QVRenderer_nativeTouchesBegin(nullptr, nullptr, 0, cx, cy);
  Java_com_nuvoka_lib_QVRenderer_nativeTouchesEnd(nullptr, nullptr, 0, cx, cy);
  run.report();
  for (int i = 0; i < opt.seconds * 60; ++i) {
    run.step();
    if (i % 10 == 0) pf::sleepMs(1);
  }
  std::printf("frame %4llu: done\n", run.frame());
  if (server) server->stop();
  return 0;
}
