// Drawing a frame: the world into a 320x180 pixel-art target, scaled by 4, then the canvases.
#include <algorithm>
#include <cmath>

#include "platform/ColorUtil.h"
#include "platform/World.h"
#include "platform/draw/PixelFont.h"
#include "platform/draw/Raster.h"

namespace tr {

namespace {
// Builds a frame in two stages. World::Render first draws the sprites, placed relative to the main
// camera, into a small target and enlarges that into the output; the canvases are then drawn
// straight into the output at full resolution, so the interface is not bound to the coarse pixel
// grid. DrawCanvasTree walks down each outermost canvas, and DrawClipped steps in for a nested
// canvas, calling DrawCanvasTree back on a separate layer. The small target and the layer are kept
// per thread and reused between frames, so each is cleared before drawing.
constexpr int kLowW = 320;
constexpr int kLowH = 180;
constexpr int kUpscale = 4;

void DrawCanvasTree(const SceneObject& o, draw::Image& out);

// A canvas nested under a UI rectangle (a page's zoomable content) shows only inside that
// rectangle: its tree is drawn on a clear layer and only the rectangle of it laid over `out`.
bool DrawClipped(const SceneObject& o, draw::Image& out) {
  const SceneObject* up = o.Parent();
  const auto* clipRect = up ? up->GetComponent<UiRect>() : nullptr;
  // False tells the caller to draw the object in the ordinary way.
  if (!clipRect || !o.GetComponent<Canvas>()) return false;
  const UiRect::Box b = clipRect->ScreenBox();
  // Clamping to the image keeps the copy loop in bounds; a box wholly outside gives an empty
  // range. Both edges are rounded, not the width: x 10.4 with width 5.2 covers columns 10 up to
  // 16.
  const int x0 = std::clamp(static_cast<int>(std::lround(b.x)), 0, out.w);
  const int x1 = std::clamp(static_cast<int>(std::lround(b.x + b.w)), 0, out.w);
  const int y0 = std::clamp(static_cast<int>(std::lround(kScreenHeight - (b.y + b.h))), 0, out.h);
  const int y1 = std::clamp(static_cast<int>(std::lround(kScreenHeight - b.y)), 0, out.h);
  thread_local draw::Image layer;
  thread_local int depth = 0;
  // DrawCanvasTree below starts by calling this function again for the same object. The depth
  // check makes that call decline, which ends the recursion and keeps the shared layer from being
  // cleared halfway.
  if (depth > 0) return false;  // one level of clipping is all the game uses
  if (layer.w != out.w || layer.h != out.h) layer = draw::Image(out.w, out.h);
  layer.Clear({0, 0, 0, 0});
  ++depth;
  DrawCanvasTree(o, layer);
  --depth;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgba src = layer.At(x, y);
      if (src.a) out.At(x, y) = draw::BlendPixel(out.At(x, y), src);
    }
  return true;
}

void DrawCanvasTree(const SceneObject& o, draw::Image& out) {
  // Checking only the object's own flag is enough: the walk starts at an active canvas and never
  // descends past an inactive object.
  if (!o.ActiveSelf()) return;
  if (DrawClipped(o, out)) return;
  for (const auto& c : o.Components()) {
    if (!c->Alive() || !c->Enabled()) continue;
    const auto* rect = o.GetComponent<UiRect>();
    // Leaves only the component loop; children of an object without a rectangle are still drawn.
    if (!rect) break;
    const UiRect::Box b = rect->ScreenBox();
    // Screen boxes are bottom-left based; the image is top-left based.
    const float top = kScreenHeight - (b.y + b.h);
    if (auto* img = dynamic_cast<const UiImage*>(c.get())) {
      Color col = img->color;
      SpriteRef spr = img->sprite;
      if (auto* btn = o.GetComponent<UiButton>(); btn && btn->Held()) {
        if (btn->pressedSprite)
          spr = btn->pressedSprite;
        else
          col = {col.r * 0.8f, col.g * 0.8f, col.b * 0.8f, col.a};
      }
      const float fill = img->filled ? std::clamp(img->fillAmount, 0.0f, 1.0f) : 1.0f;
      const float flip = o.localScale.x < 0 ? -1.0f : 1.0f;
      if (spr && !spr->image.Empty()) {
        draw::SpriteDraw d;
        d.scaleX = b.w / spr->image.w * flip;
        d.scaleY = b.h / spr->image.h;
        d.pivotX = 0;
        d.pivotY = 0;
        // A mirrored image has a negative scaleX and grows leftwards from its pivot, so it starts
        // at the box's right edge.
        d.x = flip < 0 ? b.x + b.w : b.x;
        d.y = top;
        d.tint = col;
        d.fillX = fill;
        draw::DrawSprite(out, spr->image, d);
      } else if (col.a > 0) {
        const float w = b.w * fill;
        draw::FillRect(out,
                       {static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(top)), static_cast<int>(std::lround(w)),
                        static_cast<int>(std::lround(b.h))},
                       col);
      }
    } else if (auto* txt = dynamic_cast<const UiText*>(c.get())) {
      if (txt->text.empty()) continue;
      const auto* cv = o.GetComponentInParent<Canvas>();
      draw::TextStyle st;
      // The absolute value keeps the size positive when the object is flipped. WrapText and
      // MeasureText depend on it, so it is set before them.
      st.pixel = txt->fontPixel * (cv ? cv->scaleFactor : 1) * std::fabs(o.localScale.y);
      st.color = txt->color;
      st.align = txt->align;
      st.shadow = txt->shadow;
      const std::string shown = txt->wrap ? draw::WrapText(txt->text, st, b.w) : txt->text;
      // From the top: a box as high as the lines, so that its middle is theirs.
      const float h = txt->fromTop ? std::min(b.h, draw::MeasureText(shown, st).y) : b.h;
      draw::DrawText(out,
                     {static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(top)), static_cast<int>(std::lround(b.w)),
                      static_cast<int>(std::lround(h))},
                     shown, st);
    } else if (auto* in = dynamic_cast<const UiInput*>(c.get())) {
      const auto* cv = o.GetComponentInParent<Canvas>();
      draw::TextStyle st;
      st.pixel = 4 * (cv ? cv->scaleFactor : 1);
      const bool empty = in->text.empty();
      st.color = empty ? Color{0.6f, 0.6f, 0.65f, 1} : Color{1, 1, 1, 1};
      std::string shown = empty ? in->placeholder : in->Shown();
      if (in->focused && in->interactable) shown += "_";
      draw::DrawText(out,
                     {static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(top)), static_cast<int>(std::lround(b.w)),
                      static_cast<int>(std::lround(b.h))},
                     shown, st);
    }
  }
  // Children come after the object's own components and so cover them; later siblings cover
  // earlier ones.
  for (const SceneObject* ch : o.Children()) DrawCanvasTree(*ch, out);
}
}  // namespace

