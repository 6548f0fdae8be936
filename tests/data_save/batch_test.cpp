// data/save_data.h and data/data_storage_hub.h: stores held in a batch reach the file in one
// write at its end.
#include <gtest/gtest.h>

#include <string>

#include "data/data_storage_hub.h"
#include "save_fixture.h"

namespace {

class SaveBatch : public SaveDirTest {};

TEST_F(SaveBatch, HeldStoresWriteTheFileOnceAtTheOutermostRelease) {
  SaveData s;
  s.createJSON();
  ASSERT_TRUE(s.setKeyValue("sg", 100));
  std::string before = readFile();
  s.holdWrites();
  s.setKeyValue("sg", 50);
  s.holdWrites();
  s.setKeyValue("tspc", 2);
  EXPECT_TRUE(s.releaseWrites());
  EXPECT_EQ(readFile(), before);  // the inner release writes nothing
  EXPECT_EQ(s.getValue("sg", 0), 50);
  EXPECT_TRUE(s.releaseWrites());
  SaveData again;
  again.createJSON();
  EXPECT_EQ(again.getValue("sg", 0), 50);
  EXPECT_EQ(again.getValue("tspc", 0), 2);
}

TEST_F(SaveBatch, AReleaseWithoutStoresWritesNothing) {
  SaveData s;
  s.createJSON();
  s.holdWrites();
  EXPECT_TRUE(s.releaseWrites());
  EXPECT_FALSE(exists());
  EXPECT_TRUE(s.releaseWrites());  // one release too many is harmless
}

TEST_F(SaveBatch, TheHubsBatchHoldsItsStoresUntilItEnds) {
  SaveData s;
  s.createJSON();
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  SaveData* shared = hub->saveData;
  hub->saveData = &s;
  {
    DataStorageHub::Batch batch(hub);
    hub->setIntegerForKey(kDSH_Key_savedGold, 7);
    hub->setIntegerForKey(kDSH_Key_petCount, 3);
    EXPECT_FALSE(exists());
  }
  hub->saveData = shared;
  SaveData again;
  again.createJSON();
  EXPECT_EQ(again.getValue("sg", 0), 7);
  EXPECT_EQ(again.getValue("tspc", 0), 3);
}

}  // namespace
