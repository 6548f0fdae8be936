/*
 * Turns the scene's drawing calls into textured or plain triangles for SDL. beginFrame() copies
 * the view's frame, viewport and scale; the drawing calls then pass through the current transform
 * and toPixels(); endFrame() adds the page curl, writes a requested screenshot and presents.
 * Textures for files, in-memory images and rendered text are cached between frames, and text that
 * goes unused is dropped. Drawing while the scissor box is empty is suppressed by a flag, because
 * SDL has no such clip.
 */
#include "platform/desktop/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/log.h"
#include "platform/scene/labels.h"
#include "platform/scene/particles.h"

namespace pf {
namespace {

constexpr int kNamePixels = 12;            // placeholder names
constexpr uint64_t kTextKeepFrames = 120;  // unused label pictures go after two seconds

SDL_Color sdl(Color4B c) {
  return {c.r, c.g, c.b, c.a};
}

Color4B tinted(Color4B base, Color4B tint) {
  // Multiplies two bytes as fractions of 255, adding 127 to round to nearest: 200 by 128 gives
  // 25727 / 255 = 100. A factor of 255 leaves the other unchanged.
  auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((int(a) * int(b) + 127) / 255); };
  return {mul(base.r, tint.r), mul(base.g, tint.g), mul(base.b, tint.b), mul(base.a, tint.a)};
}

SDL_BlendFactor factor(Blend b) {
  switch (b) {
    case Blend::Zero:
      return SDL_BLENDFACTOR_ZERO;
    case Blend::One:
      return SDL_BLENDFACTOR_ONE;
    case Blend::SrcAlpha:
      return SDL_BLENDFACTOR_SRC_ALPHA;
    case Blend::OneMinusSrcAlpha:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case Blend::DstAlpha:
      return SDL_BLENDFACTOR_DST_ALPHA;
    case Blend::OneMinusDstAlpha:
      return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case Blend::SrcColor:
      return SDL_BLENDFACTOR_SRC_COLOR;
    case Blend::OneMinusSrcColor:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
  }
  return SDL_BLENDFACTOR_ONE;
}

// The two common pairs use SDL's built-in modes. Other pairs are composed, and a render driver may
// refuse those, which is why the drawing code checks the result when it sets a mode.
SDL_BlendMode modeOf(BlendFunc b) {
  if (b == BlendFunc::normal()) return SDL_BLENDMODE_BLEND;
  if (b == BlendFunc::additive()) return SDL_BLENDMODE_ADD;
  return SDL_ComposeCustomBlendMode(factor(b.src), factor(b.dst), SDL_BLENDOPERATION_ADD, factor(b.src),
                                    factor(b.dst), SDL_BLENDOPERATION_ADD);
}

// One UTF-8 code point from s at i, moving i past it; a stray byte is one character.
std::string nextChar(const std::string& s, std::size_t& i) {
  std::size_t n = 1;
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c >= 0xF0)
    n = 4;
  else if (c >= 0xE0)
    n = 3;
  else if (c >= 0xC0)
    n = 2;
  // Text can end inside a sequence: a last byte of 0xE2 asks for three bytes but gets one, so i
  // never passes the end.
  n = std::min(n, s.size() - i);
  std::string out = s.substr(i, n);
  i += n;
  return out;
}

}  // namespace

Color4B placeholderColor(const std::string& name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  // A hue from the name, at a saturation and value that keep it bright and apart from black.
  float hue = static_cast<float>(h % 360), s = 0.6f, v = 0.9f;
  // The usual hue, saturation and value conversion: c is 0.54, m is 0.36 and x is the channel that
  // ramps within a 60 degree sector. Hue 90 falls in sector 1 with x = 0.27, giving red 0.63
  // (161), green 0.9 and blue 0.36 (92).
  float c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue) / 60) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  auto byte = [m](float f) { return static_cast<uint8_t>(std::lround((f + m) * 255)); };
  return {byte(r), byte(g), byte(b), 255};
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const View* view, std::string fontFile)
    : r_(renderer), view_(view), fontFile_(std::move(fontFile)) {}

