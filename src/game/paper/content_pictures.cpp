/*
 * Turns a picture name into objects under a mount, falling back step by step until something can
 * be shown. Instantiate tries a registered prefab, then an image file, then a placeholder drawn
 * from flat shapes for the given kind. InstantiateRoom stacks separate layer files with the
 * president between them, and hands over to Instantiate when the set is incomplete. An empty name
 * gives null in both, so a caller must check the result.
 */
#include "game/paper/content_pictures.h"

#include <algorithm>

#include "engine/files.h"
#include "engine/prefabs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/widgets.h"
#include "game/paper/desk_palette.h"
#include "game/paper/paper_widgets.h"

namespace Vantor::ContentPictures {

using namespace Engine;

namespace {

Image* Shape(Object* parent, const char* name, Rect r, Color color, float radius = 0) {
  Image* image = Widgets::Panel(parent, name, color, radius);
  Paper::PlaceAt(image->GetObject(), r);
  // The drawn shapes ignore the pointer, so a press goes through to the card beneath them.
  image->raycastTarget = false;
  return image;
}

// A head-and-shoulders bust in a 200 x 200 box: suit, collar and tie, face, hair.
void Bust(Object* box, float x, float y, float s) {
  // Maps box coordinates to the parent: at x = y = 0 and s = 2 the suit's {30, 130, 140, 90}
  // becomes {60, 260, 280, 180}. The suit ends at 220 in a 200 box, so callers clip it or cover
  // it.
  auto R = [&](float a, float b, float w, float h) { return Rect{x + a * s, y + b * s, w * s, h * s}; };
  Shape(box, "Suit", R(30, 130, 140, 90), Desk::kNavy, 40 * s);
  Shape(box, "Collar", R(82, 126, 36, 40), Desk::kPaper, 6 * s);
  Shape(box, "Tie", R(93, 134, 14, 52), Desk::kOxblood, 4 * s);
  Shape(box, "Neck", R(86, 108, 28, 26), Color::Hex(0xE0B48F), 8 * s);
  Shape(box, "Face", R(62, 40, 76, 86), Color::Hex(0xEBC39E), 36 * s);
  Shape(box, "Hair", R(58, 30, 84, 34), Color::Hex(0x6B4A2E), 17 * s);
  Shape(box, "Brow", R(76, 72, 48, 5), Color::Hex(0x6B4A2E), 2 * s);
  Shape(box, "Smile", R(88, 102, 24, 5), Color::Hex(0xA0614A), 2 * s);
}

// The scale that fits a box of that size into the mount (a mount of fixed size; 1 otherwise).
float FitScale(const Object* mount, Vec2 box) {
  const RectTransform& t = mount->Transform();
  // A stretched mount has no fixed size to divide by, so the drawing keeps its own size.
  if (t.anchorMin.x != t.anchorMax.x || t.anchorMin.y != t.anchorMax.y || t.sizeDelta.x <= 0 || t.sizeDelta.y <= 0) return 1;
  // The smaller ratio keeps the whole box inside: a 300 x 240 mount and a 200 x 160 box give 1.5
  // both ways.
  return std::min(t.sizeDelta.x / box.x, t.sizeDelta.y / box.y);
}

Object* Placeholder(Object* parent, Kind kind) {
  Object* root = Object::Create("Placeholder", parent);
  root->Transform().Stretch();
  switch (kind) {
    case Kind::Portrait:
    case Kind::HelpButton: {
      // A round portrait, drawn in a 200 x 200 box scaled to the mount.
      Object* box = Object::Create("Box", root);
      box->Transform().Place({0.5f, 0.5f}, {200, 200});
      float fit = FitScale(parent, {200, 200});
      box->Transform().localScale = {fit, fit};
      // A framed portrait: the bust clipped to its frame.
      box->AddComponent<RectMask>();
      Shape(box, "Back", {0, 0, 200, 200}, Color::Hex(0xC9D6E3), 20);
      Bust(box, 0, 0, 1);
      // Drawn last with a clear fill, so just the outline lies over the bust.
      Image* ring = Shape(box, "Ring", {0, 0, 200, 200}, {0, 0, 0, 0}, 20);
      ring->outlineColor = Desk::kBrass;
      ring->outlineWidth = 8;
      break;
    }
    case Kind::ChallengeIcon: {
      Object* box = Object::Create("Box", root);
      box->Transform().Place({0.5f, 0.5f}, {200, 160});
      float fit = FitScale(parent, {200, 160});
      box->Transform().localScale = {fit, fit};
      Shape(box, "Tab", {16, 0, 80, 30}, Color::Hex(0xB8955A), 8);
      Shape(box, "Folder", {0, 18, 200, 142}, Color::Hex(0xC9A96A), 10);
      Shape(box, "Sheet", {18, 34, 164, 110}, Desk::kPaper, 4);
      // Three lines of writing, each 22 lower and 18 shorter than the last: widths 90, 72 and 54
      // at y 58, 80 and 102.
      for (int i = 0; i < 3; ++i) Shape(box, ("Line" + std::to_string(i)).c_str(), {36, 58.f + i * 22, 90.f - i * 18, 6}, Desk::kSlate, 3);
      Image* stamp = Shape(box, "Stamp", {122, 80, 52, 52}, {0, 0, 0, 0}, 26);
      stamp->outlineColor = Desk::kOxblood;
      stamp->outlineWidth = 5;
      break;
    }
    // Drawn straight onto the root in 1920 x 1080 coordinates, with no scaling to the mount.
    case Kind::Setting: {
      // The president's office in layers: wall, window, flags, the president, the desk.
      Shape(root, "Wall", {0, 0, 1920, 1080}, Color::Hex(0xDCCFB4));
      Shape(root, "Wainscot", {0, 640, 1920, 440}, Color::Hex(0xC8B792));
      for (int w = 0; w < 2; ++w) {
        float x = w == 0 ? 300 : 1380;
        Shape(root, w == 0 ? "WindowLeft" : "WindowRight", {x, 140, 240, 420}, Color::Hex(0xF4EEDC), 6);
        Shape(root, w == 0 ? "GlassLeft" : "GlassRight", {x + 16, 156, 208, 388}, Color::Hex(0xA9C4DA), 4);
        Shape(root, w == 0 ? "MullionLeft" : "MullionRight", {x + 116, 156, 8, 388}, Color::Hex(0xF4EEDC));
        Shape(root, w == 0 ? "DrapeLeft" : "DrapeRight", {x - 40, 110, 60, 480}, Color::Hex(0xA4343E), 10);
      }
      Shape(root, "FlagPole", {1060, 170, 10, 560}, Desk::kBrass, 4);
      Shape(root, "Flag", {1070, 190, 130, 250}, Desk::kNavy, 4);
      Shape(root, "FlagStripe", {1070, 330, 130, 40}, Desk::kOxblood);
      Object* president = Object::Create("President", root);
      Paper::PlaceAt(president, {560, 300, 400, 400});
      // At scale 2 the bust fills the 400 box and its suit runs down to y 740; the desk, drawn
      // later from 690 on, hides the lower end.
      Bust(president, 0, 0, 2);
      Shape(root, "Desk", {320, 700, 880, 380}, Desk::kDesk, 12);
      Shape(root, "DeskTop", {300, 690, 920, 40}, Desk::kDeskDark, 8);
      Shape(root, "Blotter", {580, 706, 360, 18}, Color::Hex(0x2F4A3A), 4);
      break;
    }
  }
  return root;
}

}  // namespace

Object* Instantiate(const std::string& name, Object* parent, Kind kind) {
  if (name.empty()) return nullptr;
  if (Prefabs::Instance().Has(name)) return Prefabs::Instance().Instantiate(name, parent);
  // SVG wins over PNG when both exist.
  for (const char* extension : {".svg", ".png"}) {
    std::string file = name + extension;
    if (!Files::IsFile(Files::ReadOnlyDataPath() / "images" / file)) continue;
    Object* o = Object::Create("Picture", parent);
    o->Transform().Stretch();
    auto* image = o->AddComponent<Image>();
    image->SetPicture(file);
    image->preserveAspect = true;
    image->raycastTarget = false;
    // A file that exists but doesn't load is dropped, and the next extension gets its turn.
    if (image->picture) return o;
    Object::Destroy(o);
  }
  return Placeholder(parent, kind);
}

Object* InstantiateRoom(const std::string& name, const std::string& presidentId, Object* parent) {
  if (name.empty()) return nullptr;
  const char* layers[] = {"wall", "window", "furniture", "desk"};
  // One missing layer file rejects the set before anything is created; the same name may still
  // match a prefab or a single picture.
  for (const char* layer : layers)
    if (!Files::IsFile(Files::ReadOnlyDataPath() / "images" / (name + "/" + layer + ".svg")))
      return Instantiate(name, parent, Kind::Setting);
  Object* room = Object::Create("Room", parent);
  room->Transform().Stretch();
  for (const char* layer : layers) {
    // Later children are drawn on top, so the seat has to be created after the other three layers
    // and before the desk.
    if (std::string(layer) == "desk") {
      // The president sits behind the desk, left of the speech bubble.
      Object* seat = Object::Create("President", room);
      Paper::PlaceAt(seat, {520, 360, 440, 528});
      Paper::PictureIfPresent(seat, "Bust", "characters/" + presidentId + "/neutral.svg");
    }
    Paper::PictureIfPresent(room, layer, name + "/" + layer + ".svg");
  }
  return room;
}

}  // namespace Vantor::ContentPictures
