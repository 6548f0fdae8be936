/*
 * Keeps named texts in a JSON object whose names and values are DES-CBC hex, and rewrites the
 * whole file on a store. createJSON has to run before the first access: it reads, bounds and
 * parses the file and decides whether writes are allowed. A store enciphers name and text, puts
 * them into root and passes the dump to testF, at once or when the last hold is released. A lookup
 * enciphers the name again and searches for that hex, which works because equal key and text give
 * equal output. Members written under another key are therefore not found.
 */
#include "data/save_data.h"

#include <fcntl.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/storage/files.h"

namespace save_des {
namespace {

// The build's own key: two 32-bit constants, high word first, each written big-endian. The
// "save_key" setting's default spells the same eight bytes.
constexpr std::uint32_t kBuildKeyHigh = 0x51564441;
constexpr std::uint32_t kBuildKeyLow = 0x54414B31;

Block buildKey() {
  Block k{};
  for (int i = 0; i < 4; ++i) {
    k[i] = static_cast<std::uint8_t>(kBuildKeyHigh >> (24 - 8 * i));
    k[4 + i] = static_cast<std::uint8_t>(kBuildKeyLow >> (24 - 8 * i));
  }
  return k;
}

// Gives -1 for anything that is not a digit. upperOnly limits it to the form upperHex writes,
// which the strict decoder relies on.
int hexDigit(char c, bool upperOnly) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (!upperOnly && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

des_ctx schedule(const Block& key) {
  des_ctx ctx;
  des_set_key(&ctx, key.data());  // weak keys still schedule; parity is ignored
  return ctx;
}

void encryptFn(const void* ctx, std::size_t n, std::uint8_t* dst, const std::uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(ctx), n, dst, src);
}
void decryptFn(const void* ctx, std::size_t n, std::uint8_t* dst, const std::uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(ctx), n, dst, src);
}

std::uint8_t* bytesOf(std::string& s) {
  return reinterpret_cast<std::uint8_t*>(s.data());
}
const std::uint8_t* bytesOf(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

// iv is taken by value because nettle overwrites it with the last cipher block while chaining; the
// caller's block stays as it was. Input that is not whole 8-byte blocks gives an empty text, so
// callers pad first.
std::string cbc(bool encrypt, const Block& key, Block iv, const std::string& bytes) {
  if (bytes.size() % DES_BLOCK_SIZE != 0) return {};
  des_ctx ctx = schedule(key);
  std::string out(bytes.size(), '\0');
  if (encrypt)
    cbc_encrypt(&ctx, encryptFn, DES_BLOCK_SIZE, iv.data(), bytes.size(), bytesOf(out), bytesOf(bytes));
  else
    cbc_decrypt(&ctx, decryptFn, DES_BLOCK_SIZE, iv.data(), bytes.size(), bytesOf(out), bytesOf(bytes));
  return out;
}

}  // namespace

std::optional<Block> parseKey(const std::string& hex) {
  if (hex.size() != 16) return std::nullopt;
  Block k{};
  for (std::size_t i = 0; i < 8; ++i) {
    int hi = hexDigit(hex[2 * i], false), lo = hexDigit(hex[2 * i + 1], false);
    if (hi < 0 || lo < 0) return std::nullopt;
    k[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return k;
}

Block currentKey() {
  // The setting is read again on every call, so a changed key takes effect at once. An unusable
  // one is logged the first time and replaced by the build's key.
  if (auto k = parseKey(pf::settings::get(pf::settings::kSaveKey))) return *k;
  static bool told = false;
  if (!told) pf::logText("save key setting unusable; the build's key is used");
  told = true;
  return buildKey();
}

std::string ecbEncrypt(const Block& key, const std::string& bytes) {
  if (bytes.size() % DES_BLOCK_SIZE != 0) return {};
  des_ctx ctx = schedule(key);
  std::string out(bytes.size(), '\0');
  des_encrypt(&ctx, bytes.size(), bytesOf(out), bytesOf(bytes));
  return out;
}

std::string cbcEncrypt(const Block& key, const Block& iv, const std::string& bytes) {
  return cbc(true, key, iv, bytes);
}

std::string cbcDecrypt(const Block& key, const Block& iv, const std::string& bytes) {
  return cbc(false, key, iv, bytes);
}

}  // namespace save_des

namespace {

using save_des::Block;

constexpr const char* kFileName = "QVDATA";
constexpr const char* kSourceName = "jni/../../Classes/SaveData";

std::string upperHex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Pairs of hex digits to bytes; a last lone digit is dropped. nullopt on any other character.
std::optional<std::string> hexBytes(const std::string& hex, bool upperOnly) {
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    int hi = save_des::hexDigit(hex[i], upperOnly), lo = save_des::hexDigit(hex[i + 1], upperOnly);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi << 4 | lo);
  }
  // The lone last digit adds no byte, but a character that is no hex digit there still refuses the
  // whole text.
  if (hex.size() % 2 == 1 && save_des::hexDigit(hex.back(), upperOnly) < 0) return std::nullopt;
  return out;
}

// E_K(0): the chaining block that leads every enciphered text. Every read needs it twice, so
// the last one is remembered.
const std::string& chainBlock(const Block& key) {
  // One entry per thread, so no lock is needed. The returned reference points into it, and a call
  // with another key on the same thread changes the text behind it.
  thread_local Block lastKey{};
  thread_local std::string lastBlock;
  if (lastBlock.empty() || key != lastKey) {
    lastKey = key;
    lastBlock = save_des::ecbEncrypt(key, std::string(8, '\0'));
  }
  return lastBlock;
}

// The text must hold at least 8 bytes; callers check the length or pass a chain block.
Block toBlock(const std::string& eight) {
  Block b{};
  for (std::size_t i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(eight[i]);
  return b;
}

std::string cutAtNul(std::string s) {
  auto nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return s;
}

// Leading optional sign and decimal digits; 0 when there are none. Saturates instead of
// overflowing, so a tampered "99999999999" cannot wrap into a negative count.
int leadingInteger(const std::string& t) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  long long v = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    v = v * 10 + (t[i] - '0');
    // The bound is INT_MAX + 1 because the negative range reaches one further: "-2147483648" gives
    // INT_MIN, while "2147483648" ends at INT_MAX. Clamping after each digit keeps v far from
    // overflow however long the text is.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-v);
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// write may take just part of the text, so the loop goes on from what was accepted; an interrupted
// call is repeated, and other failures end it.
bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Syncing the directory makes the rename in testF last through a power loss. Failure is ignored,
// as the new file is already in place.
void syncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Whether arrays and objects nest at most maxDepth deep. Counted on the text, before any parse,
// so a hostile file never reaches a recursive walk.
bool nestingWithin(const std::string& text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    // Brackets inside a string don't count, and an escaped quote doesn't end it: ["[\"["] has
    // depth 1. Surplus closing brackets take depth below 0, but the parser refuses such a text
    // anyway.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// Drops the members no store writes: a value that is neither a text nor null, or a name or a
// text over a member's bound. Such a member reads as absent anyway; kept, it would be written
// again on every store.
void dropDamagedMembers(nlohmann::json& root) {
  int dropped = 0;
  for (auto it = root.begin(); it != root.end();) {
    const nlohmann::json& v = it.value();
    bool sound = it.key().size() <= SaveData::kMaxMemberChars &&
                 (v.is_null() ||
                  (v.is_string() && v.get_ref<const std::string&>().size() <= SaveData::kMaxMemberChars));
    if (sound) {
      ++it;
    } else {
      it = root.erase(it);
      ++dropped;
    }
  }
  if (dropped) pf::log("save file: %d damaged members dropped", dropped);
}

// Moves a file that cannot be loaded out of the way: "QVDATA.damaged1", "QVDATA.damaged2", ...
bool keepAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int n = 1; n <= 1000; ++n) {
    std::string aside = path + ".damaged" + std::to_string(n);
    // rename would replace an existing file, so a number in use is skipped and earlier damaged
    // files are kept.
    if (fs::exists(aside, ec) || ec) continue;
    fs::rename(path, aside, ec);
    if (ec) break;
    pf::log("save file could not be loaded; kept as %s", aside.c_str());
    return true;
  }
  pf::logText("save file could not be loaded nor kept aside; stores stay in memory");
  return false;
}

}  // namespace

