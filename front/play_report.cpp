/*
 * Gathers the figures of the last play into a value object and formats them as one text line for
 * the server log. collect() copies everything from the shared state, the map selection and the
 * save, so line() works on a snapshot that later changes to those objects cannot alter.
 */
#include "front/play_report.h"

#include <utility>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/selected_map_data.h"
#include "net/bramble.h"

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx: 0xA9 & 0xC0 is 0x80 and matches, while the lead
// byte 0xC3 gives 0xC0 and does not.
bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

std::string PlayReport::cleanField(std::string_view text) {
  std::string out;
  out.reserve(text.size() < kMaxFieldBytes ? text.size() : kMaxFieldBytes);
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // C1 controls, U+0080..U+009F, are the two bytes C2 80..C2 9F.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      out += ' ';
      // The second byte is skipped as well, so the pair becomes one space and no lone continuation
      // byte is left behind.
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else if (c == '|') {
      out += 'l';
    } else {
      out += static_cast<char>(c);
    }
  }
  if (out.size() > kMaxFieldBytes) {
    // out[cut] is the first byte to be dropped. If a three-byte character fills bytes 127..129,
    // out[128] is a continuation byte, so cut steps back to the lead byte at 127 and the whole
    // character goes.
    std::size_t cut = kMaxFieldBytes;
    while (cut > 0 && isContinuation(static_cast<unsigned char>(out[cut]))) --cut;
    out.resize(cut);
  }
  return out;
}

int PlayReport::elementLevelOf(DataStorageHub* hub, int element) {
  if (element < 0 || element > 6) return 0;
  // Relies on the level keys following kDSH_Key_elementLevelEmpty in element order: element 3
  // reads the key three places after it.
  return hub->getIntegerForKey(static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + element));
}

PlayReport PlayReport::collect() {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  RaziDodeData* state = RaziDodeData::sharedInstance();
  SelectedMapData* map = SelectedMapData::sharedInstance();
  PlayReport r;
  r.deviceInfo = Bramble::get()->getDeviceInfo();
  r.chapter = map->selectedChapter;
  r.stage = map->selectedStage;
  r.playTime = state->playTime;
  r.cleared = state->isClear;
  r.stars = state->grade;
  r.goldNow = hub->getIntegerForKey(kDSH_Key_savedGold);
  // Negative when the save now holds less gold than the play started with.
  r.goldEarned = r.goldNow - state->startGold;
  // The last selected pet is a slot number, so it serves as the index under which the pet code is
  // read.
  r.pet = hub->getIntegerForKey(kDSH_Key_slotPetCode, hub->getIntegerForKey(kDSH_Key_lastSelectedPet));
  r.element = hub->getIntegerForKey(kDSH_Key_lastSelectedElement);
  r.elementLevel = elementLevelOf(hub, r.element);
  r.brushes = state->brushCount;
  return r;
}

std::string PlayReport::line() const {
  const std::pair<const char*, std::string> fields[] = {
      {"dI", deviceInfo},
      {"s", std::to_string(chapter) + "-" + std::to_string(stage)},
      {"pT", std::to_string(playTime)},
      {"iC", cleared ? "1" : "0"},
      {"gr", std::to_string(stars)},
      {"go", std::to_string(goldEarned)},
      {"tg", std::to_string(goldNow)},
      {"pet", std::to_string(pet)},
      {"e", std::to_string(element)},
      {"l", std::to_string(elementLevel)},
      {"b", std::to_string(brushes)},
  };
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '|';
    out += name;
    out += ':';
    out += cleanField(value);
  }
  return out;
}
