#include "play/game_data.h"

#include <string_view>
#include <unordered_map>

#include "platform/base/log.h"

namespace {

using F = HubForm;
using B = HubBlock;

constexpr bool kGated = true;

// Every slot of the hub: the message, its argument form, its block and slot.
constexpr HubMessage kMessages[] = {
    {"Main_startBackTracking", F::none, B::Main, 0, false},
    {"Main_allStopSchedule", F::none, B::Main, 1, false},
    {"Main_gameover", F::none, B::Main, 2, false},
    {"Main_touchEnd", F::none, B::Main, 3, false},
    {"Main_touchOn", F::none, B::Main, 4, false},
    {"Main_stunBackTracking", F::none, B::Main, 5, false},
    {"Main_startSpecialAttack", F::none, B::Main, 6, false},
    {"Main_stopSpecialAttack", F::none, B::Main, 7, false},

    {nullptr, F::floatArg, B::Zeph, 0, false},  // changeSpeed, called directly
    {"Zeph_startDieEffect", F::none, B::Zeph, 1, kGated},
    {"Zeph_createStunHammer", F::none, B::Zeph, 2, false},  // createHammer
    {"Zeph_createFog", F::none, B::Zeph, 3, false},
    {"Zeph_createSleep", F::none, B::Zeph, 4, false},
    {"Zeph_createChaos", F::none, B::Zeph, 5, false},
    {"Zeph_reverseOff", F::none, B::Zeph, 6, false},
    {"Zeph_resetStopEffects", F::none, B::Zeph, 7, false},
    {"Zeph_showMB", F::none, B::Zeph, 8, false},

    {"MS_scanMap", F::none, B::MS, 0, false},
    {"MS_resetRects", F::none, B::MS, 1, false},

    {"PM_addPath", F::intPointVector, B::PM, 0, false},
    {"PM_cleanPath", F::none, B::PM, 1, false},
    {"PM_pathChainBomb", F::intPoint, B::PM, 2, false},  // addPathBreaking

    {"MP_startFire", F::pointBool, B::MP, 0, false},
    {nullptr, F::pointObjectSel, B::MP, 1, false},  // createSubCumberReplication, called directly
    {"MP_removeChargeInArray", F::object, B::MP, 2, false},
    {"MP_createZephMissile", F::intIntFloat, B::MP, 3, false},
    {"MP_bombCumber", F::object, B::MP, 4, false},
    {"MP_explosion", F::pointColour, B::MP, 5, false},
    {"MP_endIngActionAP", F::none, B::MP, 6, false},
    {"MP_createTickingTimeBomb", F::intPoint, B::MP, 7, false},
    {"MP_deleteKeepAP25", F::none, B::MP, 8, false},
    {"MP_deleteKeepAP23", F::none, B::MP, 9, false},
    {"MP_deleteKeepAP26", F::none, B::MP, 10, false},
    {"MP_deleteKeepAP27", F::none, B::MP, 11, false},
    {"MP_deleteKeepAP33", F::none, B::MP, 12, false},
    {"MP_deleteKeepAP24", F::none, B::MP, 13, false},
    {"MP_deleteKeepAP34", F::none, B::MP, 14, false},
    {"MP_protectedAP25", F::none, B::MP, 15, false},
    {"MP_protectedAP26", F::none, B::MP, 16, false},
    {"MP_protectedAP27", F::none, B::MP, 17, false},
    {"MP_protectedAP33", F::none, B::MP, 18, false},
    {"MP_deleteKeepAP35", F::none, B::MP, 19, false},
    {"MP_stopAutoAttacker", F::none, B::MP, 20, false},
    {"MP_shootPetMissile", F::intIntFloatPoint, B::MP, 21, false},

    {"CP_movingMainCumber", F::none, B::CP, 0, false},
    {"CP_removeSubCumber", F::object, B::CP, 1, false},
    {"CP_getSubCumberCount", F::getInt, B::CP, 2, false},
    {"CP_createSubCumber", F::intPoint, B::CP, 3, false},
    {"CP_setMainCumberState", F::intArg, B::CP, 4, false},
    {"CP_getMainCumberPointer", F::getNode, B::CP, 5, false},
    {"CP_getSubCumberArrayPointer", F::getArray, B::CP, 6, false},
    {"CP_decreaseLifeForSubCumber", F::objectFloatFloat, B::CP, 7, false},
    {"CP_startSpringMainCumber", F::floatArg, B::CP, 8, false},
    {"CP_setGameover", F::none, B::CP, 9, false},
    {"CP_furyModeOn", F::none, B::CP, 10, false},
    {"CP_tickingOn", F::none, B::CP, 11, false},
    {"CP_subCumberBomb", F::none, B::CP, 12, false},
    {"CP_startTeleport", F::none, B::CP, 13, false},
    {"CP_subCumberReplication", F::none, B::CP, 14, false},
    {"CP_getMainCumberSheild", F::getInt, B::CP, 15, false},
    {"CP_createAllCumberSheild", F::none, B::CP, 16, false},
    {"CP_mainCumberInvisibleOn", F::none, B::CP, 17, false},
    {"CP_mainCumberInvisibleOff", F::none, B::CP, 18, false},
    {"CP_slowItem", F::boolArg, B::CP, 19, false},
    {"CP_silenceItem", F::boolArg, B::CP, 20, false},
    {"CP_setMovingShoot", F::boolArg, B::CP, 21, false},
    {"CP_setCasting", F::boolArg, B::CP, 22, false},
    {"CP_stopMovingMainCumber", F::none, B::CP, 23, false},
    {"CP_zephCrashDie", F::none, B::CP, 24, false},
    {"CP_mainCumberShowEmotion", F::intArg, B::CP, 25, false},
    {"CP_startDieAnimation", F::none, B::CP, 26, false},

    {"EP_startCrashAction", F::none, B::EP, 0, kGated},
    {"EP_crashed", F::none, B::EP, 1, kGated},
    {"EP_stopCrashAction", F::none, B::EP, 2, kGated},
    {"EP_addZephAttack", F::none, B::EP, 3, kGated},
    {"EP_subZephAttack", F::none, B::EP, 4, kGated},

    {"MFP_createNewFragment", F::intPoint, B::MFP, 0, false},

    {"VS_divideRect", F::intPoint, B::VS, 0, false},

    {"SW_createSW", F::intPointCallback, B::SW, 0, false},
    {"SW_stopAllSW", F::none, B::SW, 1, false},

    {"UI_addScore", F::intArg, B::UI, 0, false},
    {"UI_setPercentage", F::floatArg, B::UI, 1, false},
    {"UI_subBossLife", F::floatArg, B::UI, 2, false},
    {"UI_decreasePercentage", F::none, B::UI, 3, false},
    {"UI_showWarning", F::none, B::UI, 4, false},
    {"UI_showLineDiePosition", F::intPoint, B::UI, 5, false},
};

// Slots per block, in HubBlock order.
constexpr int kBlockSizes[kHubBlockCount] = {8, 9, 2, 3, 22, 27, 5, 1, 1, 2, 6};

constexpr std::size_t index(HubBlock b) {
  return static_cast<std::size_t>(b);
}

const HubMessage* rowFor(HubBlock block, int slot) {
  for (const HubMessage& m : kMessages)
    if (m.block == block && m.slot == slot) return &m;
  return nullptr;
}

const HubMessage* rowNamed(std::string_view name) {
  static const auto* byName = [] {
    auto* map = new std::unordered_map<std::string_view, const HubMessage*>();
    for (const HubMessage& m : kMessages)
      if (m.name) map->emplace(m.name, &m);
    return map;
  }();
  auto it = byName->find(name);
  return it == byName->end() ? nullptr : it->second;
}

}  // namespace

