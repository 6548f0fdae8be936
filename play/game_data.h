// The play's singleton: the field grid, the cursor's and the boss's cells, and the in-game message
// hub. Inside a play, objects never call each other: each receiver registers itself and its member
// functions in a block here, and a sender names a message ("MP_startFire") and passes its
// arguments. One table (play/hub_messages.h) holds every message with its argument form and its
// slot; a literal name is checked against it when compiled.
//
//   GameData::sharedGameData()->regBlock(HubBlock::MS, this, {pf::sel(&MapScanner::scanMap),
//                                                            pf::sel(&MapScanner::resetRects)});
//
// Rendering thread only. Receivers are held without a reference; the play scene withdraws every
// registration when it leaves, so a message sent during its teardown reaches no freed receiver.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/object.h"
#include "play/field_view.h"
#include "play/hub_messages.h"
#include "play/int_geometry.h"

namespace pf {
class Array;
class Node;
}  // namespace pf

// The start shapes drawn into a fresh grid.
enum SetMapType {
  setMapBorder = 1,   // rectangle and the whole border
  setMapSquares = 2,  // eight fixed squares
  setMapDashed = 3,   // rectangle and a dashed border
  setMapNine = 4,     // nine squares, 3 x 3
  setMapColumns = 5,  // rectangle and the left and right columns
  setMapRows = 6,     // rectangle and the bottom and top rows
  setMapCross = 7,    // broken cross and a small rectangle
  setMapRect = 8,     // rectangle only
};

using SelInt = void (pf::Object::*)(int);

// One member-function type per argument form. The alternative's index is the form.
using HubSlot = std::variant<std::monostate,                                            // empty
                             void (pf::Object::*)(),                                    // none
                             void (pf::Object::*)(float),                               // float
                             void (pf::Object::*)(pf::Object*),                         // object
                             void (pf::Object::*)(bool),                                // bool
                             void (pf::Object::*)(int),                                 // int
                             void (pf::Object::*)(pf::Point, pf::Color4F),              // point, colour
                             void (pf::Object::*)(IntPoint),                            // cell
                             void (pf::Object::*)(IntPointVector),                      // segment
                             void (pf::Object::*)(pf::Point, bool),                     // point, bool
                             void (pf::Object::*)(IntPoint, pf::Object*, SelInt),       // cell, callback
                             void (pf::Object::*)(pf::Object*, float, float),           // object, 2 floats
                             void (pf::Object::*)(int, int, float),                     // 2 ints, float
                             void (pf::Object::*)(int, int, float, pf::Point),          // + point
                             int (pf::Object::*)(),                                     // int getter
                             pf::Node* (pf::Object::*)(),                               // node getter
                             pf::Array* (pf::Object::*)(),                              // array getter
                             void (pf::Object::*)(pf::Point, pf::Object*, pf::SelVoid)  // replication
                             >;

static_assert(static_cast<std::size_t>(HubForm::pointObjectSel) + 1 == std::variant_size_v<HubSlot>);

std::span<const HubMessage> hubMessages();
int hubBlockSize(HubBlock block);

class GameData : public pf::Object {
 public:
  static constexpr int kMapWidth = field::kGridWidth;    // x 0..161, the ring at 0 and 161
  static constexpr int kMapHeight = field::kGridHeight;  // y 0..216, the ring at 0 and 216
  static constexpr int kPlayCells = field::kPlayCells;

  static GameData* sharedGameData();
  // Drops the singleton; the next sharedGameData() makes a fresh one (tests).
  static void resetShared();

