// The desktop renderer: the scene graph drawn into an SDL window through SDL_RenderGeometry.
//
// Design points (y up) become the view's device pixels (y down). The SDL renderer's logical size
// is the view's frame, so a resized window shows the same frame, letterboxed, and its mouse
// positions arrive in frame pixels. Scissor boxes are frame pixels from the lower-left corner.
// Pictures come decoded from the asset source; a picture that cannot be had is drawn as a
// placeholder: a fill coloured by its name, an outline and, where it fits, the name. TrueType
// labels draw with the font file given (labels draw nothing without one).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/view.h"
#include "platform/render/renderer.h"
#include "platform/scene/texture.h"

namespace pf {

// The placeholder fill of a picture: a bright, opaque colour that only its name decides.
Color4B placeholderColor(const std::string& name);

class SdlRenderer : public Renderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, const View* view, std::string fontFile);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void beginFrame() override;
  void endFrame() override;  // shows the frame (after writing a screenshot, when one is asked for)
  void quad(const Texture* texture, Rect texRectPoints, Size sizePoints, Color4B color, BlendFunc blend,
            bool flipX, bool flipY) override;
  void solidRect(Rect rect, Color4B color) override;
  void scissorOn(int x, int y, int w, int h) override;
  void scissorOff() override;
  void particles(const ParticleEmitter& emitter) override;
  void pageTurn(float progress, bool backward) override;
  void text(const TrueTypeLabel& label) override;
  void glyphBoxes(const BitmapLabel& label) override;

  // The next frame is also written to `path` as a binary PPM (P6) of the frame's pixels.
  void requestScreenshot(std::string path);
  bool lastScreenshotWritten() const { return shotWritten_; }
  // Drops every SDL texture (the graphics were made again); they are made anew when drawn.
  void forgetTextures();

 private:
  struct Picture {
    SDL_Texture* texture = nullptr;  // null: a placeholder
    int w = 0, h = 0;
    Ref<Image> image;  // keeps a picture from memory alive, so its address stays its own
  };
  struct Text {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t usedFrame = 0;
  };

  SDL_FPoint toPixels(Point design) const;
  float pointScale() const;  // device pixels per point of the current transform
  const Picture& pictureFor(const Texture* texture);
  const Text* textFor(const std::string& text, int pixelSize);
  TTF_Font* fontFor(int pixelSize);
  void drawQuad(SDL_Texture* texture, Rect local, float u0, float v0, float u1, float v1, Color4B color,
                SDL_BlendMode blend);
  void drawPlaceholder(const std::string& name, Size size, Color4B tint, SDL_BlendMode blend);
  void drawCurl();
  void writeScreenshot();

  SDL_Renderer* r_;
  const View* view_;
  std::string fontFile_;
  Size frame_;
  Rect viewport_;
  float scale_ = 1;
  bool clipEmpty_ = false;
  bool curlPending_ = false;
  float curl_ = 0;
  std::string shotPath_;
  bool shotWritten_ = false;
  uint64_t frames_ = 0;
  std::map<std::string, Picture> files_;
  std::map<const Image*, Picture> images_;
  std::map<std::pair<std::string, int>, Text> texts_;
  std::map<int, TTF_Font*> fonts_;
  bool fontMissingLogged_ = false;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
};

}  // namespace pf
