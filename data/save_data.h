// The enciphered save file "QVDATA": one JSON object whose member names and values are each
// enciphered with DES and written as upper-case hex. Loaded once, kept in memory, and written
// back whole on every store.
//
// The cipher is deterministic on purpose: a value is found by enciphering its name. It hides
// the save from casual reading and nothing more; nothing outside this file may trust it or
// reuse its key.
//
// Rendering thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// DES building blocks of the save cipher, open for known-answer tests.
namespace save_des {

using Block = std::array<std::uint8_t, 8>;

// 16 hex digits (either case) to the 8 key bytes; nullopt when the text is anything else.
std::optional<Block> parseKey(const std::string& hex);
// The key in force: the "save_key" setting, or the build's own key when the setting is unusable.
Block currentKey();

// bytes.size() must be a multiple of 8; other lengths give the empty text.
std::string ecbEncrypt(const Block& key, const std::string& bytes);
std::string cbcEncrypt(const Block& key, const Block& iv, const std::string& bytes);
std::string cbcDecrypt(const Block& key, const Block& iv, const std::string& bytes);

}  // namespace save_des

class SaveData {
 public:
  // The game's store; never freed. Tests may make their own instances.
  static SaveData* sharedObject();
  SaveData();

  // What a file may hold: a larger or deeper one is kept aside as damaged, and a member name or
  // value longer than a member's bound is damage, as is a member that is neither a text nor null.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;
  static constexpr int kMaxDepth = 8;  // the object itself is 1
  static constexpr std::size_t kMaxMemberChars = 2048;

  // Loads the file. A file that exists but cannot be read, parsed as an object or that breaks the
  // bounds is kept aside ("QVDATA.damaged1", ...) before the store starts empty; damaged members
  // of a file that loads are dropped, so no store writes them again.
  void createJSON();
  bool isLoaded() const { return loaded; }

  // Each store rewrites the whole file; false when the write failed ("file failure" is logged,
  // the value stays in memory and the old file is left whole), and false with nothing kept when
  // the name or the text enciphers to more than a member's bound.
  bool setKeyValue(const std::string& name, const std::string& text);
  bool setKeyValue(const std::string& name, int value);
  // While held, stores change the memory only; the last release writes the file once, so a
  // change of several values reaches the file whole or not at all. False when that write failed.
  void holdWrites() { ++held_; }
  bool releaseWrites();
  bool writesHeld() const { return held_ > 0; }
  // An absent, null, non-text or damaged member, or an empty value, gives the default.
  // Looking up an absent name leaves a null member that the next store writes.
  std::string getValue(const std::string& name, const std::string& defaultText);
  int getValue(const std::string& name, int defaultValue);

  static std::string stringEnc(const std::string& text);
  // As the format defines it: lenient about padding, empty for hex it cannot decode.
  static std::string stringDecode(const std::string& hex);
  // Only what stringEnc can have written: upper-case hex of whole blocks, a chaining block that
  // matches the key, sound padding and no NUL byte. nullopt otherwise.
  static std::optional<std::string> decodeStrict(const std::string& hex);

  std::string readF();
  bool testF(const std::string& text);

  static std::string filePath();  // writable directory + "QVDATA"
  const nlohmann::json& rootObject() const { return root; }

 private:
  bool checkLoaded(const char* function, int line) const;

  bool loaded = false;
  nlohmann::json root;
  bool readFailedHard_ = false;  // the file exists but could not be read
  bool writesBlocked_ = false;   // an unloadable file could not be kept aside
  int held_ = 0;
  bool heldChange_ = false;  // a store came while held
};