  field::Grid mapState = {};          // [x][y] of mapType
  int currentZephState = 0;           // copy of the cursor's zephState
  float speedRatio = 0;               // the cursor's speed ratio, 1.0 after a reset
  pf::Ref<IntPoint> zephPoint;        // (-1,-1) when there is no cursor
  pf::Ref<IntPoint> mainCumberPoint;  // (-1,-1) when there is no boss
  bool isGameEnded = false;           // from a clear until GO or the next reset: drops gated messages
  // The end of a play (clear, time-out, going home, the cursor's death), until the next play
  // starts. After it nothing kills, crashes a cell, hurts the boss, pays or starts an attack.
  bool isPlayOver = false;
  void endPlay() { isPlayOver = true; }
  // What slows or speeds the cursor, each holding its own factor (1.0 when it holds none).
  enum t_speedShare { speedShareCobweb, speedShareFastPet, speedShareCount };
  float speedShares[speedShareCount] = {1.0f, 1.0f};

  void myInit();
  // A fresh grid, (-1,-1) cells, every registration withdrawn, speed 1.0 and the gate open.
  void resetGameData();

  IntPoint getZephPoint() const { return *zephPoint; }
  IntPoint getMainCumberPoint() const { return *mainCumberPoint; }

  // Start shapes: pick the stage's shape, draw it into the fresh grid and set the gold rate.
  void initStartRect();
  void setStartMap(int shape);
  void setInitRect(IntPoint origin, IntSize size);

  // Registration: the receiver and its member functions in slot order (an empty slot is
  // std::monostate). Refused, and nothing changes, when the count or a member's form does not
  // match the block's rows.
  [[nodiscard]] bool regBlock(HubBlock block, pf::Object* receiver, const std::vector<HubSlot>& slots);
  [[nodiscard]] bool regMP(pf::Object* receiver, const std::vector<HubSlot>& slots) {
    return regBlock(HubBlock::MP, receiver, slots);
  }
  [[nodiscard]] bool regCP(pf::Object* receiver, const std::vector<HubSlot>& slots) {
    return regBlock(HubBlock::CP, receiver, slots);
  }
  // Clears every block of this receiver (a receiver leaving before the scene does).
  void withdraw(pf::Object* receiver);
  // Clears every block; the hub then drops every message. The play scene calls it on leaving.
  void withdrawAll();
  pf::Object* receiver(HubBlock block) const;

  // Dispatch. A name travels only through the form of its row; a miss calls nothing.
  void communication(HubName name);  // logs "not found function" on a miss
  void communication(HubName name, float value);
  void communication(HubName name, pf::Object* object);
  void communication(HubName name, bool value);
  void communication(HubName name, int value);
  void communication(HubName name, pf::Point point, pf::Color4F colour);
  void communication(HubName name, IntPoint cell);
  void communication(HubName name, IntPointVector step);
  void communication(HubName name, pf::Point point, bool value);
  void communication(HubName name, IntPoint cell, pf::Object* target, SelInt callback);
  void communication(HubName name, pf::Object* object, float a, float b);
  void communication(HubName name, int a, int b, float c);
  void communication(HubName name, int a, int b, float c, pf::Point point);
  int getCommunication(HubName name);              // 0 on a miss
  pf::Node* getCommunicationNode(HubName name);    // null on a miss
  pf::Array* getCommunicationArray(HubName name);  // null on a miss

  // The two unnamed slots. The speed change also writes speedRatio, cursor or not.
  void changeZephSpeed(float ratio);
  // Sets one holder's factor and gives the cursor the product of all of them, so a holder that
  // ends takes back only its own share.
  void changeZephSpeedShare(t_speedShare holder, float factor);
  void createSubCumberReplication(pf::Point point, pf::Object* target, pf::SelVoid done);

 private:
  struct Block {
    pf::Object* receiver = nullptr;
    HubSlot slots[27];
  };

  GameData() = default;
  void freshGrid();
  void drawRandomRect(int maxWidth, int maxHeight);

  // The receiver and member of a name sent through `form`, or none.
  template <HubForm F>
  auto find(std::string_view name) const
      -> std::pair<pf::Object*, std::variant_alternative_t<static_cast<std::size_t>(F), HubSlot>>;
  template <HubForm F, class... A>
  bool deliver(std::string_view name, A... args);

  Block blocks_[kHubBlockCount];
};
