// Tests net/bramble.h: the server client is made on its first use, after the host has set the
// writable folder, not at program load. One case alone in its binary, so that use is the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "net/bramble.h"
#include "platform/storage/files.h"

TEST(BrambleFirstUse, CookieFileLiesInTheFolderSetBeforeIt) {
  std::string dir = (std::filesystem::temp_directory_path() / "qv-first-use-folder/").string();
  pf::Files::shared().setWritablePath(dir);
  EXPECT_EQ(Bramble::get()->cookieJarPath(), dir + "sessid");
}
