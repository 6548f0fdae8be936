/*
 * Drops the process-wide shared objects one after another and rebuilds the save last; a server
 * client that refuses to reset fails the case, yet the remaining resets still run.
 */
#include "tests/support/fresh_launch.h"

#include <gtest/gtest.h>

#include "app/renderer_entries.h"
#include "data/razi_dode_data.h"
#include "data/save_data.h"
#include "data/selected_map_data.h"
#include "net/bramble.h"
#include "play/game_data.h"

void freshLaunch() {
  resetLaunchedApplication();
  RaziDodeData::resetShared();
  EXPECT_TRUE(Bramble::resetShared()) << "a server worker of an earlier case still runs";
  SelectedMapData::resetShared();
  GameData::resetShared();
  SaveData::sharedObject()->createJSON();
}
