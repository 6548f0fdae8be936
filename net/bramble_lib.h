// The server message cipher: DES-ECB with zero fill, Base64, the identity token and small text
// helpers. Cipher text is raw bytes held in std::string; it travels only as Base64.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace BrambleLib {

inline constexpr std::size_t kKeyBytes = 8;
inline constexpr std::size_t kBlockBytes = 8;

// True for a key the cipher accepts: exactly 8 bytes (parity bits play no part).
bool validKey(const std::string& key);

// One 8-byte block in, one out. An invalid key or block gives an empty result.
std::string desCoreEncryption(const std::string& key, const std::string& block);
std::string desCoreDecryption(const std::string& key, const std::string& block);

// ECB over every whole block; a last partial block is filled with zero bytes. An empty text
// gives an empty result, and so does an invalid key.
std::string desEncryption(const std::string& key, const std::string& text);
// Deciphers every whole block (trailing bytes short of a block are ignored) and drops every zero
// byte of the result: the fill and any other.
std::string desDecryption(const std::string& key, const std::string& bytes);

// RFC 4648 with the standard alphabet, "=" padding, no line breaks.
std::string toBase64(const std::string& bytes);
// Strict inverse: the length must be a multiple of 4, only alphabet characters, and at most two
// "=" at the very end. Anything else is nullopt.
std::optional<std::string> base64To(const std::string& text);

// Base-16 (either case), base-32 (RFC 4648 alphabet, "=" padding to 8 characters) and base-2
// ("0"/"1", 8 per byte) texts into bytes; a character outside the alphabet or a length that
// leaves a partial byte is nullopt.
std::optional<std::string> base16To(const std::string& text);
std::optional<std::string> base32To(const std::string& text);
std::optional<std::string> base2To(const std::string& text);

// Each of the nine fields followed by "||"; the key is the ninth argument, the ninth field the
// tenth. Returns Base64(DES-ECB(key, plain)).
std::string BRCreateToken(const std::string& f1, const std::string& f2, const std::string& f3,
                          const std::string& f4, const std::string& f5, const std::string& f6,
                          const std::string& f7, const std::string& f8, const std::string& key,
                          const std::string& f9);

// Replaces every occurrence of from, left to right, in place. An empty from changes nothing.
void replaceString(std::string& text, const std::string& from, const std::string& to);

// A text holding no JSON object, or one nested past 64 levels, gives an empty object. Never throws.
nlohmann::json StringToJsonObject(const std::string& text);
std::string JsonObjectToString(const nlohmann::json& object);

// The device's current language code ("en", "ko", ...).
std::string getLocalCode();

}  // namespace BrambleLib
