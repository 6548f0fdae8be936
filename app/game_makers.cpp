/*
 * Assigns functions to slots that other classes expose by reference, so that those classes can
 * create scenes and parts or reach shared services without naming the concrete types.
 * installGameMakers only stores functions and runs none of them. installPlayEffects is itself one
 * of the stored functions, handed to the play's makers to be called from there.
 */
#include "app/game_makers.h"

#include "app/audio_engine.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "enemies/cumber_parent.h"
#include "enemies/missile_parent.h"
#include "enemies/status_effects.h"
#include "front/ending_scene.h"
#include "front/loading.h"
#include "front/show_time.h"
#include "play/balance_data.h"
#include "play/maingame.h"
#include "play/play_parts.h"
#include "play/play_ui.h"
#include "play/zeph_effects.h"
#include "social/fb_connector.h"
#include "stages/chapter_setting.h"
#include "stages/stage_setting.h"
#include "weapons/attack_item.h"
#include "weapons/coin_burst.h"
#include "weapons/pets.h"
#include "weapons/player_volley.h"

namespace {

// The status effects, the speed marker and its rings, as each play installs them.
void installPlayEffects() {
  installStatusEffects();
  zephEffectMakers().speedMarker = &SpeedChangeEffect::makeStarted;
  // The slow marker's rings are the cursor effects' ring emitter.
  SpeedChangeEffect::ringMaker() = {[](int colour) -> pf::Node* { return CircleCreater::create(colour); },
                                    [](pf::Node* rings) {
                                      // The slot passes the rings as a plain node, so they are
                                      // cast back; null or a node of another type is ignored.
                                      if (auto* c = dynamic_cast<CircleCreater*>(rings)) c->stop();
                                    }};
}

}  // namespace

void installGameMakers() {
  // The braces fill the members by position, so the order here must follow their declaration. The
  // singletons are looked up inside the lambdas, so installing creates neither of them.
  RaziDodeData::links() = {[](int mode) { AudioEngine::sharedInstance()->initMusicOnOff(mode); },
                           [] { return FBConnector::get()->isUsed(); }};
  // Stores the function, not its result, so the balance data is not fetched yet.
  SelectedMapData::balanceSource() = &BalanceData::sharedInstance;

  // The casts give each lambda the base pointer as its return type; without them it would be
  // deduced as the derived one.
  playPartMakers() = {&installPlayEffects, [] { return static_cast<PlayEnemies*>(CumberParent::create()); },
                      [](int code) { return static_cast<pf::Node*>(PetFree::createForCode(code)); },
                      [](int element) -> pf::Node* {
                        // A null item is passed on to the caller. Any other has already started
                        // its cast when the caller receives it.
                        AttackItem* item = AttackItem::createForElement(element);
                        if (item) item->startCast();
                        return item;
                      }};
  MissileParent::volleys() = {&launchZephVolley, &launchPetVolley};

  // Each route is filed under the scene code it serves.
  Loading::installRoute(kSceneCode_chapterSelect, &ChapterSetting::scene);
  Loading::installRoute(kSceneCode_stageSelect, &StageSetting::scene);
  Maingame::clearShowMaker() = &ShowTime::scene;
  Maingame::resultMaker() = &EndingScene::scene;
  // The way home leads through the loading scene.
  PlayUI::homeMaker() = &Loading::scene;
}
