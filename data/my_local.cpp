/*
 * Looks up texts by number in one table per language and can fill a value into them. The store is
 * built whole on the first request and later requests just read the tables, so a reference handed
 * out stays valid. A lookup asks the device for its language, falls back to English when that has
 * no table, and leaves the code it found in lastCode_.
 */
#include "data/my_local.h"

#include <span>
#include <utility>

#include "data/texts/texts.h"
#include "platform/sys/device.h"

namespace {

struct LanguageTable {
  const char* code;
  std::span<const localtexts::Row> (*rows)();
};

// The fill order.
constexpr LanguageTable kLanguages[] = {
    {"ko", localtexts::korean},  {"en", localtexts::english}, {"ja", localtexts::japanese},
    {"de", localtexts::german},  {"es", localtexts::spanish}, {"fr", localtexts::french},
    {"zh", localtexts::chinese}, {"it", localtexts::italian},
};

const std::string kNoText;

}  // namespace

// Searches text alone and resumes behind the marker, so an inserted value is not searched again:
// "%s!" with the value "%s" gives "%s!".
std::string fillPlaceholder(std::string_view text, std::string_view value) {
  std::string out;
  out.reserve(text.size() + value.size());
  std::size_t from = 0;
  for (std::size_t at = text.find("%s"); at != std::string_view::npos; at = text.find("%s", from)) {
    out.append(text, from, at - from);
    out.append(value);
    from = at + 2;
  }
  out.append(text, from);
  return out;
}

MyLocal* MyLocal::sharedInstance() {
  static MyLocal* instance = [] {
    auto* m = new MyLocal;
    m->initLocal();
    return m;
  }();
  return instance;
}

void MyLocal::initLocal() {
  if (!tables_.empty()) return;  // texts already handed out must stay valid
  for (const LanguageTable& lang : kLanguages) {
    std::map<int, std::string> table;
    // emplace keeps the first row when a key occurs twice.
    for (const localtexts::Row& row : lang.rows()) table.emplace(row.key, row.text);
    tables_.emplace(lang.code, std::move(table));
  }
}

std::string MyLocal::getLocalCode() const {
  return pf::deviceLanguage();
}

const std::map<int, std::string>* MyLocal::tableFor(const std::string& code) const {
  auto it = tables_.find(code);
  return it == tables_.end() ? nullptr : &it->second;
}

const std::string& MyLocal::getLocalForKey(int key) {
  lastCode_ = getLocalCode();
  const std::map<int, std::string>* table = tableFor(lastCode_);
  if (!table) table = tableFor("en");
  if (!table) return kNoText;
  auto it = table->find(key);
  return it == table->end() ? kNoText : it->second;
}

std::string MyLocal::fillText(int key, std::string_view value) {
  return fillPlaceholder(getLocalForKey(key), value);
}
