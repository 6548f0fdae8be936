// Text: bitmap-font labels, TrueType labels and digit-atlas labels.
//
// Headless, text is measured by FontMetrics: the fixed metric gives 0.6 x size per character and
// 1.25 x size per line. Bitmap labels measure with their .fnt file (the text format: "common",
// "page", "char" and "kerning" lines) when the asset source has it, and with the fixed metric at
// kBitmapFallbackSize otherwise. Characters are UTF-8 code points; '\n' breaks lines.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/object.h"
#include "platform/scene/node.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"

namespace pf {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
inline constexpr float kAutoWidth = -1;
inline constexpr float kBitmapFallbackSize = 20;

struct FontMetrics {
  virtual ~FontMetrics() = default;
  virtual float lineWidth(const std::string& line, const std::string& font, float size) = 0;
  virtual float lineHeight(const std::string& font, float size) = 0;
};

class FixedMetrics : public FontMetrics {
 public:
  float lineWidth(const std::string& line, const std::string& font, float size) override;
  float lineHeight(const std::string& font, float size) override;
};

void setFontMetrics(FontMetrics* metrics);  // not owned; null brings back the fixed metric
FontMetrics& fontMetrics();

std::size_t utf8Length(const std::string& s);  // code points; a stray byte counts as one

// A laid-out line: its text, where it starts and how wide it is, in the label's space.
struct TextLine {
  std::string text;
  float x = 0;
  float width = 0;
};

// The parsed .fnt of a bitmap font, sizes in pixels as the file gives them.
struct BitmapFont {
  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
  };
  int lineHeight = 0;
  int base = 0;
  std::vector<std::string> pages;  // picture files by page id
  std::map<uint32_t, Glyph> glyphs;
  std::map<std::pair<uint32_t, uint32_t>, int> kerning;

  // None when the text has no "common" line with a line height.
  static std::shared_ptr<const BitmapFont> parse(const std::string& text);
  // Read through the asset source once per name; null when the file is missing or unreadable.
  static std::shared_ptr<const BitmapFont> load(const std::string& file);
  static void clearCache();
};

class BitmapLabel : public TintedNode {
 public:
  static BitmapLabel* create(const std::string& text, const std::string& fntFile, float width = kAutoWidth,
                             HAlign align = HAlign::Left);
  virtual bool initWithString(const std::string& text, const std::string& fntFile, float width, HAlign align);

  // Subclasses may override it and still call this one.
  virtual void setString(const std::string& text);
  const std::string& string() const { return text_; }
  const std::string& fontFile() const { return fntFile_; }
  bool hasFontFile() const { return font_ != nullptr; }

  void setWidth(float width);  // kAutoWidth: as wide as the widest line; else lines wrap at spaces
  void setAlignment(HAlign align);
  const std::vector<TextLine>& lines() const { return lines_; }

  void draw(Renderer& r) override;

 private:
  void layout();
  float measure(const std::string& line) const;
  float lineHeightPoints() const;

  std::string text_;
  std::string fntFile_;
  std::shared_ptr<const BitmapFont> font_;
  std::vector<Ref<Texture>> pages_;
  float width_ = kAutoWidth;
  HAlign align_ = HAlign::Left;
  std::vector<TextLine> lines_;
};

class TrueTypeLabel : public Sprite {
 public:
  static TrueTypeLabel* create(const std::string& text, const std::string& font, float size);
  // A box side of 0 takes the text's own extent on that axis; lines wrap at the box's width.
  static TrueTypeLabel* create(const std::string& text, const std::string& font, float size, Size box,
                               HAlign h, VAlign v);
  virtual bool initWithString(const std::string& text, const std::string& font, float size, Size box,
                              HAlign h, VAlign v);

  virtual void setString(const std::string& text);
  const std::string& string() const { return text_; }
  const std::string& fontName() const { return font_; }
  float fontSize() const { return size_; }
  Size box() const { return box_; }
  HAlign horizontalAlignment() const { return h_; }
  VAlign verticalAlignment() const { return v_; }

  const std::vector<TextLine>& lines() const { return lines_; }
  Rect textRect() const { return textRect_; }  // the text's block inside the content, y up

  void draw(Renderer& r) override;

 protected:
  virtual const std::string& shownText() const { return text_; }
  virtual bool wrapsLines() const { return true; }
  void layout();

 private:
  std::string text_;
  std::string font_;
  float size_ = 12;
  Size box_;
  HAlign h_ = HAlign::Left;
  VAlign v_ = VAlign::Top;
  std::vector<TextLine> lines_;
  Rect textRect_;
};

// Characters drawn from a grid of equal cells in one picture: the cell of character c is
// (c - first) counted along the rows, top row first. Characters outside the grid take their room
// but draw nothing. Item sizes are in points; the label anchors at its lower-left corner.
class DigitLabel : public TintedNode {
 public:
  static DigitLabel* create(const std::string& text, const std::string& atlas, int itemWidth, int itemHeight,
                            char firstChar);
  virtual bool initWithString(const std::string& text, const std::string& atlas, int itemWidth,
                              int itemHeight, char firstChar);

  virtual void setString(const std::string& text);
  const std::string& string() const { return text_; }
  Texture* texture() const { return texture_.get(); }
  // The atlas cell of a character, or none when it lies outside the grid.
  bool cellOf(char c, Rect* cell) const;

  void draw(Renderer& r) override;

 private:
  std::string text_;
  Ref<Texture> texture_;
  int itemW_ = 0, itemH_ = 0;
  char first_ = '0';
};

}  // namespace pf
