/*
 * Draws a visible sprite's own quad under its transform.
 */
#include "play/back_obj.h"

#include "platform/render/renderer.h"

void BackObj::visit(pf::Renderer& r) {
  if (!isVisible()) return;
  r.pushTransform(nodeToParent());
  drawQuad(r);
  r.popTransform();
}
