// The difficulty of a stage: constants of the build looked up by chapter (1..20) and stage (1..5).
// Chapters 11..20 are the hard versions of 1..10; most tables repeat through (chapter - 1) mod 10.
#pragma once

#include <utility>

#include "platform/base/geometry.h"
#include "platform/base/object.h"

class RandomSelector;

// Parameter records of the bullet and thrown-object attacks.
struct BD_P2 {
  float speed = 0;
  pf::Size size;
  int count = 0;
  BD_P2() = default;
  BD_P2(float s, int c, pf::Size sz) : speed(s), size(sz), count(c) {}
};

struct BD_P3 {
  float speed = 0;
  pf::Size size;
  int totalFrame = 0;
  int interval = 0;
  BD_P3() = default;
  BD_P3(float s, int total, int every, pf::Size sz)
      : speed(s), size(sz), totalFrame(total), interval(every) {}
};

struct BD_P4 {
  float speed = 0;
  pf::Size size;
  int totalFrame = 0;
  int interval = 0;
  float halfSpread = 0;
  int count = 0;
  BD_P4() = default;
  BD_P4(float s, int total, int every, pf::Size sz, float half, int c)
      : speed(s), size(sz), totalFrame(total), interval(every), halfSpread(half), count(c) {}
};

struct BD_P9 {
  float speed = 0;
  pf::Size size;
  int interval = 0;
  BD_P9() = default;
  BD_P9(float s, pf::Size sz, int every) : speed(s), size(sz), interval(every) {}
};

class BalanceData : public pf::Object {
 public:
  static BalanceData* sharedInstance();

  float getMaxBossLife(int chapter, int stage) const;
  int getSubCumberCnt(int chapter, int stage) const;
  int getSecondSubCumberType(int chapter, int stage) const;
  int getAttackRate(int chapter, int stage) const;  // frames
  // Appends the stage's weighted attack codes; chapters 15, 16, 19 and 20 draw one lrand48().
  void setAttackPattern(RandomSelector* selector, int chapter, int stage) const;

  std::pair<BD_P2, float> getValuePattern1(int chapter, int stage) const;  // shot, radius
  BD_P2 getValuePattern2(int chapter, int stage) const;
  BD_P3 getValuePattern3(int chapter, int stage) const;
  BD_P4 getValuePattern4(int chapter, int stage) const;
  BD_P2 getValuePattern5(int chapter, int stage) const;
  BD_P2 getValuePattern8(int chapter, int stage) const;
  BD_P9 getValuePattern9(int chapter, int stage) const;
  std::pair<float, pf::Size> getValuePattern11(int chapter, int stage) const;
  BD_P2 getValuePattern14(int chapter, int stage) const;
  std::pair<BD_P2, int> getValuePattern18(int chapter, int stage) const;
  std::pair<int, int> getValuePattern28(int chapter, int stage) const;  // radius, count
};