SaveData* SaveData::sharedObject() {
  static SaveData* store = new SaveData;
  return store;
}

SaveData::SaveData() : root(nlohmann::json::object()) {}

std::string SaveData::filePath() {
  return pf::Files::shared().writablePath() + kFileName;
}

// Reports access before createJSON but doesn't stop it: setKeyValue uses the result to hold back
// the file write, while getValue goes on with what root holds.
bool SaveData::checkLoaded(const char* function, int line) const {
  if (loaded) return true;
  char text[256];
  std::snprintf(text, sizeof text, "%s function:%s line:%d", kSourceName, function, line);
  pf::messageBox(text, "Assert error");
  return false;
}

// Padding adds 1 to 8 bytes, each holding the count: 5 characters get three bytes of 3, and 8
// characters get a whole block of 8s. With the leading block, the shortest non-empty text thus
// becomes 16 bytes, or 32 hex digits. Text behind a NUL is lost.
std::string SaveData::stringEnc(const std::string& text) {
  std::string plain = cutAtNul(text);
  if (plain.empty()) return {};
  std::size_t pad = 8 - plain.size() % 8;
  plain.append(pad, static_cast<char>(pad));
  Block key = save_des::currentKey();
  const std::string& c0 = chainBlock(key);
  return upperHex(c0 + save_des::cbcEncrypt(key, toBlock(c0), plain));
}

