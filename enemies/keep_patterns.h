// The timed states held in the dispatcher's keep slots: 23 cobweb, 24 darkness, 25 stun hammer,
// 26 freezing fog, 27 sleep, 33 reversed controls, 34 invisible boss; and 32, the teleport, which
// holds no slot and ends at once.
//
// One pattern, KeepPattern, runs them all from a row: its frames, the message sent at the start and
// on a restart, the message sent when the count runs out, the messages of the end, and whether the
// pattern goes at once or once its pictures are gone. The end is stopFrame(), one path taken by the
// count and by the protected end alike (which skips only the count's own message); it acts once.
// A completion while the slot holds the pattern restarts the count instead of building a second
// one (restart()); the pattern always sends its slot's delete message before it goes.
//
// The effects themselves belong to the cursor, the play scene and the boss; the patterns count
// frames and send hub messages. The cobweb holds its own share of the cursor's speed.
// Rendering thread only.
#pragma once

#include "enemies/attack_pattern.h"
#include "platform/scene/sprite.h"

struct KeepRow {
  int code;
  int keepFrames;
  const char* startMessage;     // at the build; null for none
  bool startAgainOnRestart;     // the start message is sent again by a restart
  const char* countEndMessage;  // when the count runs out, before the end; null for none
  const char* stopMessage;      // by every end, before the delete message; null for none
  const char* deleteMessage;    // empties the slot
  bool removesAtOnce;           // removed at the end, else once its children are gone
};

const KeepRow* keepRow(int code);  // null for a code without a timed state

class KeepPattern : public AttackPattern {
 public:
  void framing(float dt);
  void restart();    // the count back to 0 (and the start message again where the row says so)
  void stopFrame();  // the one end; once only
  bool isStopped() const { return stopped_; }

  int keepFrames = 0;
  int keepCount = 0;
  const KeepRow* row = nullptr;

  bool start(int code);  // the row's start; false for a code without one

 protected:
  virtual void onStart() {}
  virtual void onRestart() {}
  virtual void onStop() {}

 private:
  bool stopped_ = false;
};

class AP_Missile25 : public KeepPattern {
 public:
  static AP_Missile25* create();
};
class AP_Missile26 : public KeepPattern {
 public:
  static AP_Missile26* create();
};
class AP_Missile27 : public KeepPattern {
 public:
  static AP_Missile27* create();
};
class AP_Missile33 : public KeepPattern {
 public:
  static AP_Missile33* create();
};
class AP_Missile34 : public KeepPattern {
 public:
  static AP_Missile34* create();
};

// The cobweb: its picture grows over the field and the cursor runs at half speed while it holds.
class AP_Missile23 : public KeepPattern {
 public:
  static constexpr float kSlowShare = 0.5f;
  static AP_Missile23* create();
  void removeCobweb();
  pf::Sprite* cobwebSprite = nullptr;

 protected:
  void onStart() override;
  void onStop() override;
};

// A darkness picture: grows for 20 frames to scale 4, holds until frame 100, fades out by frame 300.
class SightOut : public pf::Sprite {
 public:
  static SightOut* create();
  void myAction(float dt);
  int sightCount = 0;
  float sightAlpha = 255;
};

// The darkness: one SightOut at the start and one more at every restart.
class AP_Missile24 : public KeepPattern {
 public:
  static AP_Missile24* create();
  void updateSightOut();

 protected:
  void onStart() override { updateSightOut(); }
  void onRestart() override { updateSightOut(); }
};

// The teleport: "CP_startTeleport", then the pattern goes in the next frame.
class AP_Missile32 : public AttackPattern {
 public:
  static AP_Missile32* create();
  bool myInit();
};
