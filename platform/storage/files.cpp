/*
 * Keeps one process-wide writable directory and hands it out ending in a slash, so callers can
 * append a file name directly.
 */
#include "platform/storage/files.h"

#include <cstdlib>
#include <filesystem>

namespace pf {

Files& Files::shared() {
  static Files f;
  return f;
}

void Files::setWritablePath(std::string path) {
  // An empty path stays empty, which puts writablePath() back on its default.
  if (!path.empty() && path.back() != '/') path += '/';
  writable_ = std::move(path);
}

std::string Files::writablePath() const {
  if (!writable_.empty()) return writable_;
  // Default: QV_WRITABLE_DIR, else a folder under the temp directory.
  const char* env = std::getenv("QV_WRITABLE_DIR");
  std::string p = env ? env : (std::filesystem::temp_directory_path() / "qv-writable").string();
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  if (p.back() != '/') p += '/';
  return p;
}

}  // namespace pf
