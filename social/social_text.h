// Checks on what the social network hands the game before it goes into an address, the save store
// or a label.
#pragma once

#include <string>

namespace social {

// A user or request id: 1 to 64 characters of [0-9A-Za-z_.-].
bool isValidId(const std::string& id);

// A name as it may be shown: invalid UTF-8 sequences replaced by U+FFFD, then cut at a character
// boundary to at most kMaxNameBytes bytes.
inline constexpr std::size_t kMaxNameBytes = 100;
std::string safeName(const std::string& name);

// The text with its first "%s" replaced by name. The name is never read as a format: its own
// "%" signs stay as they are.
std::string fillName(const std::string& text, const std::string& name);

}  // namespace social