std::span<const HubMessage> hubMessages() {
  return kMessages;
}

int hubBlockSize(HubBlock block) {
  return kBlockSizes[index(block)];
}

GameData* GameData::sharedGameData() {
  static GameData* instance = [] {
    auto* g = new GameData();
    g->myInit();
    return g;
  }();
  return instance;
}

void GameData::freshGrid() {
  for (int x = 0; x < kMapWidth; ++x)
    for (int y = 0; y < kMapHeight; ++y) {
      bool ring = x == 0 || x == kMapWidth - 1 || y == 0 || y == kMapHeight - 1;
      mapState[x][y] = ring ? mapOutline : mapEmpty;
    }
}

namespace {

pf::Ref<IntPoint> noCell() {
  auto* p = new IntPoint();
  pf::Ref<IntPoint> r(p);
  p->release();  // the Ref keeps the only reference
  return r;
}

}  // namespace

void GameData::myInit() {
  freshGrid();
  currentZephState = 0;
  zephPoint = noCell();
  mainCumberPoint = noCell();
}

void GameData::resetGameData() {
  currentZephState = 0;
  speedRatio = 1.0f;
  for (float& share : speedShares) share = 1.0f;
  zephPoint = noCell();
  mainCumberPoint = noCell();
  withdrawAll();
  freshGrid();
  // A gate left set by a clear would drop the next play's first "EP_addZephAttack" and unbalance
  // its add/sub pairs, so it opens with the stage.
  isGameEnded = false;
}

