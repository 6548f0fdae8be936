// Where the game's files (pictures, fonts, sounds) come from, by bare name.
//
// DirectoryAssets reads a folder (by default "assets", or the setting "assets_dir"); FakeAssets is a
// registry for tests. A picture that cannot be found is reported once in the log and, by default,
// stands in as a placeholder of a fixed size, so the game runs without its art; a test can ask
// for missing pictures to fail instead.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pf {

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

// A picture's size from its bytes (PNG), read through libpng without decoding the pixels.
std::optional<PixelSize> pngSize(const std::vector<uint8_t>& bytes);
// The size of a PNG or JPEG picture from its header; none for other bytes.
std::optional<PixelSize> pictureSizeOf(const std::vector<uint8_t>& bytes);

class AssetSource {
 public:
  enum class Missing { Placeholder, Fail };
  static constexpr PixelSize kPlaceholder{64, 64};

  virtual ~AssetSource() = default;
  virtual bool exists(const std::string& name) = 0;
  virtual std::optional<std::vector<uint8_t>> read(const std::string& name) = 0;
  // The picture's real size in pixels; none when it is missing or not a picture.
  virtual std::optional<PixelSize> pictureSize(const std::string& name) = 0;

  // The size to use for a picture: its own, else (logged once per name) the placeholder, or none
  // when missing pictures fail.
  std::optional<PixelSize> pictureSizeOrPlaceholder(const std::string& name, bool* isPlaceholder = nullptr);
  void setMissingPolicy(Missing policy, PixelSize placeholder = kPlaceholder);
  Missing missingPolicy() const;
  PixelSize placeholderSize() const;
  // Logs "missing picture: <name>" the first time only.
  void reportMissing(const std::string& name);

 private:
  mutable std::mutex policyLock_;
  Missing policy_ = Missing::Placeholder;
  PixelSize placeholder_ = kPlaceholder;
  std::set<std::string> reported_;
};

// The source in use (not owned). Until one is set, a DirectoryAssets of the default folder.
void setAssets(AssetSource* source);
AssetSource& assets();

class DirectoryAssets : public AssetSource {
 public:
  explicit DirectoryAssets(std::string root);  // a trailing '/' is added when missing
  const std::string& root() const { return root_; }

  bool exists(const std::string& name) override;
  std::optional<std::vector<uint8_t>> read(const std::string& name) override;
  std::optional<PixelSize> pictureSize(const std::string& name) override;

 private:
  std::string root_;
  std::optional<std::string> pathOf(const std::string& name) const;  // none for names leaving root
};

// A registry of names: pictures known by size only, or files with bytes (a PNG or JPEG among them
// gives its own size). Counts the reads of each name, so tests see when a file is read again.
class FakeAssets : public AssetSource {
 public:
  void add(const std::string& name, int widthPx, int heightPx);
  void addBytes(const std::string& name, std::vector<uint8_t> bytes);
  void remove(const std::string& name);
  void clear();
  int reads(const std::string& name) const;  // read() and pictureSize() calls that found the name

  bool exists(const std::string& name) override;
  std::optional<std::vector<uint8_t>> read(const std::string& name) override;
  std::optional<PixelSize> pictureSize(const std::string& name) override;

 private:
  struct Entry {
    std::optional<PixelSize> size;
    std::optional<std::vector<uint8_t>> bytes;
  };
  mutable std::mutex m_;
  std::map<std::string, Entry> entries_;
  std::map<std::string, int> reads_;
};

}  // namespace pf
