// A fresh directory under the temp folder, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Owns one directory for the life of the object. An empty path means that it could not be made, so
// tests check path first.
struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp writes the chosen name over the X's in place, so tmpl holds the real path
    // afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "qv-services-XXXXXX").string();
    path = mkdtemp(tmpl.data()) ? tmpl + "/" : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return path + name; }
};

// A file that cannot be opened reads as an empty string.
inline std::string readWhole(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeWhole(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