// The lenient decoder: it takes lower-case digits, uses whatever first block it finds for
// chaining, and ignores an incomplete last block, so 23 bytes decode as 16. Padding outside 1 to 8
// is left in the text.
std::string SaveData::stringDecode(const std::string& hex) {
  if (hex.empty()) return {};
  auto bytes = hexBytes(hex, false);
  if (!bytes || bytes->size() < 16) return {};
  std::size_t body = (bytes->size() / 8 - 1) * 8;
  std::string plain =
      save_des::cbcDecrypt(save_des::currentKey(), toBlock(bytes->substr(0, 8)), bytes->substr(8, body));
  auto k = static_cast<unsigned char>(plain.back());
  if (k >= 1 && k <= 8) plain.resize(plain.size() - k);
  return cutAtNul(plain);
}

// Accepts just what stringEnc can produce under the current key. nullopt means damaged or foreign,
// unlike the empty text, which is a valid value.
std::optional<std::string> SaveData::decodeStrict(const std::string& hex) {
  if (hex.empty()) return std::string();
  if (hex.size() % 16 != 0 || hex.size() < 32) return std::nullopt;
  auto bytes = hexBytes(hex, true);
  if (!bytes) return std::nullopt;
  Block key = save_des::currentKey();
  std::string c0 = bytes->substr(0, 8);
  if (c0 != chainBlock(key)) return std::nullopt;  // another key, or a damaged first block
  std::string plain = save_des::cbcDecrypt(key, toBlock(c0), bytes->substr(8));
  // plain has at least one block, since 32 digits are the minimum and the first 16 are the chain
  // block, so back() is valid. Every padding byte must then hold the count.
  auto k = static_cast<unsigned char>(plain.back());
  if (k < 1 || k > 8) return std::nullopt;
  for (std::size_t i = plain.size() - k; i < plain.size(); ++i)
    if (static_cast<unsigned char>(plain[i]) != k) return std::nullopt;
  plain.resize(plain.size() - k);
  if (plain.find('\0') != std::string::npos) return std::nullopt;
  return plain;
}

std::string SaveData::readF() {
  readFailedHard_ = false;
  std::string path = filePath();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    // A missing file is an ordinary first start. Other errors mean a file may exist that could not
    // be read, and createJSON must not let a store replace it.
    readFailedHard_ = errno != ENOENT;
    pf::logText("read fail");
    return {};
  }
  // Reading stops just past the bound: that is enough to see the file is too large.
  std::string text;
  char buf[4096];
  std::size_t n;
  while (text.size() <= kMaxFileBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    readFailedHard_ = true;
    pf::logText("read fail");
    return {};
  }
  return cutAtNul(std::move(text));
}

