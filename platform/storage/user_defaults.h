// The engine's user-default store: text and bool values by key, kept in a file in the writable
// directory. One lock guards every read and write (workers read and write identity keys).
// Every set is written to disk at once, atomically (temporary file, then rename), so the file is
// always whole. A damaged file is logged and the store starts empty. A text read as a bool (or the
// reverse) answers the default.
#pragma once

#include <string>

namespace pf {

class UserDefaultStore {
 public:
  static UserDefaultStore& shared();

  std::string getString(const std::string& key, const std::string& def = "");
  void setString(const std::string& key, const std::string& value);
  bool getBool(const std::string& key, bool def = false);
  void setBool(const std::string& key, bool value);
  void flush();

  void useFile(const std::string& path);  // default: <writable path>/UserDefault.json
  void useMemory();                       // tests: nothing touches the disk
  void clear();                           // tests: forget every key
  std::string filePath();                 // the file in use; empty in memory
};

}  // namespace pf
