// The host's answers: a byte string becomes a sequence of dialogs, purchases, URL requests and
// social-network requests opened by three owners, answers to them through the entries' own road
// (posted to the rendering thread, texts arriving as UTF-16), streamed lists piece by piece,
// answers nobody asked for, and owners leaving. A model of the open requests says who must hear
// each answer and what a social answer must look like; any difference aborts.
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
#include "social/fb_connector.h"
#include "social/fb_delegator.h"
#include "social/social_text.h"
#include "tests/support/answer_recorder.h"

// Runs up to 64 small operations per input against the process-wide alert, purchase, URL and
// social singletons, with plain containers beside them as the expected state. A dialog's tag, or
// the key of another request, ties an answer back to the owner that opened it. Operations that
// post an answer step the platform first and update the model afterwards; then the answers heard
// and the requests still open are compared by count. The singletons live on between inputs while
// the owners are locals of one run, so a run ends by withdrawing its owners and answering its
// leftover dialogs.
extern "C" void Java_com_nuvoka_lib_QVActivityBase_alertAction(JNIEnv*, jobject, jint tag, jint button);

namespace {

constexpr const char* kActivity = "com.nuvoka.lib.QVActivityBase";
constexpr int kOwners = 3;

// Aborting is what makes the fuzzer keep the input as a crash. The detail is whatever number helps
// the caller's message: a step, a key, a price kind or the packed leftovers.
void fault(const char* what, int detail) {
  std::fprintf(stderr, "host_answers: %s (%d)\n", what, detail);
  std::abort();
}

struct World {
  // The options are filled in by a lambda called on the spot, because the platform takes them
  // while this member is being initialised. Nothing here looks at pixels, so drawing is off.
  pf::TestPlatform platform{[] {
    pf::TestPlatform::Options o;
    o.draw = false;
    return o;
  }()};
  // What the host returns for the next price query. The getPrice handler reads it through the
  // captured this, so a World must stay at one address while its host can be called.
  pf::HostValue price;

