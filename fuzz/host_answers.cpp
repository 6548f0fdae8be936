// The host's answers: a byte string becomes a sequence of dialogs, purchases and URL requests
// opened by three owners, answers to them through the entries' own road (posted to the
// rendering thread, texts arriving as UTF-16), answers nobody asked for, and owners leaving.
// A model of the open requests says who must hear each answer; any difference aborts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/alert_engine.h"
#include "app/in_app_delegator.h"
#include "app/jni_tasker.h"
#include "app/url_delegator.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/host/jni_host.h"
#include "platform/testing/test_platform.h"
#include "tests/support/answer_recorder.h"

extern "C" void Java_com_nuvoka_lib_QVActivityBase_alertAction(JNIEnv*, jobject, jint tag, jint button);

namespace {

constexpr const char* kActivity = "com.nuvoka.lib.QVActivityBase";
constexpr int kOwners = 3;

void fault(const char* what, int detail) {
  std::fprintf(stderr, "host_answers: %s (%d)\n", what, detail);
  std::abort();
}

struct World {
  pf::TestPlatform platform{[] {
    pf::TestPlatform::Options o;
    o.draw = false;
    return o;
  }()};
  pf::HostValue price;

  World() {
    pf::FakeHost& host = platform.host();
    host.provide(kActivity, "buyItem", "(Ljava/lang/String;I)V");
    host.provide(kActivity, "getPrice", "(Ljava/lang/String;)Ljava/lang/String;",
                 [this](const std::vector<pf::HostValue>&) { return price; });
    host.provide(kActivity, "getDataFromURL", "(Ljava/lang/String;I)V");
    host.provide(kActivity, "addWebView", "(Ljava/lang/String;IIIII)V");
    host.provide(kActivity, "addSingleDialog", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
    host.provide(kActivity, "addDoubleDialog",
                 "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
  }
};

World* world;

// What the model expects each owner to have heard.
struct Heard {
  size_t alerts = 0, purchases = 0, urls = 0;
};

std::u16string utf16(FuzzedDataProvider& in) {
  size_t n = in.ConsumeIntegralInRange<size_t>(0, 24);
  std::u16string s;
  for (size_t i = 0; i < n && in.remaining_bytes() > 0; ++i) s.push_back(in.ConsumeIntegral<char16_t>());
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  world = new World;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  world->platform.host().clearCalls();
  JNITasker* tasker = JNITasker::getInstance();
  AlertEngine* alerts = AlertEngine::sharedInstance();
  InAppDelegator* shop = InAppDelegator::sharedInstance();
  URLDelegator* urls = URLDelegator::sharedInstance();

  AnswerRecorder owners[kOwners];
  bool present[kOwners] = {true, true, true};
  Heard expected[kOwners];
  struct Dialog {
    int tag;
    int owner;  // -1 once withdrawn
  };
  std::deque<Dialog> dialogs;           // opening order
  std::map<int, int> purchases, pages;  // key -> owner
  const size_t dialogsBefore = alerts->openDialogs();

  auto check = [&](int step) {
    for (int o = 0; o < kOwners; ++o) {
      if (owners[o].alerts.size() != expected[o].alerts)
        fault("a dialog answer reached the wrong owner", step);
      if (owners[o].purchases.size() != expected[o].purchases)
        fault("a purchase reached the wrong owner", step);
      if (owners[o].urls.size() != expected[o].urls) fault("a URL answer reached the wrong owner", step);
    }
    if (alerts->openDialogs() != dialogsBefore + dialogs.size()) fault("open dialogs differ", step);
    if (shop->pending() != purchases.size()) fault("pending purchases differ", step);
    if (urls->pending() != pages.size()) fault("pending URL answers differ", step);
  };
  auto anyKey = [&](const std::map<int, int>& open, int last) {
    if (!open.empty() && in.ConsumeBool()) {
      auto it = open.begin();
      std::advance(it, in.ConsumeIntegralInRange<size_t>(0, open.size() - 1));
      return it->first;
    }
    return in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(-2, last + 2) : in.ConsumeIntegral<int>();
  };

  for (int step = 0; in.remaining_bytes() > 0 && step < 64; ++step) {
    int o = in.ConsumeIntegralInRange<int>(0, kOwners - 1);
    AnswerRecorder* owner = present[o] ? &owners[o] : nullptr;
    switch (in.ConsumeIntegralInRange<int>(0, 9)) {
      case 0: {  // a dialog
        int tag = in.ConsumeIntegralInRange<int>(0, 3);
        std::string title = in.ConsumeRandomLengthString(16), text = in.ConsumeRandomLengthString(16);
        bool shown = in.ConsumeBool() ? alerts->addSingleAlert(title, text, "OK", tag, owner,
                                                               pf::sel(&AnswerRecorder::alertAction))
                                      : alerts->addDoubleAlert(title, text, "Yes", "No", tag, owner,
                                                               pf::sel(&AnswerRecorder::alertAction));
        if (!shown) fault("a dialog the host has was refused", step);
        dialogs.push_back({tag, owner ? o : -1});
        break;
      }
      case 1: {  // the host answers a dialog
        int tag = in.ConsumeIntegralInRange<int>(-1, 4), button = in.ConsumeIntegral<int>();
        Java_com_nuvoka_lib_QVActivityBase_alertAction(nullptr, nullptr, tag, button);
        world->platform.step();
        for (auto it = dialogs.begin(); it != dialogs.end(); ++it)
          if (it->tag == tag) {
            if (it->owner >= 0) ++expected[it->owner].alerts;
            dialogs.erase(it);
            break;
          }
        break;
      }
      case 2: {  // a purchase
        if (!owner) break;
        int key = tasker->callJava_buyItem(in.ConsumeRandomLengthString(16), owner,
                                           pf::sel(&AnswerRecorder::bought));
        if (key <= 0 || purchases.count(key)) fault("a purchase got no fresh key", key);
        purchases[key] = o;
        break;
      }
      case 3:  // a URL or a web view
      case 4: {
        if (!owner) break;
        std::string url = in.ConsumeRandomLengthString(24);
        int key = in.ConsumeBool()
                      ? tasker->callJava_getDataFromURL(url, owner, pf::sel(&AnswerRecorder::urlData))
                      : tasker->callJava_addWebView(url, in.ConsumeIntegral<int16_t>(),
                                                    in.ConsumeIntegral<int16_t>(), 100, 100, owner,
                                                    pf::sel(&AnswerRecorder::urlData));
        if (key <= 0 || pages.count(key)) fault("a URL request got no fresh key", key);
        pages[key] = o;
        break;
      }
      case 5: {  // the host's purchase answer, as sendInAppData posts it
        int key = anyKey(purchases, shop->lastKey()), value = in.ConsumeIntegral<int>();
        std::string text = pf::utf16ToUtf8(utf16(in));
        pf::Director::shared()->post(
            [=] { InAppDelegator::sharedInstance()->sendInAppData(text, value, key); });
        world->platform.step();
        if (auto it = purchases.find(key); it != purchases.end()) {
          ++expected[it->second].purchases;
          if (owners[it->second].purchases.back().first != text)
            fault("a purchase answer's text changed", key);
          purchases.erase(it);
        }
        break;
      }
      case 6: {  // sendDataFromURL or sendWebViewData
        int key = anyKey(pages, urls->lastKey());
        std::string text = pf::utf16ToUtf8(utf16(in));
        pf::Director::shared()->post([=] { URLDelegator::sharedInstance()->sendData(text, key); });
        world->platform.step();
        if (auto it = pages.find(key); it != pages.end()) {
          ++expected[it->second].urls;
          if (owners[it->second].urls.back() != text) fault("a URL answer's text changed", key);
          pages.erase(it);
        }
        break;
      }
      case 7: {  // an owner leaves
        if (!present[o]) break;
        alerts->removeTarget(&owners[o]);
        shop->removeTarget(&owners[o]);
        urls->removeTarget(&owners[o]);
        present[o] = false;
        for (Dialog& d : dialogs)
          if (d.owner == o) d.owner = -1;
        std::erase_if(purchases, [o](const auto& e) { return e.second == o; });
        std::erase_if(pages, [o](const auto& e) { return e.second == o; });
        break;
      }
      case 8: {  // a price text
        int kind = in.ConsumeIntegralInRange<int>(0, 2);
        std::string text = in.ConsumeRandomLengthString(8);
        world->price = kind == 0   ? pf::HostValue()
                       : kind == 1 ? pf::HostValue::text(text)
                                   : pf::HostValue::integer(7);
        std::string got = tasker->callJava_getPrice("ruby10");
        std::string want = kind == 1 && !text.empty() ? text : "0";
        if (got != want) fault("a price text was not taken as it came", kind);
        break;
      }
      case 9:  // frames pass
        world->platform.step(in.ConsumeIntegralInRange<int>(1, 3));
        break;
    }
    check(step);
  }

  // The owners leave; their dialogs are still answered once, so nothing reaches a later run.
  for (AnswerRecorder& owner : owners) {
    alerts->removeTarget(&owner);
    shop->removeTarget(&owner);
    urls->removeTarget(&owner);
  }
  for (const Dialog& d : dialogs) alerts->doAction(d.tag, 0);
  if (alerts->openDialogs() != dialogsBefore || shop->pending() != 0 || urls->pending() != 0)
    fault("requests left behind", 0);
  pf::clearLogRecords();
  return 0;
}
