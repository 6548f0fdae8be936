// The play report the result screen sends to the game server ("writelog", category
// "game_result"): one line of "name:value" fields joined by "|", in the order
//   dI (device information), s (chapter-stage), pT (play seconds), iC (1 cleared, else 0),
//   gr (stars of the play), go (gold earned), tg (gold now), pet (pet code of the selected slot),
//   e (selected element), l (that element's level), b (brushes).
// Every field is cleaned before it goes in, so no value can add or shift a field.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class DataStorageHub;

struct PlayReport {
  static constexpr std::size_t kMaxFieldBytes = 128;
  static constexpr const char* kCategory = "game_result";

  std::string deviceInfo;
  int chapter = 0, stage = 0;
  int playTime = 0;
  bool cleared = false;
  int stars = 0;
  int goldEarned = 0, goldNow = 0;
  int pet = 0;
  int element = 0, elementLevel = 0;
  int brushes = 0;

  // The last play as the shared state, the selection and the save hold it now.
  static PlayReport collect();
  std::string line() const;

  // "|" becomes "l", every control character a space, and the text is cut to kMaxFieldBytes
  // bytes without splitting a UTF-8 sequence.
  static std::string cleanField(std::string_view text);
  // The stored level of an element; 0 for a code outside 0..6, whose key would be another value's.
  static int elementLevelOf(DataStorageHub* hub, int element);
};
