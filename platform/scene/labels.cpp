/*
 * Turns text into positioned lines and draws it in three ways. Bitmap and TrueType labels share
 * one path: layout() wraps the text with a measuring function, settles the content width, aligns
 * each line and keeps the result for drawing. Their setters therefore store the new value and run
 * layout() again. Parsed bitmap fonts sit in a process-wide cache behind a mutex and are shared
 * between labels, while the font metrics are a single global choice. Digit labels need no layout:
 * a cell follows from the character's byte value at drawing time.
 */
#include "platform/scene/labels.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "platform/base/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/made.h"
#include "platform/scene/texture.h"
#include "platform/storage/assets.h"

namespace pf {
namespace {

FixedMetrics g_fixed;
FontMetrics* g_metrics = nullptr;

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The code point starting at s[i]; i moves past it. A malformed sequence gives its first byte.
uint32_t nextCodePoint(const std::string& s, std::size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  // The lead byte tells how many continuation bytes follow. A stray continuation byte (0x80 to
  // 0xBF) gets 0 and is returned as it is.
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (c < 0x80 || more == 0) return c;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three more bytes.
  // For 0xC3 0xA9 that is 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
  uint32_t cp = c & (0x3F >> more);
  std::size_t start = i;
  for (int k = 0; k < more; ++k) {
    if (i >= s.size() || !isContinuation(static_cast<unsigned char>(s[i]))) {
      // Going back to just after the lead byte lets the bytes consumed so far be decoded again on
      // their own. Each call still advances by at least one byte, which the callers' loops depend
      // on.
      i = start;
      return c;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  // Empty text has no lines at all, so its label gets zero height, whereas "a\n" has two lines,
  // the second one empty.
  if (text.empty()) return out;
  std::size_t from = 0;
  for (;;) {
    std::size_t nl = text.find('\n', from);
    out.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return out;
}

// Hard lines, each broken greedily at spaces so that it fits maxWidth (none when <= 0). A word
// wider than the width keeps a line of its own.
template <class Measure>
std::vector<std::string> wrapLines(const std::string& text, float maxWidth, Measure measure) {
  std::vector<std::string> hard = splitLines(text);
  if (maxWidth <= 0) return hard;
  std::vector<std::string> out;
  for (const std::string& line : hard) {
    std::string current;
    std::istringstream words(line);
    std::string word;
    bool any = false;
    while (std::getline(words, word, ' ')) {
      std::string tried = any ? current + " " + word : word;
      // The first word is taken without measuring, which is how an overlong word gets its own
      // line. At 12 points per character and a width of 70, "ab cd ef" breaks after "ab cd" (60),
      // because all eight characters need 96. Doubled spaces give empty words, so they survive
      // inside a line.
      if (any && measure(tried) > maxWidth) {
        out.push_back(current);
        current = word;
      } else {
        current = tried;
      }
      any = true;
    }
    // Runs for an empty hard line too, so blank lines keep their place and height.
    out.push_back(current);
  }
  return out;
}

template <class Measure>
std::vector<TextLine> alignLines(const std::vector<std::string>& texts, float contentWidth, HAlign align,
                                 Measure measure) {
  std::vector<TextLine> out;
  for (const std::string& t : texts) {
    TextLine l{t, 0, measure(t)};
    if (align == HAlign::Center) l.x = (contentWidth - l.width) / 2;
    if (align == HAlign::Right) l.x = contentWidth - l.width;
    out.push_back(std::move(l));
  }
  return out;
}

float widest(const std::vector<std::string>& texts, const std::function<float(const std::string&)>& measure) {
  float w = 0;
  for (const auto& t : texts) w = std::max(w, measure(t));
  return w;
}

// ---- .fnt reading

bool parseInt(const std::string& v, int* out) {
  // strtol would read an empty string as 0 and report no error.
  if (v.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  // The end check rejects trailing characters, as in "12px", and the bounds keep the value inside
  // int before the cast. On failure *out is left alone.
  if (errno != 0 || *end != '\0' || n < -1000000 || n > 1000000) return false;
  *out = static_cast<int>(n);
  return true;
}

// "tag key=value key="quoted value" ..." into the tag and its pairs.
std::string splitFields(const std::string& line, std::map<std::string, std::string>* fields) {
  std::size_t i = 0, n = line.size();
  auto skipSpace = [&] {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  skipSpace();
  std::size_t tagStart = i;
  while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
  std::string tag = line.substr(tagStart, i - tagStart);
  while (i < n) {
    skipSpace();
    std::size_t keyStart = i;
    while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
    std::string key = line.substr(keyStart, i - keyStart);
    // A word without '=' is dropped. Here i stands on a blank or at the end, so the loop still
    // moves forward.
    if (i >= n || line[i] != '=') continue;
    ++i;
    std::string value;
    if (i < n && line[i] == '"') {
      std::size_t close = line.find('"', i + 1);
      // An unclosed quote takes the rest of the line as its value.
      if (close == std::string::npos) close = n;
      value = line.substr(i + 1, close - i - 1);
      i = close < n ? close + 1 : n;
    } else {
      std::size_t vStart = i;
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      value = line.substr(vStart, i - vStart);
    }
    if (!key.empty()) (*fields)[key] = value;
  }
  return tag;
}

// A key that is absent and a value that is not a valid number both give the fallback, so a caller
// that must tell them from a real 0 passes -1.
int field(const std::map<std::string, std::string>& f, const char* key, int fallback = 0) {
  auto it = f.find(key);
  int v = fallback;
  if (it != f.end() && parseInt(it->second, &v)) return v;
  return fallback;
}

std::mutex g_fontLock;
std::map<std::string, std::shared_ptr<const BitmapFont>>& fontCache() {
  // The map is never deleted, so it can still be used while other static objects are being
  // destroyed.
  static auto* m = new std::map<std::string, std::shared_ptr<const BitmapFont>>;
  return *m;
}

}  // namespace

// ---- metrics

float FixedMetrics::lineWidth(const std::string& line, const std::string&, float size) {
  return 0.6f * size * static_cast<float>(utf8Length(line));
}

float FixedMetrics::lineHeight(const std::string&, float size) {
  return 1.25f * size;
}

// Labels already laid out keep their old measurements until their next layout.
void setFontMetrics(FontMetrics* metrics) {
  g_metrics = metrics;
}

FontMetrics& fontMetrics() {
  return g_metrics ? *g_metrics : g_fixed;
}

std::size_t utf8Length(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    nextCodePoint(s, i);
    ++n;
  }
  return n;
}

// ---- BitmapFont

std::shared_ptr<const BitmapFont> BitmapFont::parse(const std::string& text) {
  auto font = std::make_shared<BitmapFont>();
  bool haveCommon = false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::map<std::string, std::string> f;
    std::string tag = splitFields(line, &f);
    if (tag == "common") {
      font->lineHeight = field(f, "lineHeight");
      font->base = field(f, "base");
      // A line height of zero or less counts as having no common line. If there are several such
      // lines, the last one decides.
      haveCommon = font->lineHeight > 0;
    } else if (tag == "page") {
      int id = field(f, "id", -1);
      // The upper bound also limits how far a single line can grow the pages vector.
      if (id < 0 || id > 255 || !f.count("file")) continue;
      // Pages may come in any order; ids skipped on the way are left as empty names.
      if (font->pages.size() <= std::size_t(id)) font->pages.resize(std::size_t(id) + 1);
      font->pages[std::size_t(id)] = f["file"];
    } else if (tag == "char") {
      int id = field(f, "id", -1);
      if (id < 0) continue;
      Glyph g;
      g.x = field(f, "x");
      g.y = field(f, "y");
      // A negative size becomes 0, so the glyph draws nothing but still advances the pen.
      g.width = std::max(0, field(f, "width"));
      g.height = std::max(0, field(f, "height"));
      g.xoffset = field(f, "xoffset");
      g.yoffset = field(f, "yoffset");
      g.xadvance = field(f, "xadvance");
      g.page = field(f, "page");
      font->glyphs[uint32_t(id)] = g;
    } else if (tag == "kerning") {
      int a = field(f, "first", -1), b = field(f, "second", -1);
      if (a >= 0 && b >= 0) font->kerning[{uint32_t(a), uint32_t(b)}] = field(f, "amount");
    }
  }
  if (!haveCommon) return nullptr;
  return font;
}

std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& file) {
  // The lock is held through reading and parsing, so two threads asking for the same new font
  // don't both read it.
  std::lock_guard<std::mutex> g(g_fontLock);
  auto& cache = fontCache();
  auto it = cache.find(file);
  if (it != cache.end()) return it->second;
  std::shared_ptr<const BitmapFont> font;
  if (auto bytes = assets().read(file)) {
    font = parse(std::string(bytes->begin(), bytes->end()));
    if (!font) pf::log("unreadable font: %s", file.c_str());
  } else {
    pf::log("missing font: %s", file.c_str());
  }
  // A failed load is cached as null, so a missing or unreadable font is tried and logged once
  // until clearCache().
  cache[file] = font;
  return font;
}

// Labels hold their own shared pointers, so their fonts outlive this; only later loads read the
// files again.
void BitmapFont::clearCache() {
  std::lock_guard<std::mutex> g(g_fontLock);
  fontCache().clear();
}

// ---- BitmapLabel

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile, float width,
                                 HAlign align) {
  return made<BitmapLabel>([&](BitmapLabel& l) { return l.initWithString(text, fntFile, width, align); });
}

bool BitmapLabel::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 HAlign align) {
  if (!init()) return false;
  setAnchor({0.5f, 0.5f});
  fntFile_ = fntFile;
  // A missing font doesn't fail the label: it is then measured with the font metrics and drawn as
  // glyph boxes.
  font_ = BitmapFont::load(fntFile);
  if (font_) {
    // An empty page name still takes a null slot, which keeps the indices of pages_ equal to the
    // page ids the glyphs refer to.
    for (const std::string& page : font_->pages)
      pages_.emplace_back(page.empty() ? nullptr : TextureCache::shared().add(page));
  }
  width_ = width;
  align_ = align;
  text_ = text;
  layout();
  return true;
}

void BitmapLabel::setString(const std::string& text) {
  text_ = text;
  layout();
}

void BitmapLabel::setWidth(float width) {
  width_ = width;
  layout();
}

void BitmapLabel::setAlignment(HAlign align) {
  align_ = align;
  layout();
}

// Has to add up the same kerning and advances as draw(), or the alignment would not match the
// drawn glyphs. The sum is in font pixels and is scaled once: advances of 20 and 18 with a kerning
// of -2 make 36, or 18 points at a picture scale of 2. A character without a glyph adds no advance
// but still counts as the previous one for kerning.
float BitmapLabel::measure(const std::string& line) const {
  if (!font_) return fontMetrics().lineWidth(line, fntFile_, kBitmapFallbackSize);
  int px = 0;
  uint32_t prev = 0;
  for (std::size_t i = 0; i < line.size();) {
    uint32_t cp = nextCodePoint(line, i);
    auto k = font_->kerning.find({prev, cp});
    if (k != font_->kerning.end()) px += k->second;
    auto g = font_->glyphs.find(cp);
    if (g != font_->glyphs.end()) px += g->second.xadvance;
    prev = cp;
  }
  return static_cast<float>(px) / pictureScale();
}

float BitmapLabel::lineHeightPoints() const {
  if (!font_) return fontMetrics().lineHeight(fntFile_, kBitmapFallbackSize);
  return static_cast<float>(font_->lineHeight) / pictureScale();
}

void BitmapLabel::layout() {
  auto m = [this](const std::string& s) { return measure(s); };
  std::vector<std::string> texts = wrapLines(text_, width_, m);
  // A negative width (kAutoWidth) takes the widest line. A width of 0 doesn't wrap either, but
  // gives a content width of 0.
  float w = width_ >= 0 ? width_ : widest(texts, m);
  lines_ = alignLines(texts, w, align_, m);
  setContentSize({w, lineHeightPoints() * static_cast<float>(lines_.size())});
}

void BitmapLabel::draw(Renderer& r) {
  if (!font_) {
    r.glyphBoxes(*this);
    return;
  }
  float scale = pictureScale();
  float lh = lineHeightPoints();
  // With y up, the first line hangs from the top of the content and each following line moves top
  // down by one line height.
  float top = contentSize().height;
  for (const TextLine& line : lines_) {
    float pen = line.x;
    uint32_t prev = 0;
    for (std::size_t i = 0; i < line.text.size();) {
      uint32_t cp = nextCodePoint(line.text, i);
      auto k = font_->kerning.find({prev, cp});
      if (k != font_->kerning.end()) pen += static_cast<float>(k->second) / scale;
      prev = cp;
      auto it = font_->glyphs.find(cp);
      if (it == font_->glyphs.end()) continue;
      const BitmapFont::Glyph& g = it->second;
      // The page number comes from the file, so it is checked against the loaded pages; a glyph
      // with no picture is not drawn.
      Texture* page =
          g.page >= 0 && std::size_t(g.page) < pages_.size() ? pages_[std::size_t(g.page)].get() : nullptr;
      if (page && g.width > 0 && g.height > 0) {
        Size size{static_cast<float>(g.width) / scale, static_cast<float>(g.height) / scale};
        float x = pen + static_cast<float>(g.xoffset) / scale;
        // yoffset runs down from the top of the line, while the quad starts at its lower edge, so
        // the height is subtracted as well. With top 40, yoffset 4 and height 20 at scale 2, y is
        // 40 - 2 - 10 = 28.
        float y = top - static_cast<float>(g.yoffset) / scale - size.height;
        r.pushTransform(Affine::translation(x, y));
        r.quad(page, Rect{{static_cast<float>(g.x) / scale, static_cast<float>(g.y) / scale}, size}, size,
               drawColor(), BlendFunc::normal(), false, false);
        r.popTransform();
      }
      // Outside the picture check, so glyphs without pixels, such as a space, still move the pen.
      pen += static_cast<float>(g.xadvance) / scale;
    }
    top -= lh;
  }
}

// ---- TrueTypeLabel

TrueTypeLabel* TrueTypeLabel::create(const std::string& text, const std::string& font, float size) {
  return create(text, font, size, Size{}, HAlign::Left, VAlign::Top);
}

TrueTypeLabel* TrueTypeLabel::create(const std::string& text, const std::string& font, float size, Size box,
                                     HAlign h, VAlign v) {
  return made<TrueTypeLabel>([&](TrueTypeLabel& l) { return l.initWithString(text, font, size, box, h, v); });
}

bool TrueTypeLabel::initWithString(const std::string& text, const std::string& font, float size, Size box,
                                   HAlign h, VAlign v) {
  if (!Sprite::init()) return false;
  text_ = text;
  font_ = font;
  size_ = size > 0 ? size : 12;
  // A negative side becomes 0, which layout() reads as "use the text's own extent".
  box_ = {std::max(0.0f, box.width), std::max(0.0f, box.height)};
  h_ = h;
  v_ = v;
  layout();
  return true;
}

void TrueTypeLabel::setString(const std::string& text) {
  text_ = text;
  layout();
}

void TrueTypeLabel::layout() {
  FontMetrics& fm = fontMetrics();
  auto m = [&](const std::string& s) { return fm.lineWidth(s, font_, size_); };
  // shownText() and wrapsLines() are virtual, so a subclass can lay out something other than
  // string(), or keep it from wrapping. A wrap width of 0 leaves only the hard breaks.
  std::vector<std::string> texts = wrapLines(shownText(), wrapsLines() ? box_.width : 0, m);
  Size text{widest(texts, m), fm.lineHeight(font_, size_) * static_cast<float>(texts.size())};
  Size content{box_.width > 0 ? box_.width : text.width, box_.height > 0 ? box_.height : text.height};
  lines_ = alignLines(texts, content.width, h_, m);
  // This places the block as a whole; each line has its own x in lines_, also measured from the
  // content's left edge.
  float x = h_ == HAlign::Left     ? 0
            : h_ == HAlign::Center ? (content.width - text.width) / 2
                                   : content.width - text.width;
  // With y up, top alignment leaves the spare height below the text. In a box 100 high, text 30
  // high starts at 70 for Top, 35 for Center and 0 for Bottom. Text taller than the box gives a
  // negative y for Top and Center.
  float y = v_ == VAlign::Bottom   ? 0
            : v_ == VAlign::Center ? (content.height - text.height) / 2
                                   : content.height - text.height;
  textRect_ = Rect{{x, y}, text};
  setTextureRect(Rect{{0, 0}, content});
}

void TrueTypeLabel::draw(Renderer& r) {
  // The sprite part is drawn first, so the text comes after it.
  Sprite::draw(r);
  r.text(*this);
}

// ---- DigitLabel

DigitLabel* DigitLabel::create(const std::string& text, const std::string& atlas, int itemWidth,
                               int itemHeight, char firstChar) {
  return made<DigitLabel>(
      [&](DigitLabel& l) { return l.initWithString(text, atlas, itemWidth, itemHeight, firstChar); });
}

bool DigitLabel::initWithString(const std::string& text, const std::string& atlas, int itemWidth,
                                int itemHeight, char firstChar) {
  // cellOf() divides by the item sizes and reads the texture without a check, so a label with a
  // size of zero or less or with no atlas must fail here.
  if (itemWidth <= 0 || itemHeight <= 0 || !init()) return false;
  texture_ = TextureCache::shared().add(atlas);
  if (!texture_) return false;
  itemW_ = itemWidth;
  itemH_ = itemHeight;
  first_ = firstChar;
  setString(text);
  return true;
}

void DigitLabel::setString(const std::string& text) {
  text_ = text;
  // Takes one cell per byte, not per code point, so a two-byte UTF-8 character is two cells wide.
  setContentSize({static_cast<float>(itemW_) * static_cast<float>(text_.size()), static_cast<float>(itemH_)});
}

bool DigitLabel::cellOf(char c, Rect* cell) const {
  Size atlas = texture_->contentSize();
  // The cast drops a partial cell at the edge of the atlas.
  int cols = static_cast<int>(atlas.width / static_cast<float>(itemW_));
  int rows = static_cast<int>(atlas.height / static_cast<float>(itemH_));
  // Both are compared as unsigned bytes, so characters above 0x7F don't turn negative where char
  // is signed. In a 100 x 60 atlas with 20 x 30 items there are 5 columns and 2 rows; '7' counted
  // from '0' is index 7, so column 2, row 1, at (40, 30).
  int index = static_cast<unsigned char>(c) - static_cast<unsigned char>(first_);
  // Testing cols first keeps the division and remainder below from a zero divisor; *cell is left
  // unchanged on failure.
  if (cols <= 0 || index < 0 || index >= cols * rows) return false;
  *cell = Rect{static_cast<float>((index % cols) * itemW_), static_cast<float>((index / cols) * itemH_),
               static_cast<float>(itemW_), static_cast<float>(itemH_)};
  return true;
}

void DigitLabel::draw(Renderer& r) {
  Size item{static_cast<float>(itemW_), static_cast<float>(itemH_)};
  for (std::size_t i = 0; i < text_.size(); ++i) {
    Rect cell;
    if (!cellOf(text_[i], &cell)) continue;
    // The position comes from the index rather than a running pen, so a skipped character leaves a
    // gap one cell wide.
    r.pushTransform(Affine::translation(static_cast<float>(i) * item.width, 0));
    r.quad(texture_.get(), cell, item, drawColor(), BlendFunc::normal(), false, false);
    r.popTransform();
  }
}

}  // namespace pf
