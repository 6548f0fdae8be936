// A fresh writable directory per test, a quiet log and known settings.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/save_data.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/storage/files.h"

// A key for tests whose expected texts were worked out by hand or with another DES.
inline constexpr const char* kDemoKey = "0123456789ABCDEF";

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which bytes
// above 127 are where char is signed.
inline std::string lowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class SaveDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::setLogToStderr(false);
    pf::clearLogRecords();
    pf::settings::reset();
    // mkdtemp overwrites the six X's in this buffer, so the template must be a mutable string, and
    // dir_ is copied from it only after the call succeeds.
    std::string tmpl = (std::filesystem::temp_directory_path() / "qv-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    pf::Files::shared().setWritablePath(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec, so cleanup does not throw out
    // of TearDown.
    std::filesystem::remove_all(dir_, ec);
    pf::settings::reset();
  }

  std::string path(const std::string& name = "QVDATA") const { return dir_ + "/" + name; }
  bool exists(const std::string& name = "QVDATA") const { return std::filesystem::exists(path(name)); }

  // A file that cannot be opened reads as an empty string; use exists() to tell a missing file
  // from an empty one.
  std::string readFile(const std::string& name = "QVDATA") const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // can be read back at once.
  void writeFile(const std::string& text, const std::string& name = "QVDATA") const {
    std::ofstream(path(name), std::ios::binary) << text;
  }

  std::string dir_;
};
