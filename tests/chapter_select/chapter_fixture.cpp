/*
 * Brings the process-wide singletons, the loopback server and the host into one known state before
 * a case, then lets the case play both the player and the social network. Set-up starts the server
 * before the client, resets the save and the shared state, and ends with an empty scene that
 * chapter select can replace. The social answers depend on the host's call log: the callback key
 * is read from the latest call of a method and handed back through FBDelegator, so the scene must
 * have made that call first.
 */
#include "chapter_fixture.h"

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/razi_dode_data.h"
#include "data/save_data.h"
#include "data/selected_map_data.h"
#include "front/loading.h"
#include "net/bramble.h"
#include "platform/base/settings.h"
#include "platform/scene/menu.h"
#include "social/fb_connector.h"
#include "social/fb_delegator.h"
#include "stages/chapter_setting.h"
#include "tests/support/social_host.h"
#include "ui/nv_table_view.h"

using nlohmann::json;

namespace {

pf::TestPlatform::Options options() {
  pf::TestPlatform::Options o;
  o.draw = false;
  return o;
}

// The dialogs a case left open keep their places in the process-wide engine: answered here, so
// none absorbs the next case's answer.
void answerOpenDialogs() {
  AlertEngine* alerts = AlertEngine::sharedInstance();
  // Answering can leave or bring up further dialogs, hence the repeated rounds. The limit of 50
  // ends the loop even when a dialog reacts to none of the tags 0 to 4.
  for (int round = 0; round < 50 && alerts->openDialogs() > 0; ++round)
    for (int tag = 0; tag <= 4; ++tag) alerts->doAction(tag, 1);
}

}  // namespace

ChapterTest::ChapterTest() : ServerSceneTest(options()) {}

void ChapterTest::SetUp() {
  ASSERT_TRUE(startServer());
  server->setTime(kServerNow);
  // Nobody listens there: a profile picture fails at once and keeps its placeholder.
  pf::settings::set(pf::settings::kPictureHost, "http://127.0.0.1:9");
  provideActivity({"setAD", "hideAdmob", "showReview", "showMoreApps"});
  tp.host().provide(kActivity, "openApp", "(Ljava/lang/String;)V");
  provideSocialHost(tp);

  RaziDodeData* state = RaziDodeData::sharedInstance();
  ASSERT_TRUE(startClient());
  // A known player: each command is one request, with no identity renewal first.
  server->addAccount("u7", "1600000000");
  Bramble::get()->setAuID("u7");
  Bramble::get()->setCTime("1600000000");
  settle();
  answerOpenDialogs();
  SaveData::sharedObject()->createJSON();  // this case's own save
  setKey(kDSH_Key_savedGold, 0);
  DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_firstLoginDone, false);
  FBConnector::get()->myInit();
  // Cleared after myInit, so that an id present once it has run does not make the player look
  // logged in.
  FBConnector::get()->loginUserID.clear();
  AudioEngine::sharedInstance()->initMusicOnOff(0);
  AudioEngine::sharedInstance()->stopBackgroundMusic();
  forgetSceneTargets();
  state->requestsReply = json::object();
  state->showHardOpenNotice = false;
  state->nextScene = 0;
  brushes(2, 360);
  SelectedMapData::sharedInstance()->selectedChapter = 1;
  for (int code = 1; code <= 4; ++code) Loading::overrideRoute(code, nullptr);
  // The cells' pictures with their sizes: four friends fit the list.
  tp.assets().add("facebook_user_data_case.png", 128, 180);
  tp.assets().add("facebook_message_case.png", 128, 180);
  tp.director().runWithScene(pf::Scene::create());
  tp.step();
  // Forgets the calls made by the set-up, so that keyOf finds only keys handed out during the
  // case.
  tp.host().clearCalls();
}

