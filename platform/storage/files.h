// The writable directory (where the save file and the user-default store live).
#pragma once

#include <string>

namespace pf {

class Files {
 public:
  static Files& shared();
  void setWritablePath(std::string path);  // a trailing '/' is added when missing
  std::string writablePath() const;        // ends with '/'

 private:
  std::string writable_;
};

}  // namespace pf