void World::Render(draw::Image& out) const {
  if (out.w != static_cast<int>(kScreenWidth) || out.h != static_cast<int>(kScreenHeight))
    out = draw::Image(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
  thread_local draw::Image low(kLowW, kLowH);

  const Camera* cam = MainCamera();
  const Vec3 cp = cam ? cam->Obj().Position() : Vec3{};
  low.Clear(ToRgba(cam ? cam->background : Color{0, 0, 0, 1}));
  // orthographicSize is half the visible height in world units: 1.25 gives 180 / 2.5 = 72 target
  // pixels per unit.
  const float ppu = kLowH / (2 * (cam ? cam->orthographicSize : 1.25f));

  std::vector<const SpriteRenderer*> rs;
  for (Component* c : components_)
    if (auto* r = dynamic_cast<SpriteRenderer*>(c))
      if (r->sprite && r->IsActiveAndEnabled()) rs.push_back(r);
  // Stable, so sprites of equal order keep their place in components_ and do not swap between
  // frames.
  std::stable_sort(rs.begin(), rs.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  for (const SpriteRenderer* r : rs) {
    const SceneObject& o = r->Obj();
    const Vec3 p = o.Position();
    const Vec3 s = o.LossyScale();
    const Sprite& spr = *r->sprite;
    if (spr.image.Empty()) continue;
    float sx = s.x * ppu / kPixelsPerUnit, sy = s.y * ppu / kPixelsPerUnit;
    // An explicit size replaces the image's own dimensions: at 72 pixels per unit and scale 1, a
    // size.x of 2 spans 144 target pixels whatever the image width.
    if (r->size.x > 0 && r->size.y > 0) {
      sx *= r->size.x * kPixelsPerUnit / spr.image.w;
      sy *= r->size.y * kPixelsPerUnit / spr.image.h;
    }
    if (r->flipX) sx = -sx;
    draw::SpriteDraw d;
    // Snaps to whole target pixels. Floor of x + 0.5 rounds halves the same way on both sides of
    // zero, so movement steps evenly. Half a unit right of the camera at 72 pixels per unit lands
    // on 160 + 36 = 196.
    d.x = std::floor(kLowW / 2.0f + (p.x - cp.x) * ppu + 0.5f);
    d.y = std::floor(kLowH / 2.0f - (p.y - cp.y) * ppu + 0.5f);
    d.pivotX = spr.pivotX;
    d.pivotY = spr.pivotY;
    d.scaleX = sx;
    d.scaleY = sy;
    d.rotationDeg = o.Rotation();
    d.tint = r->color;
    draw::DrawSprite(low, spr.image, d);
  }
  draw::BlitInteger(out, low, kUpscale, 0, 0);

  std::vector<const Canvas*> canvases;
  for (Component* c : components_)
    if (auto* cv = dynamic_cast<Canvas*>(c)) {
      // A canvas inside another is drawn with its ancestor's tree, at its place in it.
      const SceneObject* up = cv->Obj().Parent();
      // The search starts at the parent because GetComponentInParent includes the object it is
      // called on, and would find this very canvas.
      if (cv->IsActiveAndEnabled() && !(up && up->GetComponentInParent<Canvas>())) canvases.push_back(cv);
    }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (const Canvas* cv : canvases) DrawCanvasTree(cv->Obj(), out);
}

}  // namespace tr
