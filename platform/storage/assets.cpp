/*
 * Serves file bytes and picture sizes by name, from a folder or an in-memory registry, behind one
 * replaceable current source. Callers fetch the source with assets(); pictureSizeOrPlaceholder()
 * asks its pictureSize() first, then logs a miss and applies the policy. Each source guards its
 * policy and reported names with its own lock, apart from the global lock on the current pointer.
 */
#include "platform/storage/assets.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/storage/jpeg.h"

namespace pf {

std::optional<PixelSize> pngSize(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return std::nullopt;
  png_image img;
  // libpng's simplified API needs a zeroed struct with the version set before the first call.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    png_image_free(&img);
    return std::nullopt;
  }
  PixelSize size{static_cast<int>(img.width), static_cast<int>(img.height)};
  // Only the header is read, so no finishing call releases libpng's state; the size is copied out
  // first.
  png_image_free(&img);
  return size;
}

std::optional<PixelSize> pictureSizeOf(const std::vector<uint8_t>& bytes) {
  if (auto size = pngSize(bytes)) return size;
  return jpegSize(bytes.data(), bytes.size());
}

// ---- missing-picture policy

std::optional<PixelSize> AssetSource::pictureSizeOrPlaceholder(const std::string& name, bool* isPlaceholder) {
  if (isPlaceholder) *isPlaceholder = false;
  if (auto size = pictureSize(name)) return size;
  // Called before the guard below because it takes policyLock_ itself, and one thread cannot lock
  // a std::mutex twice.
  reportMissing(name);
  std::lock_guard<std::mutex> g(policyLock_);
  if (policy_ == Missing::Fail) return std::nullopt;
  if (isPlaceholder) *isPlaceholder = true;
  return placeholder_;
}

void AssetSource::setMissingPolicy(Missing policy, PixelSize placeholder) {
  std::lock_guard<std::mutex> g(policyLock_);
  policy_ = policy;
  placeholder_ = placeholder;
}

AssetSource::Missing AssetSource::missingPolicy() const {
  std::lock_guard<std::mutex> g(policyLock_);
  return policy_;
}

PixelSize AssetSource::placeholderSize() const {
  std::lock_guard<std::mutex> g(policyLock_);
  return placeholder_;
}

void AssetSource::reportMissing(const std::string& name) {
  {
    std::lock_guard<std::mutex> g(policyLock_);
    // A name stays in the set for good, so a picture that returns and vanishes again is not logged
    // twice.
    if (!reported_.insert(name).second) return;
  }
  logText("missing picture: " + name);
}

// ---- the source in use

namespace {

std::mutex sourceLock;
AssetSource* current = nullptr;

AssetSource& defaultSource() {
  // Built on first use, so later changes to the setting have no effect; never deleted, so it stays
  // usable during exit.
  static auto* d = [] {
    std::string root = settings::get("assets_dir");
    return new DirectoryAssets(root.empty() ? "assets" : root);
  }();
  return *d;
}

}  // namespace

void setAssets(AssetSource* source) {
  std::lock_guard<std::mutex> g(sourceLock);
  current = source;
}

AssetSource& assets() {
  {
    std::lock_guard<std::mutex> g(sourceLock);
    // The lock covers the pointer, not the object: callers keep the reference afterwards, so a
    // replaced source must outlive its last user.
    if (current) return *current;
  }
  return defaultSource();
}

// ---- a folder

DirectoryAssets::DirectoryAssets(std::string root) : root_(std::move(root)) {
  if (!root_.empty() && root_.back() != '/') root_ += '/';
}

std::optional<std::string> DirectoryAssets::pathOf(const std::string& name) const {
  // Names are bare names below the folder; nothing may reach outside it.
  if (name.empty() || name.front() == '/') return std::nullopt;
  // Whole parts are compared: "a/../b" is refused, while "a..b" is one part and passes.
  std::stringstream parts(name);
  for (std::string part; std::getline(parts, part, '/');)
    if (part == "..") return std::nullopt;
  return root_ + name;
}

bool DirectoryAssets::exists(const std::string& name) {
  auto path = pathOf(name);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::vector<uint8_t>> DirectoryAssets::read(const std::string& name) {
  auto path = pathOf(name);
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A read error discards the partial bytes; an empty file still yields an empty vector rather
  // than none.
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<PixelSize> DirectoryAssets::pictureSize(const std::string& name) {
  auto bytes = read(name);
  return bytes ? pictureSizeOf(*bytes) : std::nullopt;
}

// ---- the test registry

void FakeAssets::add(const std::string& name, int widthPx, int heightPx) {
  std::lock_guard<std::mutex> g(m_);
  entries_[name] = Entry{PixelSize{widthPx, heightPx}, std::nullopt};
}

void FakeAssets::addBytes(const std::string& name, std::vector<uint8_t> bytes) {
  // Sized before the move empties `bytes`, and outside the lock; bytes that are no picture stay
  // readable without a size.
  auto size = pictureSizeOf(bytes);
  std::lock_guard<std::mutex> g(m_);
  entries_[name] = Entry{size, std::move(bytes)};
}

void FakeAssets::remove(const std::string& name) {
  std::lock_guard<std::mutex> g(m_);
  entries_.erase(name);
}

void FakeAssets::clear() {
  std::lock_guard<std::mutex> g(m_);
  entries_.clear();
  reads_.clear();
}

int FakeAssets::reads(const std::string& name) const {
  std::lock_guard<std::mutex> g(m_);
  auto it = reads_.find(name);
  return it == reads_.end() ? 0 : it->second;
}

bool FakeAssets::exists(const std::string& name) {
  std::lock_guard<std::mutex> g(m_);
  return entries_.count(name) > 0;
}

std::optional<std::vector<uint8_t>> FakeAssets::read(const std::string& name) {
  std::lock_guard<std::mutex> g(m_);
  auto it = entries_.find(name);
  // An entry made by add() has no bytes, so it exists yet reads as none, and the attempt is not
  // counted.
  if (it == entries_.end() || !it->second.bytes) return std::nullopt;
  ++reads_[name];
  return it->second.bytes;
}

std::optional<PixelSize> FakeAssets::pictureSize(const std::string& name) {
  std::lock_guard<std::mutex> g(m_);
  auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  ++reads_[name];
  return it->second.size;
}

}  // namespace pf
