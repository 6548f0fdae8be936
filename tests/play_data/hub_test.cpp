// The in-game message hub: every name reaches its slot through its own argument form only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/containers.h"
#include "platform/base/log.h"
#include "platform/scene/node.h"
#include "play/game_data.h"

namespace {

using F = HubForm;
using B = HubBlock;

// Records each call as a short text; the getters answer the objects the test gave them.
class Recorder : public pf::Object {
 public:
  std::vector<std::string>* log = nullptr;  // outlives the recorder in the teardown test
  pf::Object* marker = nullptr;
  pf::Node* node = nullptr;
  pf::Array* array = nullptr;

  void add(std::string s) { log->push_back(std::move(s)); }
  std::string obj(pf::Object* o) const { return o == marker ? "marker" : "other"; }
  static std::string cell(const IntPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

  void onNone() { add("none"); }
  void onFloat(float v) { add("float " + std::to_string(v)); }
  void onObject(pf::Object* o) { add("object " + obj(o)); }
  void onBool(bool v) { add(v ? "bool true" : "bool false"); }
  void onInt(int v) { add("int " + std::to_string(v)); }
  void onPointColour(pf::Point p, pf::Color4F c) {
    add("point " + std::to_string(p.x) + " colour " + std::to_string(c.g));
  }
  void onIntPoint(IntPoint p) { add("cell " + cell(p)); }
  void onSegment(IntPointVector v) {
    add("segment " + cell(v.origin) + " " + std::to_string(v.distance.dx) + "," +
        std::to_string(v.distance.dy));
  }
  void onPointBool(pf::Point p, bool v) { add("point " + std::to_string(p.y) + (v ? " t" : " f")); }
  void onCallback(IntPoint p, pf::Object* o, SelInt fn) {
    add("callback " + cell(p) + " " + obj(o) + (fn ? " fn" : " none"));
  }
  void onObjectFloats(pf::Object* o, float a, float b) {
    add("object " + obj(o) + " " + std::to_string(a) + " " + std::to_string(b));
  }
  void onMissile(int a, int b, float c) {
    add("missile " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  void onPetMissile(int a, int b, float c, pf::Point p) {
    add("pet " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
        std::to_string(p.x));
  }
  int onGetInt() {
    add("getInt");
    return 7;
  }
  pf::Node* onGetNode() {
    add("getNode");
    return node;
  }
  pf::Array* onGetArray() {
    add("getArray");
    return array;
  }
  void onReplication(pf::Point p, pf::Object* o, pf::SelVoid fn) {
    add("replication " + std::to_string(p.x) + " " + obj(o));
  }
  void intAnswer(int) {}
};

HubSlot handlerFor(F form) {
  switch (form) {
    case F::none:
      return pf::sel(&Recorder::onNone);
    case F::floatArg:
      return pf::sel(&Recorder::onFloat);
    case F::object:
      return pf::sel(&Recorder::onObject);
    case F::boolArg:
      return pf::sel(&Recorder::onBool);
    case F::intArg:
      return pf::sel(&Recorder::onInt);
    case F::pointColour:
      return pf::sel(&Recorder::onPointColour);
    case F::intPoint:
      return pf::sel(&Recorder::onIntPoint);
    case F::intPointVector:
      return pf::sel(&Recorder::onSegment);
    case F::pointBool:
      return pf::sel(&Recorder::onPointBool);
    case F::intPointCallback:
      return pf::sel(&Recorder::onCallback);
    case F::objectFloatFloat:
      return pf::sel(&Recorder::onObjectFloats);
    case F::intIntFloat:
      return pf::sel(&Recorder::onMissile);
    case F::intIntFloatPoint:
      return pf::sel(&Recorder::onPetMissile);
    case F::getInt:
      return pf::sel(&Recorder::onGetInt);
    case F::getNode:
      return pf::sel(&Recorder::onGetNode);
    case F::getArray:
      return pf::sel(&Recorder::onGetArray);
    case F::pointObjectSel:
      return pf::sel(&Recorder::onReplication);
  }
  return {};
}

// What the recorder writes when the form's fixed arguments below arrive.
std::string expectedCall(F form) {
  switch (form) {
    case F::none:
      return "none";
    case F::floatArg:
      return "float 2.500000";
    case F::object:
      return "object marker";
    case F::boolArg:
      return "bool true";
    case F::intArg:
      return "int 7";
    case F::pointColour:
      return "point 3.000000 colour 0.250000";
    case F::intPoint:
      return "cell 12,34";
    case F::intPointVector:
      return "segment 5,6 -1,0";
    case F::pointBool:
      return "point 9.000000 t";
    case F::intPointCallback:
      return "callback 40,50 marker fn";
    case F::objectFloatFloat:
      return "object marker 1.500000 -90.000000";
    case F::intIntFloat:
      return "missile 2 4 1.200000";
    case F::intIntFloatPoint:
      return "pet 3 5 0.800000 11.000000";
    case F::getInt:
      return "getInt";
    case F::getNode:
      return "getNode";
    case F::getArray:
      return "getArray";
    case F::pointObjectSel:
      return "";
  }
  return "";
}

// What a getter answers when its slot is reached, or on a miss; empty for the other forms.
std::string expectedAnswer(F form, bool reached) {
  switch (form) {
    case F::getInt:
      return reached ? "7" : "0";
    case F::getNode:
      return reached ? "node" : "null";
    case F::getArray:
      return reached ? "array" : "null";
    default:
      return "";
  }
}

constexpr F kSendForms[] = {
    F::none,
    F::floatArg,
    F::object,
    F::boolArg,
    F::intArg,
    F::pointColour,
    F::intPoint,
    F::intPointVector,
    F::pointBool,
    F::intPointCallback,
    F::objectFloatFloat,
    F::intIntFloat,
    F::intIntFloatPoint,
    F::getInt,
    F::getNode,
    F::getArray,
};

// Sends `name` through one form with that form's fixed arguments.
void send(GameData* g, F form, const std::string& name, pf::Object* marker, std::string* answer) {
  switch (form) {
    case F::none:
      g->communication(HubName::runtime(name));
      break;
    case F::floatArg:
      g->communication(HubName::runtime(name), 2.5f);
      break;
    case F::object:
      g->communication(HubName::runtime(name), marker);
      break;
    case F::boolArg:
      g->communication(HubName::runtime(name), true);
      break;
    case F::intArg:
      g->communication(HubName::runtime(name), 7);
      break;
    case F::pointColour:
      g->communication(HubName::runtime(name), pf::Point(3, 4), pf::Color4F{1, 0.25f, 0, 1});
      break;
    case F::intPoint:
      g->communication(HubName::runtime(name), IntPoint(12, 34));
      break;
    case F::intPointVector:
      g->communication(HubName::runtime(name), IntPointVector(5, 6, -1, 0));
      break;
    case F::pointBool:
      g->communication(HubName::runtime(name), pf::Point(8, 9), true);
      break;
    case F::intPointCallback:
      g->communication(HubName::runtime(name), IntPoint(40, 50), marker, pf::sel(&Recorder::intAnswer));
      break;
    case F::objectFloatFloat:
      g->communication(HubName::runtime(name), marker, 1.5f, -90.0f);
      break;
    case F::intIntFloat:
      g->communication(HubName::runtime(name), 2, 4, 1.2f);
      break;
    case F::intIntFloatPoint:
      g->communication(HubName::runtime(name), 3, 5, 0.8f, pf::Point(11, 12));
      break;
    case F::getInt:
      *answer = std::to_string(g->getCommunication(HubName::runtime(name)));
      break;
    case F::getNode:
      *answer = g->getCommunicationNode(HubName::runtime(name)) ? "node" : "null";
      break;
    case F::getArray:
      *answer = g->getCommunicationArray(HubName::runtime(name)) ? "array" : "null";
      break;
    case F::pointObjectSel:
      break;
  }
}

struct Row {
  const char* name;
  F form;
  B block;
  int slot;
};

// The message table as the play's receivers expect it.
const Row kRows[] = {
    {"Main_startBackTracking", F::none, B::Main, 0},
    {"Main_allStopSchedule", F::none, B::Main, 1},
    {"Main_gameover", F::none, B::Main, 2},
    {"Main_touchEnd", F::none, B::Main, 3},
    {"Main_touchOn", F::none, B::Main, 4},
    {"Main_stunBackTracking", F::none, B::Main, 5},
    {"Main_startSpecialAttack", F::none, B::Main, 6},
    {"Main_stopSpecialAttack", F::none, B::Main, 7},
    {"Zeph_startDieEffect", F::none, B::Zeph, 1},
    {"Zeph_createStunHammer", F::none, B::Zeph, 2},
    {"Zeph_createFog", F::none, B::Zeph, 3},
    {"Zeph_createSleep", F::none, B::Zeph, 4},
    {"Zeph_createChaos", F::none, B::Zeph, 5},
    {"Zeph_reverseOff", F::none, B::Zeph, 6},
    {"Zeph_resetStopEffects", F::none, B::Zeph, 7},
    {"Zeph_showMB", F::none, B::Zeph, 8},
    {"MS_scanMap", F::none, B::MS, 0},
    {"MS_resetRects", F::none, B::MS, 1},
    {"PM_addPath", F::intPointVector, B::PM, 0},
    {"PM_cleanPath", F::none, B::PM, 1},
    {"PM_pathChainBomb", F::intPoint, B::PM, 2},
    {"MP_startFire", F::pointBool, B::MP, 0},
    {"MP_removeChargeInArray", F::object, B::MP, 2},
    {"MP_createZephMissile", F::intIntFloat, B::MP, 3},
    {"MP_bombCumber", F::object, B::MP, 4},
    {"MP_explosion", F::pointColour, B::MP, 5},
    {"MP_endIngActionAP", F::none, B::MP, 6},
    {"MP_createTickingTimeBomb", F::intPoint, B::MP, 7},
    {"MP_deleteKeepAP25", F::none, B::MP, 8},
    {"MP_deleteKeepAP23", F::none, B::MP, 9},
    {"MP_deleteKeepAP26", F::none, B::MP, 10},
    {"MP_deleteKeepAP27", F::none, B::MP, 11},
    {"MP_deleteKeepAP33", F::none, B::MP, 12},
    {"MP_deleteKeepAP24", F::none, B::MP, 13},
    {"MP_deleteKeepAP34", F::none, B::MP, 14},
    {"MP_protectedAP25", F::none, B::MP, 15},
    {"MP_protectedAP26", F::none, B::MP, 16},
    {"MP_protectedAP27", F::none, B::MP, 17},
    {"MP_protectedAP33", F::none, B::MP, 18},
    {"MP_deleteKeepAP35", F::none, B::MP, 19},
    {"MP_stopAutoAttacker", F::none, B::MP, 20},
    {"MP_shootPetMissile", F::intIntFloatPoint, B::MP, 21},
    {"CP_movingMainCumber", F::none, B::CP, 0},
    {"CP_removeSubCumber", F::object, B::CP, 1},
    {"CP_getSubCumberCount", F::getInt, B::CP, 2},
    {"CP_createSubCumber", F::intPoint, B::CP, 3},
    {"CP_setMainCumberState", F::intArg, B::CP, 4},
    {"CP_getMainCumberPointer", F::getNode, B::CP, 5},
    {"CP_getSubCumberArrayPointer", F::getArray, B::CP, 6},
    {"CP_decreaseLifeForSubCumber", F::objectFloatFloat, B::CP, 7},
    {"CP_startSpringMainCumber", F::floatArg, B::CP, 8},
    {"CP_setGameover", F::none, B::CP, 9},
    {"CP_furyModeOn", F::none, B::CP, 10},
    {"CP_tickingOn", F::none, B::CP, 11},
    {"CP_subCumberBomb", F::none, B::CP, 12},
    {"CP_startTeleport", F::none, B::CP, 13},
    {"CP_subCumberReplication", F::none, B::CP, 14},
    {"CP_getMainCumberSheild", F::getInt, B::CP, 15},
    {"CP_createAllCumberSheild", F::none, B::CP, 16},
    {"CP_mainCumberInvisibleOn", F::none, B::CP, 17},
    {"CP_mainCumberInvisibleOff", F::none, B::CP, 18},
    {"CP_slowItem", F::boolArg, B::CP, 19},
    {"CP_silenceItem", F::boolArg, B::CP, 20},
    {"CP_setMovingShoot", F::boolArg, B::CP, 21},
    {"CP_setCasting", F::boolArg, B::CP, 22},
    {"CP_stopMovingMainCumber", F::none, B::CP, 23},
    {"CP_zephCrashDie", F::none, B::CP, 24},
    {"CP_mainCumberShowEmotion", F::intArg, B::CP, 25},
    {"CP_startDieAnimation", F::none, B::CP, 26},
    {"EP_startCrashAction", F::none, B::EP, 0},
    {"EP_crashed", F::none, B::EP, 1},
    {"EP_stopCrashAction", F::none, B::EP, 2},
    {"EP_addZephAttack", F::none, B::EP, 3},
    {"EP_subZephAttack", F::none, B::EP, 4},
    {"MFP_createNewFragment", F::intPoint, B::MFP, 0},
    {"VS_divideRect", F::intPoint, B::VS, 0},
    {"SW_createSW", F::intPointCallback, B::SW, 0},
    {"SW_stopAllSW", F::none, B::SW, 1},
    {"UI_addScore", F::intArg, B::UI, 0},
    {"UI_setPercentage", F::floatArg, B::UI, 1},
    {"UI_subBossLife", F::floatArg, B::UI, 2},
    {"UI_decreasePercentage", F::none, B::UI, 3},
    {"UI_showWarning", F::none, B::UI, 4},
    {"UI_showLineDiePosition", F::intPoint, B::UI, 5},
};

class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::setLogToStderr(false);
    pf::clearLogRecords();
    GameData::resetShared();  // a hub as the first play of the process finds it
    g = GameData::sharedGameData();
    rec.log = &calls;
    rec.marker = &marker;
    rec.node = &node;
    rec.array = &array;
  }

  // The recorder in one slot of a block, every other slot empty.
  void registerOnly(B block, int slot, F form) {
    std::vector<HubSlot> slots(static_cast<std::size_t>(hubBlockSize(block)));
    slots[static_cast<std::size_t>(slot)] = handlerFor(form);
    ASSERT_TRUE(g->regBlock(block, &rec, slots));
  }
  void registerOnly(const Row& r) { registerOnly(r.block, r.slot, r.form); }

  GameData* g = nullptr;
  std::vector<std::string> calls;
  pf::Object marker;
  pf::Node node;
  pf::Array array;
  Recorder rec;
};

TEST_F(HubTest, BlocksHaveTheirSlotCounts) {
  const int expected[kHubBlockCount] = {8, 9, 2, 3, 22, 27, 5, 1, 1, 2, 6};
  for (int b = 0; b < kHubBlockCount; ++b)
    EXPECT_EQ(hubBlockSize(static_cast<B>(b)), expected[b]) << "block " << b;
  std::size_t named = 0, argless = 0;
  for (const HubMessage& m : hubMessages()) {
    named += m.name != nullptr;
    argless += m.name && m.form == F::none;
  }
  EXPECT_EQ(named, std::size(kRows));
  EXPECT_EQ(argless, 54u);
  EXPECT_EQ(hubMessages().size(), std::size(kRows) + 2);  // and the two unnamed slots
}

// Every name, sent through every form: delivered once through its own, never through another.
TEST_F(HubTest, EveryNameReachesItsSlotThroughItsFormOnly) {
  for (const Row& r : kRows) {
    g->withdrawAll();
    registerOnly(r);
    for (F form : kSendForms) {
      calls.clear();
      std::string answer;
      send(g, form, r.name, &marker, &answer);
      bool own = form == r.form;
      EXPECT_EQ(calls, own ? std::vector<std::string>{expectedCall(form)} : std::vector<std::string>{})
          << r.name << " through form " << static_cast<int>(form);
      EXPECT_EQ(answer, expectedAnswer(form, own)) << r.name << " through form " << static_cast<int>(form);
    }
  }
}

TEST_F(HubTest, NamesMatchExactly) {
  registerOnly(B::Main, 2, F::none);
  for (const char* name : {"main_gameover", "Main_gameover ", "Main_gameove", "Main_", ""}) {
    g->communication(HubName::runtime(name));
    EXPECT_TRUE(calls.empty()) << "'" << name << "'";
  }
  g->communication("Main_gameover");
  EXPECT_EQ(calls.size(), 1u);
}

struct MissCase {
  const char* what;
  bool registerUi;
  const char* name;
};

// A miss of the argument-less form calls nothing and logs the line.
TEST_F(HubTest, AMissLogsNotFoundFunction) {
  const MissCase cases[] = {
      {"unknown name", true, "UI_noSuchThing"},
      {"name of another form", true, "UI_addScore"},
      {"no receiver", false, "Main_gameover"},
  };
  for (const MissCase& c : cases) {
    g->withdrawAll();
    pf::clearLogRecords();
    if (c.registerUi) registerOnly(B::UI, 0, F::intArg);
    g->communication(HubName::runtime(c.name));
    EXPECT_TRUE(calls.empty()) << c.what;
    EXPECT_EQ(pf::logLines(), std::vector<std::string>{"not found function"}) << c.what;
  }
}

TEST_F(HubTest, GettersAnswerNothingBeforeTheEnemyContainer) {
  EXPECT_EQ(g->getCommunication("CP_getSubCumberCount"), 0);
  EXPECT_EQ(g->getCommunication("CP_getMainCumberSheild"), 0);
  EXPECT_EQ(g->getCommunicationNode("CP_getMainCumberPointer"), nullptr);
  EXPECT_EQ(g->getCommunicationArray("CP_getSubCumberArrayPointer"), nullptr);
}

struct GateCase {
  const char* name;
  B block;
  int slot;
  bool dropped;
};

// While the game-ended gate is set the cursor's death and the emotions get nothing.
TEST_F(HubTest, TheGameEndedGateDropsTheDeathAndTheEmotions) {
  const GateCase cases[] = {
      {"Zeph_startDieEffect", B::Zeph, 1, true},
      {"EP_startCrashAction", B::EP, 0, true},
      {"EP_crashed", B::EP, 1, true},
      {"EP_stopCrashAction", B::EP, 2, true},
      {"EP_addZephAttack", B::EP, 3, true},
      {"EP_subZephAttack", B::EP, 4, true},
      {"Zeph_createFog", B::Zeph, 3, false},
      {"Main_gameover", B::Main, 2, false},
      {"CP_setGameover", B::CP, 9, false},
      {"MS_scanMap", B::MS, 0, false},
  };
  for (const GateCase& c : cases) {
    g->withdrawAll();
    registerOnly(c.block, c.slot, F::none);
    calls.clear();
    g->isGameEnded = true;
    g->communication(HubName::runtime(c.name));
    EXPECT_EQ(calls.size(), c.dropped ? 0u : 1u) << c.name << " after a clear";
    g->isGameEnded = false;  // GO
    g->communication(HubName::runtime(c.name));
    EXPECT_EQ(calls.size(), c.dropped ? 1u : 2u) << c.name << " after GO";
  }
}

TEST_F(HubTest, ResetOpensTheGateSoTheNextPlaysAttackPairsBalance) {
  g->isGameEnded = true;  // a clear
  g->resetGameData();     // the result scene leaves
  registerOnly(B::EP, 3, F::none);
  g->communication("EP_addZephAttack");  // an item strikes before GO
  EXPECT_EQ(calls, std::vector<std::string>{"none"});
}

TEST_F(HubTest, ResetWithdrawsEveryReceiverAndRefreshesTheField) {
  for (int b = 0; b < kHubBlockCount; ++b)
    ASSERT_TRUE(g->regBlock(static_cast<B>(b), &rec,
                            std::vector<HubSlot>(static_cast<std::size_t>(hubBlockSize(static_cast<B>(b))))));
  g->mapState[10][10] = mapHeldArea;
  g->mapState[0][5] = mapEmpty;
  g->zephPoint->x = 30;
  g->mainCumberPoint->y = 40;
  g->currentZephState = 1;

  g->resetGameData();

  for (int b = 0; b < kHubBlockCount; ++b) EXPECT_EQ(g->receiver(static_cast<B>(b)), nullptr);
  int wrong = 0;
  for (int x = 0; x < GameData::kMapWidth; ++x)
    for (int y = 0; y < GameData::kMapHeight; ++y) {
      bool ring = x == 0 || x == 161 || y == 0 || y == 216;
      wrong += g->mapState[x][y] != (ring ? mapOutline : mapEmpty);
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(g->getZephPoint(), IntPoint(-1, -1));
  EXPECT_EQ(g->getMainCumberPoint(), IntPoint(-1, -1));
  EXPECT_EQ(g->currentZephState, 0);
  EXPECT_FLOAT_EQ(g->speedRatio, 1.0f);
}

// A missile that dies with the scene sends from its destructor; the receiver may be gone first.
class DyingMissile : public pf::Object {
 public:
  ~DyingMissile() override { GameData::sharedGameData()->communication("EP_subZephAttack"); }
};

TEST_F(HubTest, MessagesSentDuringTeardownReachNoFreedReceiver) {
  auto* emotions = new Recorder();
  emotions->log = &calls;
  std::vector<HubSlot> slots(5);
  slots[4] = pf::sel(&Recorder::onNone);
  ASSERT_TRUE(g->regBlock(B::EP, emotions, slots));
  auto* missile = new DyingMissile();
  g->communication("EP_subZephAttack");
  ASSERT_EQ(calls.size(), 1u);

  g->withdrawAll();     // the play scene leaves
  emotions->release();  // its children go, the emotion container first
  missile->release();   // the missile's destructor still sends

  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(pf::logContains("not found function"));
}

TEST_F(HubTest, WithdrawClearsOnlyThatReceiversBlocks) {
  Recorder other;
  other.log = &calls;
  registerOnly(B::UI, 3, F::none);
  std::vector<HubSlot> ms(2);
  ms[0] = pf::sel(&Recorder::onNone);
  ASSERT_TRUE(g->regBlock(B::MS, &other, ms));

  g->withdraw(&rec);
  g->communication("UI_decreasePercentage");
  g->communication("MS_scanMap");
  EXPECT_EQ(g->receiver(B::UI), nullptr);
  EXPECT_EQ(g->receiver(B::MS), &other);
  EXPECT_EQ(calls, std::vector<std::string>{"none"});
}

TEST_F(HubTest, RegistrationOfTheWrongShapeIsRefused) {
  registerOnly(B::UI, 0, F::intArg);
  std::vector<HubSlot> shortList(5);
  EXPECT_FALSE(g->regBlock(B::UI, &marker, shortList));
  std::vector<HubSlot> wrongForm(6);
  wrongForm[0] = pf::sel(&Recorder::onFloat);  // "UI_addScore" carries an int
  EXPECT_FALSE(g->regBlock(B::UI, &marker, wrongForm));
  EXPECT_EQ(g->receiver(B::UI), &rec);  // the old registration stands
  g->communication("UI_addScore", 3);
  EXPECT_EQ(calls, std::vector<std::string>{"int 3"});
}

// A handler that sends on: a clear inside a scan inside the cursor's arrival.
class Chain : public pf::Object {
 public:
  std::vector<std::string> seen;
  void scanMap() {
    seen.push_back("scan");
    GameData::sharedGameData()->communication("UI_setPercentage", 0.8f);
  }
  void setPercentage(float v) {
    seen.push_back("percentage");
    GameData::sharedGameData()->communication("CP_setGameover");
  }
  void setGameover() { seen.push_back("gameover"); }
};

TEST_F(HubTest, HandlersMaySendFurtherMessages) {
  Chain c;
  std::vector<HubSlot> ms(2), ui(6), cp(27);
  ms[0] = pf::sel(&Chain::scanMap);
  ui[1] = pf::sel(&Chain::setPercentage);
  cp[9] = pf::sel(&Chain::setGameover);
  ASSERT_TRUE(g->regBlock(B::MS, &c, ms));
  ASSERT_TRUE(g->regBlock(B::UI, &c, ui));
  ASSERT_TRUE(g->regCP(&c, cp));
  g->communication("MS_scanMap");
  EXPECT_EQ(c.seen, (std::vector<std::string>{"scan", "percentage", "gameover"}));
}

TEST_F(HubTest, TheUnnamedSlotsAreCalledDirectly) {
  g->changeZephSpeed(1.5f);  // no cursor yet: only the ratio
  EXPECT_FLOAT_EQ(g->speedRatio, 1.5f);
  EXPECT_TRUE(calls.empty());

  registerOnly(B::Zeph, 0, F::floatArg);
  g->changeZephSpeed(0.5f);
  EXPECT_FLOAT_EQ(g->speedRatio, 0.5f);
  registerOnly(B::MP, 1, F::pointObjectSel);
  g->createSubCumberReplication(pf::Point(6, 7), &marker, pf::sel(&Recorder::onNone));
  EXPECT_EQ(calls, (std::vector<std::string>{"float 0.500000", "replication 6.000000 marker"}));
}

TEST_F(HubTest, AFreshHubStartsWithNoCellsAndZeroSpeed) {
  EXPECT_EQ(g->getZephPoint(), IntPoint(-1, -1));
  EXPECT_EQ(g->getMainCumberPoint(), IntPoint(-1, -1));
  EXPECT_EQ(g->speedRatio, 0.0f);
  EXPECT_FALSE(g->isGameEnded);
  EXPECT_EQ(g->mapState[0][0], mapOutline);
  EXPECT_EQ(g->mapState[161][216], mapOutline);
  EXPECT_EQ(g->mapState[1][1], mapEmpty);
  EXPECT_EQ(g->mapState[160][215], mapEmpty);
}

// Every message name written in the game's sources (calls, and the rows of other tables that are
// sent later) is a row of the hub, and every row is sent somewhere but the six no sender uses yet.
TEST(HubNames, TheSourcesSendTheTablesNames) {
  const std::set<std::string> unsent = {
      "Main_startSpecialAttack", "Main_stopSpecialAttack", "MP_protectedAP25",
      "MP_protectedAP26",        "MP_protectedAP27",       "MP_protectedAP33",
  };
  const std::regex literal(R"re("((Main|Zeph|MS|PM|MP|CP|EP|MFP|VS|SW|UI)_[A-Za-z0-9]+)")re");
  std::set<std::string> written;
  namespace fs = std::filesystem;
  for (const char* folder :
       {"app", "data", "net", "ui", "play", "enemies", "weapons", "stages", "front", "social"})
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / folder)) {
      const fs::path& file = entry.path();
      if (file.extension() != ".cpp" && file.extension() != ".h") continue;
      if (file.filename() == "hub_messages.h") continue;  // the table itself
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
        written.insert((*it)[1]);
    }
  std::set<std::string> expected;
  for (const Row& r : kRows)
    if (!unsent.count(r.name)) expected.insert(r.name);
  EXPECT_EQ(written, expected);
}

}  // namespace
