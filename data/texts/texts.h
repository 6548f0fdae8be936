// The text tables of MyLocal: one table per language, rows of (key, UTF-8 text) in key order.
// "\n" inside a text is a line break; "%s" is filled by the caller through MyLocal::fillText.
#pragma once

#include <span>

namespace localtexts {

struct Row {
  int key;
  const char* text;
};

std::span<const Row> korean();
std::span<const Row> english();
std::span<const Row> japanese();
std::span<const Row> german();
std::span<const Row> spanish();
std::span<const Row> french();
std::span<const Row> chinese();
std::span<const Row> italian();

}  // namespace localtexts