bool GameData::regBlock(HubBlock block, pf::Object* receiver, const std::vector<HubSlot>& slots) {
  int size = hubBlockSize(block);
  if (static_cast<int>(slots.size()) != size) {
    pf::log("hub: block %d takes %d members, not %zu", static_cast<int>(block), size, slots.size());
    return false;
  }
  for (int i = 0; i < size; ++i) {
    const HubSlot& s = slots[static_cast<std::size_t>(i)];
    const HubMessage* row = rowFor(block, i);
    if (s.index() != 0 && (!row || s.index() != static_cast<std::size_t>(row->form))) {
      pf::log("hub: block %d slot %d has the wrong form", static_cast<int>(block), i);
      return false;
    }
  }
  Block& b = blocks_[index(block)];
  b.receiver = receiver;
  for (int i = 0; i < size; ++i) b.slots[i] = slots[static_cast<std::size_t>(i)];
  return true;
}

void GameData::withdraw(pf::Object* receiver) {
  for (Block& b : blocks_)
    if (b.receiver == receiver) b = Block();
}

void GameData::withdrawAll() {
  for (Block& b : blocks_) b = Block();
}

pf::Object* GameData::receiver(HubBlock block) const {
  return blocks_[index(block)].receiver;
}

template <HubForm Form>
auto GameData::find(std::string_view name) const
    -> std::pair<pf::Object*, std::variant_alternative_t<static_cast<std::size_t>(Form), HubSlot>> {
  constexpr auto kIndex = static_cast<std::size_t>(Form);
  const HubMessage* row = rowNamed(name);
  if (!row || row->form != Form || (row->gated && isGameEnded)) return {};
  const Block& b = blocks_[index(row->block)];
  const HubSlot& slot = b.slots[row->slot];
  if (!b.receiver || slot.index() != kIndex) return {};
  return {b.receiver, std::get<kIndex>(slot)};
}

template <HubForm Form, class... A>
bool GameData::deliver(std::string_view name, A... args) {
  auto [target, fn] = find<Form>(name);
  if (!target || !fn) return false;
  (target->*fn)(args...);
  return true;
}

void GameData::communication(std::string_view name) {
  if (!deliver<F::none>(name)) pf::logText("not found function");
}

void GameData::communication(std::string_view name, float value) {
  deliver<F::floatArg>(name, value);
}

void GameData::communication(std::string_view name, pf::Object* object) {
  deliver<F::object>(name, object);
}

void GameData::communication(std::string_view name, bool value) {
  deliver<F::boolArg>(name, value);
}

void GameData::communication(std::string_view name, int value) {
  deliver<F::intArg>(name, value);
}

void GameData::communication(std::string_view name, pf::Point point, pf::Color4F colour) {
  deliver<F::pointColour>(name, point, colour);
}

void GameData::communication(std::string_view name, IntPoint cell) {
  deliver<F::intPoint>(name, cell);
}

void GameData::communication(std::string_view name, IntPointVector step) {
  deliver<F::intPointVector>(name, step);
}

void GameData::communication(std::string_view name, pf::Point point, bool value) {
  deliver<F::pointBool>(name, point, value);
}

void GameData::communication(std::string_view name, IntPoint cell, pf::Object* target, SelInt callback) {
  deliver<F::intPointCallback>(name, cell, target, callback);
}

void GameData::communication(std::string_view name, pf::Object* object, float a, float b) {
  deliver<F::objectFloatFloat>(name, object, a, b);
}

void GameData::communication(std::string_view name, int a, int b, float c) {
  deliver<F::intIntFloat>(name, a, b, c);
}

void GameData::communication(std::string_view name, int a, int b, float c, pf::Point point) {
  deliver<F::intIntFloatPoint>(name, a, b, c, point);
}

int GameData::getCommunication(std::string_view name) {
  auto [target, fn] = find<F::getInt>(name);
  return target && fn ? (target->*fn)() : 0;
}

pf::Node* GameData::getCommunicationNode(std::string_view name) {
  auto [target, fn] = find<F::getNode>(name);
  return target && fn ? (target->*fn)() : nullptr;
}

pf::Array* GameData::getCommunicationArray(std::string_view name) {
  auto [target, fn] = find<F::getArray>(name);
  return target && fn ? (target->*fn)() : nullptr;
}

void GameData::changeZephSpeed(float ratio) {
  speedRatio = ratio;
  const Block& b = blocks_[index(B::Zeph)];
  if (auto* fn = std::get_if<static_cast<std::size_t>(F::floatArg)>(&b.slots[0]); b.receiver && fn && *fn)
    (b.receiver->**fn)(ratio);
}

void GameData::changeZephSpeedShare(t_speedShare holder, float factor) {
  if (holder < 0 || holder >= speedShareCount) return;
  speedShares[holder] = factor;
  float product = 1.0f;
  for (float share : speedShares) product *= share;
  changeZephSpeed(product);
}

void GameData::createSubCumberReplication(pf::Point point, pf::Object* target, pf::SelVoid done) {
  const Block& b = blocks_[index(B::MP)];
  if (auto* fn = std::get_if<static_cast<std::size_t>(F::pointObjectSel)>(&b.slots[1]);
      b.receiver && fn && *fn)
    (b.receiver->**fn)(point, target, done);
}
