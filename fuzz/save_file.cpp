// The save file "QVDATA" as the game meets it: the whole text loaded, every readable value read
// through the store and through the settings hub, one value stored, and the written file loaded
// again by a second store. Checks that every value the file held still reads the same after the
// store, and that a readable member enciphers back to the very same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/data_storage_hub.h"
#include "data/save_data.h"
#include "platform/base/log.h"
#include "platform/storage/files.h"

namespace {

std::string dir;

void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "save_file: %s: %s\n", what, detail.c_str());
  std::abort();
}

void clearDir() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(e.path(), ec);
}

// Every key of the hub's table, with small numbers for its placeholders.
void readThroughHub(SaveData* store) {
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  hub->saveData = store;
  for (int k = 0; k < kDSH_KeyCount; ++k) {
    const DSH_KeyRow& row = dshKeyTable()[k];
    switch (row.type) {
      case DSH_Type::integer:
        (void)hub->getIntegerForKey(row.key, 1, 1);
        break;
      case DSH_Type::boolean:
        (void)hub->getBoolForKey(row.key, 1, 2);
        break;
      case DSH_Type::text:
        (void)hub->getStringForKey(row.key, 1);
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "qv-fuzz-save-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  dir = tmpl + "/";
  pf::Files::shared().setWritablePath(dir);
  pf::setLogToStderr(false);
  // The hub loads the shared store once, from the empty folder; each run then points it at its own.
  DataStorageHub::sharedInstance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  clearDir();
  pf::clearLogRecords();
  {
    std::FILE* f = std::fopen(SaveData::filePath().c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }

  SaveData first;
  first.createJSON();
  if (!first.isLoaded() || !first.rootObject().is_object()) fail("not loaded as an object", "");

  // The readable members: (name, value) as the store can read them back.
  std::vector<std::pair<std::string, std::string>> held;
  // Names and texts only: a copy of the whole tree would recurse through any nesting the file holds.
  std::vector<std::pair<std::string, const nlohmann::json*>> members;
  for (const auto& [hexName, hexValue] : first.rootObject().items()) {
    if (members.size() == 64) break;
    members.emplace_back(hexName, &hexValue);
  }
  for (const auto& [hexName, member] : members) {
    const nlohmann::json& hexValue = *member;
    (void)SaveData::stringDecode(hexName);
    std::optional<std::string> name = SaveData::decodeStrict(hexName);
    if (!name || name->empty()) continue;
    if (SaveData::stringEnc(*name) != hexName) fail("a readable name enciphers otherwise", hexName);
    std::string value;
    if (hexValue.is_string()) {
      const std::string& hex = hexValue.get_ref<const std::string&>();
      (void)SaveData::stringDecode(hex);
      if (std::optional<std::string> v = SaveData::decodeStrict(hex)) {
        value = *v;
        if (!value.empty() && SaveData::stringEnc(value) != hex)
          fail("a readable value enciphers otherwise", hex);
      }
    }
    if (first.getValue(*name, std::string("\x01")) != (value.empty() ? std::string("\x01") : value))
      fail("getValue differs from the member", *name);
    if (*name != "sg") held.emplace_back(*name, value);
  }
  readThroughHub(&first);

  if (!first.setKeyValue("sg", 1234)) fail("a store into a writable folder failed", "");

  SaveData second;
  second.createJSON();
  if (second.getValue("sg", -1) != 1234) fail("the stored value did not come back", "");
  for (const auto& [name, value] : held)
    if (second.getValue(name, std::string("\x01")) != (value.empty() ? std::string("\x01") : value))
      fail("a value was lost by the store", name);
  readThroughHub(&second);
  DataStorageHub::sharedInstance()->saveData = SaveData::sharedObject();
  pf::clearLogRecords();
  return 0;
}
