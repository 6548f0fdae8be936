/*
 * Shows the title picture, asks the server for pending requests and waits for the reply before the
 * player can go on. onEnter sends the command, and its answer runs through resultGetRequests to
 * takeRequests, which stores a good reply in RaziDodeData and starts the blinking text in either
 * case. Touches are enabled only at that point. The first touch stops the blinking and goes to the
 * tutorial on a first run, otherwise to chapter select by way of the loading scene.
 */
#include "front/title.h"

#include "app/audio_engine.h"
#include "app/jni_tasker.h"
#include "data/data_storage_hub.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "front/loading.h"
#include "front/tutorial.h"
#include "net/bramble.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/scene/labels.h"
#include "platform/scene/sprite.h"
#include "ui/screen_side.h"

using nlohmann::json;

namespace {

// Returns null and adds nothing when the picture cannot be made, so titleImg_ may be null.
pf::Sprite* addSprite(pf::Node* parent, const char* file, pf::Point at) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (!s) return nullptr;
  s->setPosition(at);
  parent->addChild(s, 0);
  return s;
}

}  // namespace

pf::Scene* Title::scene() {
  return pf::sceneWith<Title>();
}

Title* Title::create() {
  return pf::createWith<Title>();
}

bool Title::init() {
  if (!Layer::init()) return false;
  addSprite(this, "title_background.png", {160, 240});
  titleImg_ = addSprite(this, "title_title.png", {160, 385});

  const std::string& text = MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_touchTheScreen);
  touchLabel_ = pf::TrueTypeLabel::create(text, RaziDodeData::getFont(), 20);
  RaziDodeData::sharedInstance();
  // The twinkle methods use the label unchecked, so the title is not made without it.
  if (!touchLabel_) return false;
  touchLabel_->setPosition(160, 160);
  touchLabel_->setVisible(false);
  addChild(touchLabel_, 0);

  pf::Size box = touchLabel_->contentSize();
  // A dark, half-transparent sheet of the text's own size. As a child of the label at order -1 it
  // lies behind the letters and blinks with them.
  labelBack_ = pf::Sprite::create("whitePaper.png", {0, 0, box.width, box.height});
  if (labelBack_) {
    labelBack_->setColor({50, 50, 50});
    labelBack_->setOpacity(150);
    labelBack_->setAnchor({0, 1});
    labelBack_->setPosition(0, box.height);
    touchLabel_->addChild(labelBack_, -1);
  }
  if (ScreenSide* side = ScreenSide::create()) addChild(side, ScreenSide::kZOrder);
  return true;
}

void Title::onEnter() {
  Layer::onEnter();
  AudioEngine::sharedInstance()->preloadEffectScene("Title");
  json request = {
      {"limit", 5}, {"category", {"update", "housead", "cpievent"}}, {"autoremove", {"housead", "cpievent"}}};
  Bramble::get()->command("getrequests", &request, this, commandSel(&Title::resultGetRequests));
}

void Title::onExit() {
  // A title replaced before the answer must not hear it.
  Bramble::get()->removeCommand(this);
  AudioEngine::sharedInstance()->unloadEffectScene("Title");
  Layer::onExit();
}

void Title::resultGetRequests(json reply) const {
  // The callback is const, but starting the blinking changes the layer, hence the cast.
  const_cast<Title*>(this)->takeRequests(reply);
}

void Title::takeRequests(const json& reply) {
  // A reply that is no object counts as having no state, and the type is checked first because get
  // would throw on a state that is not text.
  auto state = reply.is_object() ? reply.find("state") : reply.end();
  if (state != reply.end() && state->is_string() && state->get<std::string>() == "ok")
    RaziDodeData::sharedInstance()->requestsReply = reply;
  // Runs for a bad reply too; otherwise the player would be stuck on the title.
  startTwinkle();
}

void Title::startTwinkle() {
  blinkCount_ = 0;
  touchLabel_->setVisible(true);
  setTouchEnabled(true);
  schedule(pf::sel(&Title::twinkle));
}

void Title::twinkle(float) {
  if (++blinkCount_ % kBlinkFrames == 0) touchLabel_->setVisible(!touchLabel_->isVisible());
}

void Title::stopTwinkle() {
  unschedule(pf::sel(&Title::twinkle));
}

void Title::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

bool Title::touchBegan(pf::Touch&) {
  // Switched off first, so a second touch cannot start another scene change.
  setTouchEnabled(false);
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  stopTwinkle();
  // The host is asked for the ad only while its removal is not stored.
  if (!DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_isRemovedAd))
    JNITasker::getInstance()->callJava_simple("setAD");
  RaziDodeData* state = RaziDodeData::sharedInstance();
  pf::Scene* next = nullptr;
  if (state->isNotFirstExecute) {
    state->nextScene = kSceneCode_chapterSelect;
    next = Loading::scene();
  } else {
    next = Tutorial::scene();
    // A null tutorial scene is not passed on; titleInstead supplies the scene in its place.
    if (!next) next = Loading::titleInstead("tutorial");
  }
  pf::Director::shared()->replaceScene(next);
  return true;
}
