/*
 * Turns a key and its numbers into a save-file name, then reads or writes the text under that name
 * in SaveData. The public getters and setters pack their numbers into an array and pass through
 * readInt, readBool or store, which get the name from formatName; getStringForKey does this
 * itself. An empty name means the request cannot be met: reads then give the zero value and writes
 * are dropped with a log line. The hub caches no values, so what is read is what SaveData holds at
 * that moment.
 */
#include "data/data_storage_hub.h"

#include "data/save_data.h"
#include "platform/base/log.h"

namespace {

using P = DSH_Placeholders;
using T = DSH_Type;

// rowOf uses the key's number as the index, so the rows must stand in enum order; a row out of
// place would send a key to another key's name. The key column is not compared at lookup.
constexpr DSH_KeyRow kKeys[kDSH_KeyCount] = {
    {kDSH_Key_lastSelectedChapter, "lsc", P::none, T::integer},
    {kDSH_Key_chapterOpened, "oc%d", P::chapter, T::boolean},
    {kDSH_Key_stageRank, "c%ds%dr", P::chapterStage, T::integer},
    {kDSH_Key_stageHighScore, "c%ds%dhs", P::chapterStage, T::integer},
    {kDSH_Key_lastSelectedStage, "c%dlss", P::chapter, T::integer},
    {kDSH_Key_stageOpened, "oc%ds%d", P::chapterStage, T::boolean},
    {kDSH_Key_elementLevelEmpty, "ele", P::none, T::integer},
    {kDSH_Key_elementLevelLife, "ell", P::none, T::integer},
    {kDSH_Key_elementLevelFire, "elf", P::none, T::integer},
    {kDSH_Key_elementLevelWater, "elw", P::none, T::integer},
    {kDSH_Key_elementLevelWind, "eln", P::none, T::integer},
    {kDSH_Key_elementLevelLightning, "elt", P::none, T::integer},
    {kDSH_Key_elementLevelPlasma, "elp", P::none, T::integer},
    {kDSH_Key_lastSelectedElement, "lse", P::none, T::integer},
    {kDSH_Key_savedStar, "ss", P::none, T::integer},
    {kDSH_Key_savedGold, "sg", P::none, T::integer},
    {kDSH_Key_notFirstExecute, "nfe", P::none, T::boolean},
    {kDSH_Key_musicMode, "mo", P::none, T::integer},
    {kDSH_Key_serverTime, "st", P::none, T::integer},
    {kDSH_Key_brushCount, "bc", P::none, T::integer},
    {kDSH_Key_brushTime, "bt", P::none, T::integer},
    {kDSH_Key_fmHistoryHead, "fmhen", P::none, T::integer},
    {kDSH_Key_fmHistoryFriendId, "fmhi%d", P::slot, T::text},
    {kDSH_Key_fmHistoryTime, "fmht%d", P::slot, T::integer},
    {kDSH_Key_fmHistoryNext, "fmhal%d", P::slot, T::integer},
    {kDSH_Key_isBoughtInfinityBrush, "ibi", P::none, T::boolean},
    {kDSH_Key_isRemovedAd, "irad", P::none, T::boolean},
    {kDSH_Key_review, "review", P::none, T::boolean},
    {kDSH_Key_firstLoginDone, "ifl", P::none, T::boolean},
    {kDSH_Key_lastSelectedPet, "lsp", P::none, T::integer},
    {kDSH_Key_petCount, "tspc", P::none, T::integer},
    {kDSH_Key_slotPetCode, "spc%d", P::slot, T::integer},
    {kDSH_Key_openSlotCount, "osc", P::none, T::integer},
};

// The least count of numbers formatName accepts for a row; chapterStage needs 2, slot needs 1.
int numbersNeeded(P p) {
  switch (p) {
    case P::none:
      return 0;
    case P::chapter:
    case P::slot:
      return 1;
    case P::chapterStage:
      return 2;
  }
  return 0;
}

// Null for a number outside 0 to 32, which callers must test before use.
const DSH_KeyRow* rowOf(t_DSH_Key key) {
  int k = static_cast<int>(key);
  return (k >= 0 && k < kDSH_KeyCount) ? &kKeys[k] : nullptr;
}

}  // namespace

const DSH_KeyRow* dshKeyTable() {
  return kKeys;
}

DataStorageHub* DataStorageHub::sharedInstance() {
  static DataStorageHub* hub = [] {
    SaveData* store = SaveData::sharedObject();
    // A store that is already loaded is taken as it is, not loaded a second time.
    if (!store->isLoaded()) store->createJSON();
    auto* h = new DataStorageHub;
    h->saveData = store;
    return h;
  }();
  return hub;
}

// Keeps its own copy of the store pointer, so the destructor releases the same store that was
// held, even if the hub's saveData changes in between. With a null store both ends do nothing.
DataStorageHub::Batch::Batch(DataStorageHub* hub) : save_(hub->saveData) {
  if (save_) save_->holdWrites();
}

