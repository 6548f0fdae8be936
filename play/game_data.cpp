/*
 * Routes named in-play messages to the objects registered for them, and holds the grid, the two
 * tracked cells and the cursor's speed. A receiver fills a block through regBlock, which checks
 * its slots against the message table; each communication overload then has find look the name up
 * and calls the stored member function. An unknown name, a wrong argument form, an empty slot or a
 * closed gate ends as a miss. resetGameData withdraws every receiver, so registration has to
 * follow it.
 */
#include "play/game_data.h"

#include <string_view>
#include <unordered_map>

#include "platform/base/log.h"

namespace {

using F = HubForm;

// Slots per block, in HubBlock order.
constexpr int kBlockSizes[kHubBlockCount] = {8, 9, 2, 3, 22, 27, 5, 1, 1, 2, 6};

constexpr std::size_t index(HubBlock b) {
  return static_cast<std::size_t>(b);
}

// Also finds the two unnamed rows, which rowNamed cannot reach.
const HubMessage* rowFor(HubBlock block, int slot) {
  for (const HubMessage& m : kHubMessages)
    if (m.block == block && m.slot == slot) return &m;
  return nullptr;
}

const HubMessage* rowNamed(std::string_view name) {
  // Built on the first lookup and kept until the program ends. The keys view names in the constant
  // table, so they stay valid.
  static const auto* byName = [] {
    auto* map = new std::unordered_map<std::string_view, const HubMessage*>();
    for (const HubMessage& m : kHubMessages)
      if (m.name) map->emplace(m.name, &m);
    return map;
  }();
  auto it = byName->find(name);
  return it == byName->end() ? nullptr : it->second;
}

}  // namespace

std::span<const HubMessage> hubMessages() {
  return kHubMessages;
}

int hubBlockSize(HubBlock block) {
  return kBlockSizes[index(block)];
}

namespace {
GameData* g_gameData = nullptr;
}

GameData* GameData::sharedGameData() {
  if (!g_gameData) {
    g_gameData = new GameData();
    g_gameData->myInit();
  }
  return g_gameData;
}

void GameData::resetShared() {
  if (g_gameData) g_gameData->release();
  g_gameData = nullptr;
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
  // Every slot is checked before one is stored, so a refused call leaves the earlier registration
  // working. An empty slot passes whatever its row says; otherwise the variant index must equal
  // the form's number, such as 8 (intPointVector) for PM slot 0.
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
  // One object may hold several blocks, so the loop does not stop at the first match.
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
  // The compile-time check covers the name, not the form: "UI_addScore" sent with a float builds,
  // finds an intArg row and misses here. The empty result is a null receiver with a null member.
  if (!row || row->form != Form || (row->gated && isGameEnded)) return {};
  const Block& b = blocks_[index(row->block)];
  const HubSlot& slot = b.slots[row->slot];
  // The index test has to precede std::get, which throws when the slot holds another alternative.
  if (!b.receiver || slot.index() != kIndex) return {};
  return {b.receiver, std::get<kIndex>(slot)};
}

template <HubForm Form, class... A>
bool GameData::deliver(std::string_view name, A... args) {
  // find returns copies, so a receiver may withdraw its block during the call without disturbing
  // it.
  auto [target, fn] = find<Form>(name);
  if (!target || !fn) return false;
  (target->*fn)(args...);
  return true;
}

void GameData::communication(HubName name) {
  // A gated message dropped after the game has ended is logged here too, so this line does not
  // prove that a name is unknown.
  if (!deliver<F::none>(name.view())) pf::logText("not found function");
}

void GameData::communication(HubName name, float value) {
  deliver<F::floatArg>(name.view(), value);
}

void GameData::communication(HubName name, pf::Object* object) {
  deliver<F::object>(name.view(), object);
}

void GameData::communication(HubName name, bool value) {
  deliver<F::boolArg>(name.view(), value);
}

void GameData::communication(HubName name, int value) {
  deliver<F::intArg>(name.view(), value);
}

void GameData::communication(HubName name, pf::Point point, pf::Color4F colour) {
  deliver<F::pointColour>(name.view(), point, colour);
}

void GameData::communication(HubName name, IntPoint cell) {
  deliver<F::intPoint>(name.view(), cell);
}

void GameData::communication(HubName name, IntPointVector step) {
  deliver<F::intPointVector>(name.view(), step);
}

void GameData::communication(HubName name, pf::Point point, bool value) {
  deliver<F::pointBool>(name.view(), point, value);
}

void GameData::communication(HubName name, IntPoint cell, pf::Object* target, SelInt callback) {
  deliver<F::intPointCallback>(name.view(), cell, target, callback);
}

void GameData::communication(HubName name, pf::Object* object, float a, float b) {
  deliver<F::objectFloatFloat>(name.view(), object, a, b);
}

void GameData::communication(HubName name, int a, int b, float c) {
  deliver<F::intIntFloat>(name.view(), a, b, c);
}

void GameData::communication(HubName name, int a, int b, float c, pf::Point point) {
  deliver<F::intIntFloatPoint>(name.view(), a, b, c, point);
}

int GameData::getCommunication(HubName name) {
  auto [target, fn] = find<F::getInt>(name.view());
  // The caller cannot tell a miss from a real 0: "CP_getSubCumberCount" also gives 0 while no CP
  // receiver is registered.
  return target && fn ? (target->*fn)() : 0;
}

pf::Node* GameData::getCommunicationNode(HubName name) {
  auto [target, fn] = find<F::getNode>(name.view());
  return target && fn ? (target->*fn)() : nullptr;
}

pf::Array* GameData::getCommunicationArray(HubName name) {
  auto [target, fn] = find<F::getArray>(name.view());
  return target && fn ? (target->*fn)() : nullptr;
}

void GameData::changeZephSpeed(float ratio) {
  speedRatio = ratio;
  const Block& b = blocks_[index(HubBlock::Zeph)];
  // Read directly, because this row has no name for find to look up. get_if gives null for an
  // empty slot, and *fn catches a stored null member pointer.
  if (auto* fn = std::get_if<static_cast<std::size_t>(F::floatArg)>(&b.slots[0]); b.receiver && fn && *fn)
    (b.receiver->**fn)(ratio);
}

void GameData::changeZephSpeedShare(t_speedShare holder, float factor) {
  if (holder < 0 || holder >= speedShareCount) return;
  speedShares[holder] = factor;
  float product = 1.0f;
  // Recomputed from all shares, so no rounding error builds up: 0.5 and 1.5 give 0.75, and when
  // the first returns to 1.0 the result is 1.5. A ratio set directly through changeZephSpeed is
  // replaced here.
  for (float share : speedShares) product *= share;
  changeZephSpeed(product);
}

void GameData::createSubCumberReplication(pf::Point point, pf::Object* target, pf::SelVoid done) {
  // Takes the same direct path as changeZephSpeed. With no receiver the request is dropped, and
  // done is not called from here.
  const Block& b = blocks_[index(HubBlock::MP)];
  if (auto* fn = std::get_if<static_cast<std::size_t>(F::pointObjectSel)>(&b.slots[1]);
      b.receiver && fn && *fn)
    (b.receiver->**fn)(point, target, done);
}