// The textures belong to r_ and the fonts to SDL_ttf, so this object must be destroyed before
// either is shut down.
SdlRenderer::~SdlRenderer() {
  forgetTextures();
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

void SdlRenderer::forgetTextures() {
  for (auto& [k, p] : files_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  for (auto& [k, p] : images_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  // No null check is needed here: textFor() stores an entry only once its texture exists.
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  files_.clear();
  images_.clear();
  texts_.clear();
}

void SdlRenderer::beginFrame() {
  frame_ = view_->frameSize();
  viewport_ = view_->viewport();
  scale_ = view_->scale();
  SDL_RenderSetLogicalSize(r_, static_cast<int>(frame_.width), static_cast<int>(frame_.height));
  SDL_RenderSetClipRect(r_, nullptr);
  clipEmpty_ = false;
  curlPending_ = false;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
}

// The order matters. The curl lies over everything else and must not be clipped by a leftover
// scissor box, and the screenshot has to be read before presenting, after which the back buffer's
// contents are no longer defined.
void SdlRenderer::endFrame() {
  SDL_RenderSetClipRect(r_, nullptr);
  clipEmpty_ = false;
  if (curlPending_) drawCurl();
  if (!shotPath_.empty()) writeScreenshot();
  SDL_RenderPresent(r_);
  ++frames_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    // Text last drawn in frame 10 is kept through frame 129 and dropped at the end of frame 130,
    // when frames_ becomes 131 and the difference is 121.
    if (frames_ - it->second.usedFrame > kTextKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_FPoint SdlRenderer::toPixels(Point p) const {
  // Flips y about the frame's height. With a frame 800 high, a viewport origin of 40 and a scale
  // of 2, a point at y = 100 lands at 800 - (40 + 200) = 560.
  return {viewport_.origin.x + p.x * scale_, frame_.height - (viewport_.origin.y + p.y * scale_)};
}

float SdlRenderer::pointScale() const {
  const Affine& t = transform();
  // The root of the determinant is the transform's mean scale, whatever its rotation; fabs covers
  // mirrored nodes. A node scaled 2 by 8 in a view of scale 1 gives 4.
  return scale_ * std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
}

// Draws a rectangle given in the current node's coordinates as two triangles sharing a diagonal.
// The texture may be null for a plain fill. Texture coordinates run from 0 to 1, and the colour
// multiplies the texture.
void SdlRenderer::drawQuad(SDL_Texture* texture, Rect local, float u0, float v0, float u1, float v1,
                           Color4B color, SDL_BlendMode blend) {
  if (clipEmpty_ || color.a == 0) return;
  const Affine& t = transform();
  float x0 = local.origin.x, y0 = local.origin.y;
  float x1 = x0 + local.size.width, y1 = y0 + local.size.height;
  // Corners counter-clockwise from the lower left; v0 is the picture's top, drawn at y1.
  const Point corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v1, v1, v0, v0};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {toPixels(t.apply(corners[i])), sdl(color), {us[i], vs[i]}};
  static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
  if (texture) {
    // For a textured draw SDL takes the blend mode from the texture, for a plain one from the
    // renderer. A refused mode falls back to ordinary alpha blending.
    if (SDL_SetTextureBlendMode(texture, blend) != 0) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  } else if (SDL_SetRenderDrawBlendMode(r_, blend) != 0) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(r_, texture, v, 4, kIdx, 6);
}

// Finds or makes the SDL texture for a picture, keyed by address for in-memory images and by key
// for files. Failures are cached as well, so a file that cannot be loaded is not read again on
// every draw; forgetTextures() clears that memory. The returned reference stays valid while other
// entries are added, since map nodes do not move.
const SdlRenderer::Picture& SdlRenderer::pictureFor(const Texture* texture) {
  auto make = [this](Image* image) {
    Picture p;
    if (!image || image->width() <= 0 || image->height() <= 0) return p;
    p.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width(),
                                  image->height());
    if (!p.texture) return p;
    // The last argument is the row length in bytes: four per pixel, with no padding.
    SDL_UpdateTexture(p.texture, nullptr, image->rgba().data(), image->width() * 4);
    p.w = image->width();
    p.h = image->height();
    return p;
  };
  if (Image* image = texture->image()) {
    auto it = images_.find(image);
    if (it == images_.end()) {
      Picture p = make(image);
      p.image = image;
      it = images_.emplace(image, std::move(p)).first;
    }
    return it->second;
  }
  auto it = files_.find(texture->key());
  if (it == files_.end()) {
    Picture p;
    if (!texture->isPlaceholder()) {
      Ref<Image> image = Image::fromFile(texture->key());
      p = make(image.get());
    }
    it = files_.emplace(texture->key(), std::move(p)).first;
  }
  return it->second;
}

void SdlRenderer::quad(const Texture* texture, Rect texRect, Size size, Color4B color, BlendFunc blend,
                       bool flipX, bool flipY) {
  if (!texture) return;
  SDL_BlendMode mode = modeOf(blend);
  const Picture& p = pictureFor(texture);
  if (!p.texture) {
    drawPlaceholder(texture->key(), size, color, mode);
    return;
  }
  float ps = pictureScale();
  // The rectangle is in points and the texture in pixels, so ps converts before dividing. With ps
  // = 2 and a picture 512 pixels wide, x = 64 and width 32 give u0 = 0.25 and u1 = 0.375.
  float u0 = texRect.origin.x * ps / static_cast<float>(p.w);
  float v0 = texRect.origin.y * ps / static_cast<float>(p.h);
  float u1 = (texRect.origin.x + texRect.size.width) * ps / static_cast<float>(p.w);
  float v1 = (texRect.origin.y + texRect.size.height) * ps / static_cast<float>(p.h);
  // Swapping texture coordinates mirrors the picture while the quad stays where it is.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  drawQuad(p.texture, Rect{{0, 0}, size}, u0, v0, u1, v1, color, mode);
}

void SdlRenderer::drawPlaceholder(const std::string& name, Size size, Color4B tint, SDL_BlendMode blend) {
  Color4B fill = tinted(placeholderColor(name), tint);
  drawQuad(nullptr, Rect{{0, 0}, size}, 0, 0, 0, 0, fill, blend);
  // The outline: a band one point wide (less on small pictures) inside the edge, in a darker shade.
  float band = std::min({1.0f, size.width / 4, size.height / 4});
  Color4B edge{static_cast<uint8_t>(fill.r / 3), static_cast<uint8_t>(fill.g / 3),
               static_cast<uint8_t>(fill.b / 3), fill.a};
  float w = size.width, h = size.height;
  for (Rect r :
       {Rect{0, 0, w, band}, Rect{0, h - band, w, band}, Rect{0, 0, band, h}, Rect{w - band, 0, band, h}})
    drawQuad(nullptr, r, 0, 0, 0, 0, edge, SDL_BLENDMODE_BLEND);
  const Text* label = textFor(name, kNamePixels);
  float ppp = pointScale();
  if (!label || ppp <= 0) return;
  // Dividing pixels by pixels per point gives a size in points that maps back to the label's own
  // pixel size, so the name keeps its size however the node is scaled.
  float lw = static_cast<float>(label->w) / ppp, lh = static_cast<float>(label->h) / ppp;
  if (lw + 4 * band > w || lh + 4 * band > h) return;  // no room for the name
  Color4B ink{edge.r, edge.g, edge.b, fill.a};
  drawQuad(label->texture, Rect{{(w - lw) / 2, (h - lh) / 2}, {lw, lh}}, 0, 0, 1, 1, ink,
           SDL_BLENDMODE_BLEND);
}

void SdlRenderer::solidRect(Rect rect, Color4B color) {
  drawQuad(nullptr, rect, 0, 0, 0, 0, color, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::scissorOn(int x, int y, int w, int h) {
  clipEmpty_ = w <= 0 || h <= 0;  // SDL would take an empty box as no clipping at all
  if (clipEmpty_) return;
  // The box is given from the lower-left corner but SDL counts from the top: in a frame 800 high,
  // y = 100 and h = 200 start at 500.
  SDL_Rect box{x, static_cast<int>(frame_.height) - (y + h), w, h};
  SDL_RenderSetClipRect(r_, &box);
}

void SdlRenderer::scissorOff() {
  clipEmpty_ = false;
  SDL_RenderSetClipRect(r_, nullptr);
}

// Batches the emitter's particles into one draw call, which works because they share a texture and
// blend mode. Without a usable texture they come out as plain coloured squares. verts_ and idx_
// are members so that their storage is reused between calls.
void SdlRenderer::particles(const ParticleEmitter& emitter) {
  if (clipEmpty_) return;
  const Texture* texture = emitter.texture();
  SDL_Texture* tex = texture ? pictureFor(texture).texture : nullptr;
  const Affine& t = transform();
  verts_.clear();
  idx_.clear();
  for (const ParticleEmitter::Particle& p : emitter.particles()) {
    Point at = emitter.drawPosition(p);
    float half = p.size / 2;
    // Positive rotation is clockwise, hence the sign with y pointing up: at 90 degrees the
    // lower-left corner moves to the upper left.
    float rad = -p.rotation * 3.14159265f / 180;
    float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
    // Clamped first, because a colour outside 0 to 1 would not fit the byte.
    auto clamp01 = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    SDL_Color c{clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b), clamp01(p.color.a)};
    const Point offs[4] = {
        {-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {cs - sn, sn + cs}, {-cs - sn, -sn + cs}};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
    // Indices count from this particle's first vertex: the third particle has base 8 and uses 8,
    // 9, 10 and 8, 10, 11.
    int base = static_cast<int>(verts_.size());
    for (int i = 0; i < 4; ++i) verts_.push_back({toPixels(t.apply(at + offs[i])), c, {us[i], vs[i]}});
    for (int k : {0, 1, 2, 0, 2, 3}) idx_.push_back(base + k);
  }
  if (verts_.empty()) return;
  SDL_BlendMode mode = modeOf(emitter.blend());
  if (tex) {
    if (SDL_SetTextureBlendMode(tex, mode) != 0) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  } else if (SDL_SetRenderDrawBlendMode(r_, mode) != 0) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(r_, tex, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                     static_cast<int>(idx_.size()));
}

void SdlRenderer::pageTurn(float progress, bool backward) {
  // Drawn over the frame at its end: the page's corner folded back as far as the turn has got.
  curlPending_ = true;
  // A backward turn unfolds the page: at progress 0.25 the curl is 0.75.
  curl_ = std::clamp(backward ? 1 - progress : progress, 0.0f, 1.0f);
}

void SdlRenderer::drawCurl() {
  if (curl_ <= 0) return;
  // The fold runs across the lower-right corner of the design area; past it the page is gone
  // (shaded) and the folded flap lies over the page, mirrored about the fold.
  Size design = view_->designSize();
  // At full curl the fold passes through the opposite, upper-left corner, so the whole page is
  // turned. For a 480 by 320 design at half curl d is 400, which puts a at (80, 0), b at (480,
  // 400) and the flap's tip at (80, 400).
  float d = curl_ * (design.width + design.height);
  Point corner{design.width, 0};
  Point a{design.width - d, 0}, b{design.width, d};
  Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  Point flapTip{2 * mid.x - corner.x, 2 * mid.y - corner.y};
  // These points are already in design coordinates, so no node transform is applied.
  auto tri = [this](Point p, Point q, Point s, Color4B c) {
    SDL_Vertex v[3] = {
        {toPixels(p), sdl(c), {0, 0}}, {toPixels(q), sdl(c), {0, 0}}, {toPixels(s), sdl(c), {0, 0}}};
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r_, nullptr, v, 3, nullptr, 0);
  };
  tri(a, corner, b, {0, 0, 0, 255});
  tri(a, flapTip, b, {235, 230, 215, 255});
}

TTF_Font* SdlRenderer::fontFor(int px) {
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = fontFile_.empty() ? nullptr : TTF_OpenFont(fontFile_.c_str(), px);
  if (!f && !fontMissingLogged_) {
    fontMissingLogged_ = true;
    log("desktop: no font for labels (%s): %s", fontFile_.c_str(), TTF_GetError());
  }
  // A failed open is stored as null too, so that size is not tried again, and the flag above
  // limits the log to one message for all sizes.
  fonts_[px] = f;
  return f;
}

const SdlRenderer::Text* SdlRenderer::textFor(const std::string& text, int px) {
  if (text.empty() || px <= 0) return nullptr;
  // Capped before the key is built, so larger requests share the 512 pixel entry.
  px = std::min(px, 512);
  auto key = std::make_pair(text, px);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TTF_Font* font = fontFor(px);
    if (!font) return nullptr;
    // Rendered in white so that the vertex colour can tint it; one cached picture then serves the
    // same text in different colours.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    Text t;
    t.texture = SDL_CreateTextureFromSurface(r_, s);
    t.w = s->w;
    t.h = s->h;
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    it = texts_.emplace(key, t).first;
  }
  // Marks the text as used, which keeps endFrame() from dropping it. The returned pointer is good
  // until then or until forgetTextures().
  it->second.usedFrame = frames_;
  return &it->second;
}

void SdlRenderer::text(const TrueTypeLabel& label) {
  float ppp = pointScale();
  if (ppp <= 0) return;
  Color3B c3 = label.color();
  Color4B color{c3.r, c3.g, c3.b, label.opacity()};
  float lh = fontMetrics().lineHeight(label.fontName(), label.fontSize());
  // Glyphs are rendered at their size on the device to stay sharp: 20 points at 1.5 pixels per
  // point is 30 pixels. The division by ppp below returns to points.
  int px = static_cast<int>(std::lround(label.fontSize() * ppp));
  float top = label.textRect().origin.y + label.textRect().size.height;
  for (const TextLine& line : label.lines()) {
    if (const Text* t = textFor(line.text, px)) {
      float w = static_cast<float>(t->w) / ppp, h = static_cast<float>(t->h) / ppp;
      // The font runs wider than the measure the layout used: shrink the line to its measured width.
      if (w > line.width && line.width > 0) {
        // Height shrinks by the same ratio to keep the letters' proportions: 120 by 24 in a
        // measured width of 100 becomes 100 by 20.
        h *= line.width / w;
        w = line.width;
      }
      // Centres the picture vertically in its line's slot, which reaches from top down to top -
      // lh.
      Rect box{{line.x, top - lh + (lh - h) / 2}, {w, h}};
      drawQuad(t->texture, box, 0, 0, 1, 1, color, SDL_BLENDMODE_BLEND);
    }
    top -= lh;
  }
}

// Stands a box in for each character of a bitmap label, using the measured widths and line height
// so that the text takes up its laid-out space.
void SdlRenderer::glyphBoxes(const BitmapLabel& label) {
  FontMetrics& fm = fontMetrics();
  float lh = fm.lineHeight(label.fontFile(), kBitmapFallbackSize);
  Color3B c3 = label.color();
  Color4B color{c3.r, c3.g, c3.b, label.opacity()};
  color.a = static_cast<uint8_t>(color.a * 3 / 4);
  float top = label.contentSize().height;
  for (const TextLine& line : label.lines()) {
    float pen = line.x;
    for (std::size_t i = 0; i < line.text.size();) {
      std::string c = nextChar(line.text, i);
      float w = fm.lineWidth(c, label.fontFile(), kBitmapFallbackSize);
      if (c != " ")
        drawQuad(nullptr, Rect{pen + w * 0.1f, top - lh * 0.9f, w * 0.8f, lh * 0.8f}, 0, 0, 0, 0, color,
                 SDL_BLENDMODE_BLEND);
      pen += w;
    }
    top -= lh;
  }
}

void SdlRenderer::requestScreenshot(std::string path) {
  shotPath_ = std::move(path);
  shotWritten_ = false;
}

void SdlRenderer::writeScreenshot() {
  // The request is taken off before anything can fail, so one call gives one attempt and later
  // frames do not retry it.
  std::string path = std::move(shotPath_);
  shotPath_.clear();
  // Read the whole output, not the logical viewport.
  SDL_RenderSetLogicalSize(r_, 0, 0);
  SDL_RenderSetViewport(r_, nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  std::vector<uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  bool ok =
      w > 0 && h > 0 && SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) == 0;
  // Restored before the early returns, so that a failed read does not leave the window without its
  // letterboxing.
  SDL_RenderSetLogicalSize(r_, static_cast<int>(frame_.width), static_cast<int>(frame_.height));
  if (!ok) {
    log("desktop: the screenshot %s could not be read: %s", path.c_str(), SDL_GetError());
    return;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    log("desktop: the screenshot %s could not be written", path.c_str());
    return;
  }
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  shotWritten_ = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
  // Closing flushes buffered data and can fail, so it counts towards success. fclose stands first
  // so that it runs even after a short write.
  shotWritten_ = (std::fclose(f) == 0) && shotWritten_;
}

}  // namespace pf
