#include "net/bramble_lib.h"

#include <nettle/base64.h>
#include <nettle/des.h>

#include <cstdint>

#include "platform/sys/device.h"

namespace BrambleLib {
namespace {

const std::uint8_t* bytesOf(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}
std::uint8_t* bytesOf(std::string& s) {
  return reinterpret_cast<std::uint8_t*>(s.data());
}

// Runs DES over every whole block of in. Weak keys are accepted, as standard DES does.
std::string ecb(const std::string& key, const std::string& in, bool encrypt) {
  if (!validKey(key)) return {};
  des_ctx ctx;
  des_set_key(&ctx, bytesOf(key));  // 0 only flags a weak key; the schedule is set either way
  std::size_t whole = in.size() - in.size() % kBlockBytes;
  std::string out(whole, '\0');
  if (whole == 0) return out;
  if (encrypt)
    des_encrypt(&ctx, whole, bytesOf(out), bytesOf(in));
  else
    des_decrypt(&ctx, whole, bytesOf(out), bytesOf(in));
  return out;
}

bool inAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

int base16Value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
int base32Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= '2' && c <= '7') return c - '2' + 26;
  return -1;
}
int base2Value(char c) {
  return c == '0' || c == '1' ? c - '0' : -1;
}

// Packs bits-wide digits, most significant first, into bytes. Left-over bits short of a byte
// must number fewer than one digit's, as a well-formed text leaves them.
std::optional<std::string> unpackDigits(const std::string& text, int bits, int (*value)(char)) {
  std::string out;
  unsigned acc = 0;
  int have = 0;
  for (char c : text) {
    int v = value(c);
    if (v < 0) return std::nullopt;
    acc = ((acc << bits) | static_cast<unsigned>(v)) & 0xffffu;
    have += bits;
    if (have >= 8) {
      have -= 8;
      out += static_cast<char>((acc >> have) & 0xffu);
    }
  }
  if (have >= bits) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> base16To(const std::string& text) {
  return unpackDigits(text, 4, base16Value);
}

std::optional<std::string> base32To(const std::string& text) {
  if (text.size() % 8 != 0) return std::nullopt;
  std::size_t pad = 0;
  while (pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  // A last group holds at least 2 digits; a count that leaves a partial byte fails below.
  if (pad > 6) return std::nullopt;
  return unpackDigits(text.substr(0, text.size() - pad), 5, base32Value);
}

std::optional<std::string> base2To(const std::string& text) {
  return unpackDigits(text, 1, base2Value);
}

bool validKey(const std::string& key) {
  return key.size() == kKeyBytes;
}

std::string desCoreEncryption(const std::string& key, const std::string& block) {
  return block.size() == kBlockBytes ? ecb(key, block, true) : std::string();
}

std::string desCoreDecryption(const std::string& key, const std::string& block) {
  return block.size() == kBlockBytes ? ecb(key, block, false) : std::string();
}

std::string desEncryption(const std::string& key, const std::string& text) {
  std::string filled = text;
  if (std::size_t rest = filled.size() % kBlockBytes) filled.append(kBlockBytes - rest, '\0');
  return ecb(key, filled, true);
}

std::string desDecryption(const std::string& key, const std::string& bytes) {
  std::string plain = ecb(key, bytes, false);
  std::erase(plain, '\0');
  return plain;
}

std::string toBase64(const std::string& bytes) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  if (!out.empty()) base64_encode_raw(out.data(), bytes.size(), bytesOf(bytes));
  return out;
}

std::optional<std::string> base64To(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  for (std::size_t i = 0; i + pad < text.size(); ++i)
    if (!inAlphabet(text[i])) return std::nullopt;
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
  std::size_t len = out.size();
  if (!base64_decode_update(&ctx, &len, bytesOf(out), text.size(), text.data())) return std::nullopt;
  if (!base64_decode_final(&ctx)) return std::nullopt;
  out.resize(len);
  return out;
}

std::string BRCreateToken(const std::string& f1, const std::string& f2, const std::string& f3,
                          const std::string& f4, const std::string& f5, const std::string& f6,
                          const std::string& f7, const std::string& f8, const std::string& key,
                          const std::string& f9) {
  std::string plain;
  for (const std::string* f : {&f1, &f2, &f3, &f4, &f5, &f6, &f7, &f8, &f9}) plain += *f + "||";
  return toBase64(desEncryption(key, plain));
}

void replaceString(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

nlohmann::json StringToJsonObject(const std::string& text) {
  // The server's replies nest a few levels; every copy of a value recurses through its nesting
  // (each callback gets one), so a text nested deeper holds no usable object.
  constexpr int kMaxDepth = 64;
  bool tooDeep = false;
  nlohmann::json j = nlohmann::json::parse(
      text,
      [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        tooDeep = tooDeep || depth > kMaxDepth;
        return !tooDeep;
      },
      false);
  if (tooDeep || !j.is_object()) return nlohmann::json::object();
  return j;
}

std::string JsonObjectToString(const nlohmann::json& object) {
  // Invalid UTF-8 in user text must not throw: it is replaced.
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string getLocalCode() {
  return pf::deviceLanguage();
}

}  // namespace BrambleLib