DataStorageHub::Batch::~Batch() {
  if (save_) save_->releaseWrites();
}

std::string DataStorageHub::getKey(t_DSH_Key key) const {
  const DSH_KeyRow* row = rowOf(key);
  return row ? row->name : "";
}

// Copies the row's name and puts the next number in place of each "%d": stageHighScore with {3, 2}
// turns "c%ds%dhs" into "c3s2hs". Numbers beyond those the name takes are ignored, and numbers may
// be null when count is 0.
std::string DataStorageHub::formatName(t_DSH_Key key, const int* numbers, int count) const {
  const DSH_KeyRow* row = rowOf(key);
  if (!row || count < numbersNeeded(row->placeholders)) return {};
  std::string name;
  int next = 0;
  for (const char* c = row->name; *c; ++c) {
    // Looking at c[1] stays inside the text, because c[0] is '%' by then and at worst the
    // terminator follows.
    if (c[0] == '%' && c[1] == 'd' && next < count) {
      name += std::to_string(numbers[next++]);
      // Steps over the 'd'; the loop's own increment has passed the '%'.
      ++c;
    } else {
      name += *c;
    }
  }
  return name;
}

int DataStorageHub::readInt(t_DSH_Key key, const int* numbers, int count) {
  std::string name = formatName(key, numbers, count);
  if (name.empty()) return 0;
  return saveData->getValue(name, 0);
}

// An absent value comes back as the default "false". Any other text, "0" included, reads as true.
bool DataStorageHub::readBool(t_DSH_Key key, const int* numbers, int count) {
  std::string name = formatName(key, numbers, count);
  if (name.empty()) return false;
  return saveData->getValue(name, std::string("false")) != "false";
}

// Every setter ends here with its value already turned into text. The log line also covers a known
// key given too few numbers, not just an unknown key.
void DataStorageHub::store(t_DSH_Key key, const int* numbers, int count, const std::string& text) {
  std::string name = formatName(key, numbers, count);
  if (name.empty()) {
    pf::log("store to unknown save key %d ignored", static_cast<int>(key));
    return;
  }
  saveData->setKeyValue(name, text);
}

int DataStorageHub::getIntegerForKey(t_DSH_Key key) {
  return readInt(key, nullptr, 0);
}
int DataStorageHub::getIntegerForKey(t_DSH_Key key, int a) {
  return readInt(key, &a, 1);
}
// The order matters: a fills the first "%d" and b the second, so chapter comes before stage.
int DataStorageHub::getIntegerForKey(t_DSH_Key key, int a, int b) {
  const int n[] = {a, b};
  return readInt(key, n, 2);
}
void DataStorageHub::setIntegerForKey(t_DSH_Key key, int value) {
  store(key, nullptr, 0, std::to_string(value));
}
// The last argument is the value and those before it are the name's numbers:
// (kDSH_Key_lastSelectedStage, 3, 5) stores "5" under "c3lss".
void DataStorageHub::setIntegerForKey(t_DSH_Key key, int a, int value) {
  store(key, &a, 1, std::to_string(value));
}
void DataStorageHub::setIntegerForKey(t_DSH_Key key, int a, int b, int value) {
  const int n[] = {a, b};
  store(key, n, 2, std::to_string(value));
}

bool DataStorageHub::getBoolForKey(t_DSH_Key key) {
  return readBool(key, nullptr, 0);
}
bool DataStorageHub::getBoolForKey(t_DSH_Key key, int a) {
  return readBool(key, &a, 1);
}
bool DataStorageHub::getBoolForKey(t_DSH_Key key, int a, int b) {
  const int n[] = {a, b};
  return readBool(key, n, 2);
}
void DataStorageHub::setBoolForKey(t_DSH_Key key, bool value) {
  store(key, nullptr, 0, value ? "true" : "false");
}
// Here too the number comes first: (kDSH_Key_chapterOpened, 2, true) stores "true" under "oc2".
void DataStorageHub::setBoolForKey(t_DSH_Key key, int a, bool value) {
  store(key, &a, 1, value ? "true" : "false");
}
void DataStorageHub::setBoolForKey(t_DSH_Key key, int a, int b, bool value) {
  const int n[] = {a, b};
  store(key, n, 2, value ? "true" : "false");
}

// An empty result can mean a missing value, a stored empty text or a name that could not be
// formed.
std::string DataStorageHub::getStringForKey(t_DSH_Key key, int a) {
  std::string name = formatName(key, &a, 1);
  if (name.empty()) return {};
  return saveData->getValue(name, std::string());
}
void DataStorageHub::setStringForKey(t_DSH_Key key, int a, const std::string& text) {
  store(key, &a, 1, text);
}
