/*
 * Validates ids, repairs and shortens names, and puts a name into a text, working on bytes
 * throughout.
 */
#include "social/social_text.h"

#include <utf8.h>

#include <iterator>

namespace social {

bool isValidId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
              c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string safeName(const std::string& name) {
  std::string valid;
  utf8::replace_invalid(name.begin(), name.end(), std::back_inserter(valid));
  if (valid.size() <= kMaxNameBytes) return valid;
  // valid[cut] is the first byte dropped; if it continues a character, that whole character goes.
  // With a three-byte character at bytes 99 to 101, cut steps from 100 to 99.
  std::size_t cut = kMaxNameBytes;
  // Back to the start of a character: continuation bytes are 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(valid[cut]) & 0xC0) == 0x80) --cut;
  return valid.substr(0, cut);
}

std::string fillName(const std::string& text, const std::string& name) {
  std::size_t at = text.find("%s");
  if (at == std::string::npos) return text;
  return text.substr(0, at) + name + text.substr(at + 2);
}

}  // namespace social
