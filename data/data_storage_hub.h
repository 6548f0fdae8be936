// The settings hub: the only road to the player's persistent values. A closed set of keys names
// every value; the hub turns a key and up to two numbers into the save-file name and converts
// integers and booleans to and from the texts the save file keeps. Every store rewrites the file.
//
// Stored texts: integers in decimal, read by their leading sign and digits (0 when there are none);
// booleans "true"/"false", read as true unless the text is "false"; texts as they are. Absent
// values read as 0, false or the empty text.
//
// Rendering thread only.
#pragma once

#include <string>

#include "platform/base/geometry.h"
#include "platform/base/object.h"

class SaveData;

// The element-level key of element e (t_ElementCode 0..6) is 6 + e.
enum t_DSH_Key {
  kDSH_Key_lastSelectedChapter = 0,  // "lsc"
  kDSH_Key_chapterOpened,            // "oc%d" (chapter)
  kDSH_Key_stageRank,                // "c%ds%dr" (chapter, stage)
  kDSH_Key_stageHighScore,           // "c%ds%dhs" (chapter, stage)
  kDSH_Key_lastSelectedStage,        // "c%dlss" (chapter)
  kDSH_Key_stageOpened,              // "oc%ds%d" (chapter, stage)
  kDSH_Key_elementLevelEmpty,        // "ele"
  kDSH_Key_elementLevelLife,         // "ell"
  kDSH_Key_elementLevelFire,         // "elf"
  kDSH_Key_elementLevelWater,        // "elw"
  kDSH_Key_elementLevelWind,         // "eln"
  kDSH_Key_elementLevelLightning,    // "elt"
  kDSH_Key_elementLevelPlasma,       // "elp"
  kDSH_Key_lastSelectedElement,      // "lse"
  kDSH_Key_savedStar,                // "ss" (rubies)
  kDSH_Key_savedGold,                // "sg"
  kDSH_Key_notFirstExecute,          // "nfe"
  kDSH_Key_musicMode,                // "mo"
  kDSH_Key_serverTime,               // "st"
  kDSH_Key_brushCount,               // "bc"
  kDSH_Key_brushTime,                // "bt"
  kDSH_Key_fmHistoryHead,            // "fmhen"
  kDSH_Key_fmHistoryFriendId,        // "fmhi%d" (slot), text
  kDSH_Key_fmHistoryTime,            // "fmht%d" (slot)
  kDSH_Key_fmHistoryNext,            // "fmhal%d" (slot)
  kDSH_Key_isBoughtInfinityBrush,    // "ibi"
  kDSH_Key_isRemovedAd,              // "irad"
  kDSH_Key_review,                   // "review"
  kDSH_Key_firstLoginDone,           // "ifl"
  kDSH_Key_lastSelectedPet,          // "lsp"
  kDSH_Key_petCount,                 // "tspc"
  kDSH_Key_slotPetCode,              // "spc%d" (slot, from 1)
  kDSH_Key_openSlotCount,            // "osc"
};

inline constexpr int kDSH_KeyCount = 33;

// The numbers a key's name takes, in order.
enum class DSH_Placeholders { none, chapter, chapterStage, slot };
enum class DSH_Type { integer, boolean, text };

struct DSH_KeyRow {
  t_DSH_Key key;
  const char* name;  // printf-like: each "%d" takes the next number
  DSH_Placeholders placeholders;
  DSH_Type type;
};

// The key table, one row per key in key order.
const DSH_KeyRow* dshKeyTable();

class DataStorageHub : public pf::Object {
 public:
  // The stores made during its life reach the save file in one write when it ends (nested
  // batches write once, at the end of the outermost).
  class Batch {
   public:
    explicit Batch(DataStorageHub* hub);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SaveData* save_;
  };

  // The first call loads the save file.
  static DataStorageHub* sharedInstance();

  // The name or name format of a key; the empty text for a number outside the table.
  std::string getKey(t_DSH_Key key) const;
  // The formatted save-file name; the empty text for an unknown key or too few numbers.
  std::string formatName(t_DSH_Key key, const int* numbers, int count) const;

  int getIntegerForKey(t_DSH_Key key);
  int getIntegerForKey(t_DSH_Key key, int a);
  int getIntegerForKey(t_DSH_Key key, int a, int b);
  void setIntegerForKey(t_DSH_Key key, int value);
  void setIntegerForKey(t_DSH_Key key, int a, int value);
  void setIntegerForKey(t_DSH_Key key, int a, int b, int value);

  bool getBoolForKey(t_DSH_Key key);
  bool getBoolForKey(t_DSH_Key key, int a);
  bool getBoolForKey(t_DSH_Key key, int a, int b);
  void setBoolForKey(t_DSH_Key key, bool value);
  void setBoolForKey(t_DSH_Key key, int a, bool value);
  void setBoolForKey(t_DSH_Key key, int a, int b, bool value);

  std::string getStringForKey(t_DSH_Key key, int a);
  void setStringForKey(t_DSH_Key key, int a, const std::string& text);

  // Run-time values, never saved; zero until set.
  float screenScale = 0;         // device pixels per pixel of the 640 x 960 reference
  pf::Size letterboxOffset;      // device-pixel margin of the 320 x 480 design area
  SaveData* saveData = nullptr;  // the loaded save file
  float goldRate = 0;            // the current stage's gold per 1.5 % captured

 private:
  DataStorageHub() = default;
  int readInt(t_DSH_Key key, const int* numbers, int count);
  bool readBool(t_DSH_Key key, const int* numbers, int count);
  void store(t_DSH_Key key, const int* numbers, int count, const std::string& text);
};
