// Texts the player reads, by integer key, in the device's language. Eight tables (ko, en, ja, de,
// es, fr, zh, it) are filled at the first use; the language is read on every request, and any
// language without a table gets English. Keys without text give the empty text.
//
// Rendering thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/base/object.h"

enum MyLocalKey_ {
  kMyLocalKey_canNotConnectedServer = 1,
  kMyLocalKey_touchTheScreen = 2,
  kMyLocalKey_tutorialGameIntro = 3,
  kMyLocalKey_tutorialControls = 4,
  kMyLocalKey_tutorialGestureRight = 5,
  kMyLocalKey_tutorialGestureTop = 6,
  kMyLocalKey_tutorialGestureLeft = 7,
  kMyLocalKey_tutorialGestureBottom = 8,
  kMyLocalKey_tutorialAreaAcquired = 9,
  kMyLocalKey_tutorialMoveIntro = 10,
  kMyLocalKey_tutorialMoveAlongEdges = 11,
  kMyLocalKey_tutorialMoveLeft = 12,
  kMyLocalKey_tutorialStopMoving = 13,
  kMyLocalKey_tutorialTouchScreen = 14,
  // 15 has no text.
  kMyLocalKey_tutorialInterface = 16,
  kMyLocalKey_tutorialChapterScreen = 17,
  kMyLocalKey_tutorialChapter = 18,
  kMyLocalKey_tutorialFacebookLogin = 19,
  kMyLocalKey_tutorialLoginHint = 20,
  kMyLocalKey_tutorialStageScreen = 21,
  kMyLocalKey_tutorialStage = 22,
  kMyLocalKey_tutorialStageInfo = 23,
  kMyLocalKey_tutorialSelectedProperty = 24,
  kMyLocalKey_tutorialProperty = 25,
  kMyLocalKey_tutorialSelectedItem = 26,
  kMyLocalKey_tutorialItem = 27,
  kMyLocalKey_tutorialStartButton = 28,
  kMyLocalKey_tutorialEnd = 29,
  kMyLocalKey_loadingSpecialImage = 30,
  kMyLocalKey_loadingThinLine = 31,
  kMyLocalKey_loadingCornerDraw = 32,
  kMyLocalKey_loadingFacebookScores = 33,
  kMyLocalKey_loadingInvite = 34,
  kMyLocalKey_loadingReceivedBrushes = 35,
  kMyLocalKey_loadingEasyAttack = 36,
  kMyLocalKey_loadingStartArea = 37,
  kMyLocalKey_loadingBlockStatus = 38,
  kMyLocalKey_loadingSpeedUp = 39,
  kMyLocalKey_loadingSilence = 40,
  kMyLocalKey_loadingSpeedDown = 41,
  kMyLocalKey_loadingProperty = 42,
  // 43 has no text.
  kMyLocalKey_loadingPropertyWord = 44,
  kMyLocalKey_loadingLoginReward = 45,
  kMyLocalKey_noSelectedItem = 46,
  kMyLocalKey_alreadyPurchased = 47,
  kMyLocalKey_maxTwoItems = 48,
  kMyLocalKey_notEnoughGold = 49,
  kMyLocalKey_goToStore = 50,
  kMyLocalKey_noBrush = 51,
  kMyLocalKey_notEnoughRuby = 52,
  kMyLocalKey_exitGame = 53,
  kMyLocalKey_reviewRefill = 54,
  kMyLocalKey_goToGallery = 55,
  kMyLocalKey_hardChapterOpened = 56,
  kMyLocalKey_shieldDisappear = 57,
  kMyLocalKey_itemEasyAttack = 58,
  kMyLocalKey_itemStartArea = 59,
  kMyLocalKey_itemBlockStatus = 60,
  kMyLocalKey_itemSpeedUp = 61,
  kMyLocalKey_itemSilence = 62,
  kMyLocalKey_itemSpeedDown = 63,
  kMyLocalKey_moreAppsReward = 64,
  kMyLocalKey_giftCodeOncePerHour = 65,
  kMyLocalKey_giftCodeIncorrect = 66,
  kMyLocalKey_giftCodeUsed = 67,
  kMyLocalKey_giftCodeIssuer = 68,
  kMyLocalKey_goHomeAndExit = 69,
  kMyLocalKey_threeStarGallery = 70,
  kMyLocalKey_canUseItem = 71,  // ends with a blank in English: the item's name follows
  kMyLocalKey_needUpdate = 72,
  kMyLocalKey_newVersion = 73,
  kMyLocalKey_playNow = 74,
  kMyLocalKey_brushSent = 75,  // "%s": the sender's name, filled with fillText
  kMyLocalKey_petEmpty = 76,
  kMyLocalKey_petAttack = 77,
  kMyLocalKey_petGold = 78,
  kMyLocalKey_petFast = 79,
  kMyLocalKey_petSilence = 80,
  kMyLocalKey_petSlow = 81,
};

inline constexpr int kMyLocalKeyFirst = 1;
inline constexpr int kMyLocalKeyLast = 81;

// Replaces every "%s" of text with value, once, without reading value as a format: a name that
// holds "%s" or "%n" lands in the result as it is.
std::string fillPlaceholder(std::string_view text, std::string_view value);

class MyLocal : public pf::Object {
 public:
  // The first call creates the store and fills all eight tables.
  static MyLocal* sharedInstance();

  // Creates the eight tables, in the order ko, en, ja, de, es, fr, zh, it; a later call keeps them.
  void initLocal();

  // The device's language code, read anew on every call.
  std::string getLocalCode() const;

  // The text of key in the device language, or in English when that language has no table; the
  // empty text for a key without text. The reference stays valid for the life of the process.
  const std::string& getLocalForKey(int key);

  // The text of key with value in place of "%s" (key 75: a friend's name from outside).
  std::string fillText(int key, std::string_view value);

  // The language code found by the last request; empty before the first.
  const std::string& lastLocalCode() const { return lastCode_; }

  // The table of a language code, or null when there is none.
  const std::map<int, std::string>* tableFor(const std::string& code) const;

 private:
  MyLocal() = default;

  std::map<std::string, std::map<int, std::string>> tables_;
  std::string lastCode_;
};