  // Only getPrice is given a handler, since its result is needed at once. The other methods are
  // merely present: their answers come later, as separate operations of the input. Both dialog
  // methods must be provided, because a refused dialog counts as a fault.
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

// An owner: the host bridge's answers, and the social network's.
class Owner : public AnswerRecorder {
 public:
  void social(nlohmann::json answer) { socials.push_back(std::move(answer)); }
  std::vector<nlohmann::json> socials;
};

// What the model expects each owner to have heard.
struct Heard {
  // Running totals for one run, compared with the sizes of the owner's recorded lists, so an
  // answer delivered twice shows up as well as one that is lost.
  size_t alerts = 0, purchases = 0, urls = 0, socials = 0;
};

// A social answer: often a well-formed one with fuzzed members, else any text.
std::string socialText(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.ConsumeRandomLengthString(64);
  nlohmann::json a = nlohmann::json::object();
  // Error is zero half the time it is present, so that successes are common; a random integer
  // would hardly ever be zero.
  if (in.ConsumeBool()) a["error"] = in.ConsumeBool() ? 0 : in.ConsumeIntegral<int>();
  if (in.ConsumeBool()) a["id"] = in.ConsumeRandomLengthString(12);
  // The nested braces are pairs of a string and a value, which the JSON library turns into an
  // object rather than an array. The fixed id keeps part of the answers from depending on random
  // text.
  if (in.ConsumeBool())
    a["user"] = {{"id", in.ConsumeBool() ? std::string("1000") : in.ConsumeRandomLengthString(12)},
                 {"name", in.ConsumeRandomLengthString(24)}};
  // The random strings may hold invalid UTF-8, on which dump throws by default; the replace
  // handler substitutes those bytes instead.
  return a.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::u16string utf16(FuzzedDataProvider& in) {
  size_t n = in.ConsumeIntegralInRange<size_t>(0, 24);
  std::u16string s;
  // Any 16-bit unit may come up, including zero and unpaired surrogates. The loop also stops when
  // the input runs out, as the provider would then only hand back zeros.
  for (size_t i = 0; i < n && in.remaining_bytes() > 0; ++i) s.push_back(in.ConsumeIntegral<char16_t>());
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Allocated once for the process and not freed, so the same platform and host serve the inputs
  // that follow.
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

  FBDelegator* social = FBDelegator::getInstance();
  Owner owners[kOwners];
  bool present[kOwners] = {true, true, true};
  Heard expected[kOwners];
  struct Dialog {
    int tag;
    // A withdrawn dialog stays in the list, because it still counts as open and still takes one
    // answer.
    int owner;  // -1 once withdrawn
  };
  // Order matters because tags repeat: an answer goes to the oldest open dialog with its tag.
  std::deque<Dialog> dialogs;           // opening order
  std::map<int, int> purchases, pages;  // key -> owner
  struct SocialRequest {
    int owner;
    std::string friendId;  // empty: not a request to a friend
    bool started = false;  // a list whose "start" came
  };
  std::map<int, SocialRequest> socials;
  // Dialogs are counted relative to this baseline, whereas pending purchases, URL and social
  // requests are expected to start from zero.
  const size_t dialogsBefore = alerts->openDialogs();

  // Goes over all owners, not just the one an operation touched, so an answer given to the wrong
  // owner is caught in the same step.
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
    for (int o = 0; o < kOwners; ++o)
      if (owners[o].socials.size() != expected[o].socials)
        fault("a social answer reached the wrong owner", step);
    if (social->pending() != socials.size()) fault("pending social answers differ", step);
  };
  // What an owner was just handed by a single or login answer.
  auto checkAnswer = [&](const nlohmann::json& a, const SocialRequest& r, bool login, int step) {
    // The tests rely on their order: reading a missing key of a const JSON object is undefined, so
    // contains has to come before the lookup.
    if (!a.is_object() || !a.contains("error") || !a["error"].is_number_integer())
      fault("a social answer without an integer error", step);
    if (!login && !r.friendId.empty() && a.value("id", std::string()) != r.friendId)
      fault("a request answer that does not name its friend", step);
    // A successful login is also checked for its side effect: the connector must now hold the same
    // user id as the answer.
    if (login && FBDelegator::succeeded(a)) {
      std::string id = a["user"].value("id", std::string());
      if (!social::isValidId(id) || FBConnector::get()->userID() != id)
        fault("a login took no valid id", step);
    }
  };
  // Picks a key to answer: an open one half the time if there is one, else one near the issued
  // range or any integer. With last at 5 the near range is -2 to 7, which takes in zero, negative,
  // already answered and not yet issued keys. It may still hit an open key by chance, so callers
  // look the result up again.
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
    // Null once the owner has left. A dialog may be opened without an owner, but the other
    // requests are skipped then.
    AnswerRecorder* owner = present[o] ? &owners[o] : nullptr;
    switch (in.ConsumeIntegralInRange<int>(0, 12)) {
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
        // The range is one wider on both sides than the tags dialogs are opened with, so -1 and 4
        // match nothing and must change nothing.
        int tag = in.ConsumeIntegralInRange<int>(-1, 4), button = in.ConsumeIntegral<int>();
        Java_com_nuvoka_lib_QVActivityBase_alertAction(nullptr, nullptr, tag, button);
        // The answer is only posted by the entry; this frame runs it. Without the step the model
        // would be ahead of the owners.
        world->platform.step();
        for (auto it = dialogs.begin(); it != dialogs.end(); ++it)
          if (it->tag == tag) {
            // Say tag 2 was opened by owner 0 and then by owner 1: the first answer goes to owner
            // 0, the second to owner 1. A withdrawn dialog is used up with no one hearing it.
            if (it->owner >= 0) ++expected[it->owner].alerts;
            dialogs.erase(it);
            // The erase invalidates the iterator, and one answer closes just one dialog, so the
            // loop ends here.
            break;
          }
        break;
      }
      case 2: {  // a purchase
        if (!owner) break;
        int key = tasker->callJava_buyItem(in.ConsumeRandomLengthString(16), owner,
                                           pf::sel(&AnswerRecorder::bought));
        // Fresh means positive and not the key of a purchase still open.
        if (key <= 0 || purchases.count(key)) fault("a purchase got no fresh key", key);
        purchases[key] = o;
        break;
      }
      case 3:  // a URL or a web view
      case 4: {
        if (!owner) break;
        std::string url = in.ConsumeRandomLengthString(24);
        // Page data and web views draw their keys from one sequence and are answered the same way,
        // so a single map holds both. The position may be negative.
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
        // The text is converted before posting, so the later comparison is about delivery, not
        // about how broken UTF-16 is converted.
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
        // Dialogs stay open without an owner, while purchases, URL requests and social requests
        // vanish with theirs; the model below follows that difference. An owner that has left does
        // not return within the run.
        alerts->removeTarget(&owners[o]);
        shop->removeTarget(&owners[o]);
        urls->removeTarget(&owners[o]);
        present[o] = false;
        for (Dialog& d : dialogs)
          if (d.owner == o) d.owner = -1;
        std::erase_if(purchases, [o](const auto& e) { return e.second == o; });
        std::erase_if(pages, [o](const auto& e) { return e.second == o; });
        social->removeTarget(&owners[o]);
        std::erase_if(socials, [o](const auto& e) { return e.second.owner == o; });
        break;
      }
      case 8: {  // a price text
        int kind = in.ConsumeIntegralInRange<int>(0, 2);
        std::string text = in.ConsumeRandomLengthString(8);
        world->price = kind == 0   ? pf::HostValue()
                       : kind == 1 ? pf::HostValue::text(text)
                                   : pf::HostValue::integer(7);
        std::string got = tasker->callJava_getPrice("ruby10");
        // Only a non-empty text is passed through; a null, an empty text or an integer such as 7
        // must all come back as "0".
        std::string want = kind == 1 && !text.empty() ? text : "0";
        if (got != want) fault("a price text was not taken as it came", kind);
        break;
      }
      case 9:  // frames pass
        // No answer is posted here, so the model stays as it is and anything an owner hears during
        // these frames is a fault.
        world->platform.step(in.ConsumeIntegralInRange<int>(1, 3));
        break;
      case 10: {  // a social request: a plain one, or one to a friend
        if (!owner) break;
        std::string friendId = in.ConsumeBool() ? in.ConsumeRandomLengthString(8) : std::string();
        int key = social->addDeleSel(owner, fbSel(&Owner::social), friendId);
        if (key <= 0 || socials.count(key)) fault("a social request got no fresh key", key);
        socials[key] = {o, friendId};
        break;
      }
      case 11: {  // the host's single or login answer, as its entries post them
        auto it = socials.empty() || in.ConsumeBool() ? socials.end() : socials.begin();
        if (it != socials.end()) std::advance(it, in.ConsumeIntegralInRange<size_t>(0, socials.size() - 1));
        int key = it != socials.end() ? it->first : in.ConsumeIntegralInRange<int>(-2, social->lastKey() + 2);
        // Chosen without regard to what the request was for, so a login answer can also arrive for
        // a request to a friend, and it closes that request too.
        bool login = in.ConsumeBool();
        // The round trip through UTF-16 gives the text the form it has when it comes from the
        // host, with any invalid bytes already altered.
        std::string text = pf::utf16ToUtf8(pf::utf8ToUtf16(socialText(in)));
        if (login)
          FBDelegator::postLoginInfo(text, key);
        else
          FBDelegator::postSingleData(text, key);
        world->platform.step();
        if (auto r = socials.find(key); r != socials.end()) {
          ++expected[r->second.owner].socials;
          // Guards the read of the last answer, as the list may be empty if nothing was delivered.
          // The mismatch itself is reported by the check after the step.
          if (owners[r->second.owner].socials.size() == expected[r->second.owner].socials)
            checkAnswer(owners[r->second.owner].socials.back(), r->second, login, step);
          socials.erase(r);
        }
        break;
      }
      case 12: {  // a streamed list: "start", pieces, "end"
        auto it = socials.empty() || in.ConsumeBool() ? socials.end() : socials.begin();
        if (it != socials.end()) std::advance(it, in.ConsumeIntegralInRange<size_t>(0, socials.size() - 1));
        int key = it != socials.end() ? it->first : in.ConsumeIntegralInRange<int>(-2, social->lastKey() + 2);
        // 0 is the start, 1 the end, and 2 or 3 a piece, so half of these operations carry
        // content.
        int part = in.ConsumeIntegralInRange<int>(0, 3);
        std::string text = part == 0 ? "start" : part == 1 ? "end" : socialText(in);
        FBDelegator::postArrayData(text, key);
        world->platform.step();
        if (auto r = socials.find(key); r != socials.end()) {
          if (part == 0) r->second.started = true;
          // Only the end delivers to the owner and closes the request, whether or not a start came
          // before it. Starts and pieces must leave the owner's count unchanged.
          if (part == 1) {
            Owner& heard = owners[r->second.owner];
            ++expected[r->second.owner].socials;
            if (heard.socials.size() == expected[r->second.owner].socials) {
              const nlohmann::json& list = heard.socials.back();
              if (!list.is_array() || list.size() > 500)
                fault("a list that is no array of at most 500", step);
              for (const nlohmann::json& piece : list)
                if (!piece.is_object()) fault("a list piece that is no object", step);
            }
            socials.erase(r);
          }
        }
        break;
      }
    }
    check(step);
  }

  // The owners leave; their dialogs are still answered once, so nothing reaches a later run.
  for (Owner& owner : owners) {
    // The owners are locals, so the singletons must let go of them before this function returns.
    // Owners that left earlier are simply removed again.
    alerts->removeTarget(&owner);
    shop->removeTarget(&owner);
    urls->removeTarget(&owner);
    social->removeTarget(&owner);
  }
  // Called directly, without posting, and once per dialog, so several dialogs sharing a tag are
  // all closed.
  for (const Dialog& d : dialogs) alerts->doAction(d.tag, 0);
  // The detail packs the leftovers into decimal places: one dialog and two URL requests give
  // 10200. Counts of ten or more run into the next place.
  if (alerts->openDialogs() != dialogsBefore || shop->pending() != 0 || urls->pending() != 0 ||
      social->pending() != 0 || social->bufferedLists() != 0)
    fault("requests left behind: dialogs, purchases, URLs, social, social lists",
          static_cast<int>(10000 * (alerts->openDialogs() - dialogsBefore) + 1000 * shop->pending() +
                           100 * urls->pending() + 10 * social->pending() + social->bufferedLists()));
  pf::clearLogRecords();
  return 0;
}