void SaveData::createJSON() {
  std::string text = readF();
  root = nlohmann::json::object();
  writesBlocked_ = false;
  if (readFailedHard_) {
    // Once the old file is moved aside, stores may create a new one. If it could not be moved, it
    // is still at the path, and writes stay blocked until a later load clears this.
    writesBlocked_ = !keepAside(filePath());
  } else if (!text.empty()) {
    bool bounded = text.size() <= kMaxFileBytes && nestingWithin(text, kMaxDepth);
    auto parsed = bounded ? nlohmann::json::parse(text, nullptr, false)
                          : nlohmann::json(nlohmann::json::value_t::discarded);
    if (!parsed.is_discarded() && parsed.is_object()) {
      root = std::move(parsed);
      dropDamagedMembers(root);
    } else {
      writesBlocked_ = !keepAside(filePath());
    }
  }
  loaded = true;
}

// Writes a temporary file beside the save and renames it over the old one, so a crash leaves
// either the old or the new file, not a half-written one. The fsync must come before the rename,
// or the new name could point to data that has not reached the disk.
bool SaveData::testF(const std::string& text) {
  std::string path = filePath();
  std::string tmp = path + ".tmp";
  bool ok = false;
  // Never write a file the next load would keep aside.
  if (!writesBlocked_ && text.size() <= kMaxFileBytes) {
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ok = writeAll(fd, text) && ::fsync(fd) == 0;
      // close stands first in the condition so that the descriptor is closed even when the write
      // failed.
      ok = ::close(fd) == 0 && ok;
      ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
      if (!ok) ::unlink(tmp.c_str());
    }
  }
  if (!ok) {
    pf::logText("file failure");
    return false;
  }
  syncDirectory(pf::Files::shared().writablePath());
  return true;
}

// A false result does not mean memory is unchanged. A too long value leaves root as it was, but
// before loading or after a failed write the member is already in root and later lookups see it.
bool SaveData::setKeyValue(const std::string& name, const std::string& text) {
  bool ready = checkLoaded("setKeyValue", __LINE__);
  std::string encName = stringEnc(name), encText = stringEnc(text);
  if (encName.size() > kMaxMemberChars || encText.size() > kMaxMemberChars) {
    pf::logText("save value too long; not stored");
    return false;
  }
  root[encName] = std::move(encText);
  // Before loading, a write would replace the player's file with this one member.
  if (!ready) return false;
  // While writes are held, true means the change is noted in memory; whether it reaches the file
  // shows in the result of releaseWrites.
  if (held_ > 0) {
    heldChange_ = true;
    return true;
  }
  return testF(root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool SaveData::releaseWrites() {
  // Holds nest: with two of them, the first release just counts down and the second writes once
  // for all changes made meanwhile. Without a change, or without a hold, nothing is written and
  // the result is true.
  if (held_ == 0 || --held_ > 0 || !heldChange_) return true;
  heldChange_ = false;
  return testF(root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool SaveData::setKeyValue(const std::string& name, int value) {
  return setKeyValue(name, std::to_string(value));
}

std::string SaveData::getValue(const std::string& name, const std::string& defaultText) {
  checkLoaded("getValue", __LINE__);
  // Indexing adds a null member when the name is absent, which a later store writes out;
  // dropDamagedMembers therefore accepts null. A null reads as the default text.
  const nlohmann::json& member = root[stringEnc(name)];
  if (!member.is_string()) return defaultText;
  auto text = decodeStrict(member.get_ref<const std::string&>());
  return (text && !text->empty()) ? *text : defaultText;
}

// An empty text stands for no value here. A stored text without leading digits is not the default
// but 0.
int SaveData::getValue(const std::string& name, int defaultValue) {
  std::string t = getValue(name, std::string());
  return t.empty() ? defaultValue : leadingInteger(t);
}