void ChapterTest::TearDown() {
  ServerSceneTest::TearDown();
  answerOpenDialogs();
  for (int code = 1; code <= 4; ++code) Loading::overrideRoute(code, nullptr);
}

ChapterSetting* ChapterTest::openChapterSelect() {
  pf::Scene* s = ChapterSetting::scene();
  // On this early return the member scene keeps its former value, so callers have to check the
  // result and not the member.
  if (!s) return nullptr;
  tp.director().replaceScene(s);
  tp.step();
  scene = running<ChapterSetting>();
  return scene;
}

void ChapterTest::storeRequests(const json& list) {
  RaziDodeData::sharedInstance()->requestsReply = {{"state", "ok"}, {"list", list}};
}

json ChapterTest::storedList() {
  const json& reply = RaziDodeData::sharedInstance()->requestsReply;
  // The check comes first because reading a missing key of a const json object is undefined. A
  // reply without a list gives a null value, whose size is 0.
  return reply.is_object() && reply.contains("list") ? reply["list"] : json();
}

// Writes the running state and the save alike, so code reading either one sees the same brushes.
void ChapterTest::brushes(int count, int timer) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->brushCount = count;
  state->brushTime = timer;
  setKey(kDSH_Key_brushCount, count);
  setKey(kDSH_Key_brushTime, timer);
}

std::vector<json> ChapterTest::received(const std::string& action) const {
  std::vector<json> out;
  for (const qvtest::SeenRequest& r : server->requests()) {
    if (!r.batch.is_object()) continue;
    // One request carries several named commands, each with its action in "a" and its parameters
    // in "p". A command without "p" still counts and adds an empty object.
    for (const auto& [name, cmd] : r.batch.items())
      if (cmd.is_object() && cmd.value("a", "") == action) out.push_back(cmd.value("p", json::object()));
  }
  return out;
}

int ChapterTest::keyOf(const std::string& method) {
  auto calls = tp.host().callsOf(method);
  return calls.empty() ? 0 : static_cast<int>(calls.back().args.back().i);
}

void ChapterTest::answerLogin(const json& answer) {
  FBDelegator::getInstance()->sendFBLoginInfo(answer.dump(), keyOf("fb_login"));
}

void ChapterTest::answerSingle(const std::string& method, const json& answer) {
  FBDelegator::getInstance()->sendFBSingleData(answer.dump(), keyOf(method));
}

void ChapterTest::answerList(const std::string& method, const std::vector<json>& pieces) {
  // Read once, before the first piece: if handling a piece made the host call the same method
  // again, the rest would otherwise go to the new key. Two pieces make four calls, with "start"
  // and "end" around them.
  int k = keyOf(method);
  FBDelegator* d = FBDelegator::getInstance();
  d->sendFBArrayData("start", k);
  for (const json& p : pieces) d->sendFBArrayData(p.dump(), k);
  d->sendFBArrayData("end", k);
}

void ChapterTest::linkAccount(const std::string& id) {
  FBConnector::get()->setUser(id);
}

void ChapterTest::logInFromTheButton() {
  ASSERT_NE(scene->loginButton(), nullptr);
  tapNode(scene->loginButton()->children().at(0));
  ASSERT_NE(keyOf("fb_login"), 0);
  answerLogin({{"error", 0}, {"user", {{"id", "me"}, {"name", "Mia"}}}});
  // The message manager asks the server for its time, then for the lists.
  ASSERT_TRUE(pump([&] { return keyOf("fb_getscores") != 0 && keyOf("fb_getrequest") != 0; }));
}

std::string ChapterTest::buttonPicture(NVTableViewCell* cell) {
  auto* menu = cell ? dynamic_cast<pf::Menu*>(cell->childByTag(ChapterSetting::kCellButtonTag)) : nullptr;
  if (!menu || menu->children().empty()) return "";
  auto* item = dynamic_cast<pf::ImageItem*>(menu->children()[0]);
  return item ? fileOf(item->normalImage()) : "";
}
