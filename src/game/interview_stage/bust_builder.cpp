/*
 * Assembles a bust as a tree of UI objects and puts a CharacterView on its root. Build is the way
 * in, also for the registered prefabs: given pictures it stacks whole-bust images, otherwise it
 * turns the short name into a Look and draws flat shapes. Both routes end in a Head with a child
 * per expression name and a hidden Talk layer, which Build and the view find by name, so those
 * names must stay in step. Creation order is drawing order: a later sibling lies over an earlier
 * one.
 */
#include "game/interview_stage/bust_builder.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "engine/anim/animator.h"
#include "engine/prefabs.h"
#include "engine/ui/image.h"
#include "game/interview_stage/character_view.h"
#include "game/paper/desk_palette.h"

namespace Vantor::Bust {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::Object;

// LookOf casts a number from 0 to 4 to this type, so adding or removing a style means changing the
// modulus there as well as the switch in Hairdo.
enum class Hair { Short, Receding, Bald, Bob, Bun };

// Filled by position in LookOf, so the order of the fields matters. The colour tie also paints the
// brooch when tie_ is false.
struct Look {
  Color skin, hair, suit, tie;
  Hair hairStyle = Hair::Short;
  bool glasses = false;
  bool tie_ = true;  // false: an open collar with a brooch
};

Look LookOf(const std::string& name) {
  static const std::map<std::string, Look> looks = {
      {"whitcomb", {Color::Hex(0xF0C8A8), Color::Hex(0x9A9A9A), Color::Hex(0x4A5D7A), Color::Hex(0x1B2A41), Hair::Short, false, true}},
      {"hayes", {Color::Hex(0xD9A57E), Color::Hex(0x4B3526), Color::Hex(0x3A3F47), Color::Hex(0x8C2F39), Hair::Receding, true, true}},
      {"marsh", {Color::Hex(0xF2CDB0), Color::Hex(0x8A4B2A), Color::Hex(0x23395B), Color::Hex(0xB08D57), Hair::Bob, false, false}},
      {"caldwell", {Color::Hex(0x8D5A3B), Color::Hex(0x1E1A18), Color::Hex(0x2F5E47), Color::Hex(0xB08D57), Hair::Bun, true, false}},
      {"dawson", {Color::Hex(0xEBC09C), Color::Hex(0xC8A060), Color::Hex(0x6B4E37), Color::Hex(0xB08D57), Hair::Short, false, true}},
      {"hollis", {Color::Hex(0xF0C8A8), Color::Hex(0xB8B4AE), Color::Hex(0x5E3B5C), Color::Hex(0xB08D57), Hair::Bun, true, false}},
      {"ortiz", {Color::Hex(0xB07A55), Color::Hex(0x221C1A), Color::Hex(0x55606B), Color::Hex(0x23395B), Hair::Short, false, true}},
      {"fulton", {Color::Hex(0xE8B898), Color::Hex(0x8F8F8F), Color::Hex(0x23395B), Color::Hex(0x8C2F39), Hair::Bald, true, true}},
  };
  // The table is keyed by lower-case short names, the form ShortName returns; a name with capitals
  // or a folder would miss it and get a derived look.
  if (auto it = looks.find(name); it != looks.end()) return it->second;
  // Anyone else gets a look chosen by their name, so it stays the same on every visit.
  size_t h = std::hash<std::string>{}(name);
  static const Color skins[] = {Color::Hex(0xF0C8A8), Color::Hex(0xD9A57E), Color::Hex(0x8D5A3B), Color::Hex(0xB07A55)};
  static const Color hairs[] = {Color::Hex(0x4B3526), Color::Hex(0x221C1A), Color::Hex(0x9A9A9A), Color::Hex(0xC8A060)};
  static const Color suits[] = {Color::Hex(0x3A3F47), Color::Hex(0x23395B), Color::Hex(0x6B4E37), Color::Hex(0x55606B)};
  // Different bits of the hash pick different traits, so they vary separately. With h = 0x12345:
  // skin 0x12345 % 4 = 1, hair 0x1234 % 4 = 0, suit 0x123 % 4 = 3, style 0x12 % 5 = 3 (Bob), and
  // bit 16 is set, so glasses. The tie is oxblood for all of these looks.
  return {skins[h % 4], hairs[(h >> 4) % 4], suits[(h >> 8) % 4], Desk::kOxblood,
          static_cast<Hair>((h >> 12) % 5), ((h >> 16) & 1) != 0, true};
}

// Scales the colour channels and keeps alpha, so a k below 1 darkens a part without making it
// see-through.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A flat shape at (x, y, w, h) in the bust's own units, scaled with the bust's rectangle. Radii stay
// moderate: the rows a rounded corner spans are drawn pixel by pixel, and the bust is drawn every frame.
Image* Shape(Object* parent, const std::string& name, Color color, float x, float y, float w, float h, float radius = 0) {
  Object* o = Object::Create(name, parent);
  auto& t = o->Transform();
  // Both anchors are fractions of kSize and sizeDelta is zero, so the shape follows the parent's
  // size. The skin, x 200 and w 240, spans 200/640 = 0.3125 to 440/640 = 0.6875. y counts
  // downwards. The fractions may pass 1: the suit ends at 590 + 320 = 910 of 860, below the bust's
  // lower edge.
  t.anchorMin = {x / kSize.x, y / kSize.y};
  t.anchorMax = {(x + w) / kSize.x, (y + h) / kSize.y};
  t.pivot = {0.5f, 0.5f};
  t.sizeDelta = {0, 0};
  t.anchoredPosition = {0, 0};
  Image* image = o->AddComponent<Image>();
  image->color = color;
  image->cornerRadius = radius;
  image->raycastTarget = false;
  return image;
}

// Fills its parent, so shapes placed inside a layer use the same 640 by 860 coordinates as shapes
// placed directly on the root.
Object* Layer(Object* parent, const std::string& name) {
  Object* o = Object::Create(name, parent);
  o->Transform().Stretch();
  return o;
}

// Stretched like a drawn layer but keeping the picture's aspect, so faces and talking pictures of
// equal proportions line up.
Image* Picture(Object* parent, const std::string& name, const std::string& path) {
  Object* o = Layer(parent, name);
  Image* image = o->AddComponent<Image>();
  image->SetPicture(path);
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

void Brow(Object* face, const std::string& name, Color c, float x, float y, float w) { Shape(face, name, c, x, y, w, 11, 5); }

// One face: brows and mouth, the parts that change with the expression.
void Face(Object* head, const char* expression, const Look& look) {
  Object* face = Layer(head, expression);
  Color brow = Shade(look.hair, 0.7f), lip = Color::Hex(0x7A3B35), mouth = Color::Hex(0x4A2522);
  std::string e = expression;
  if (e == "Neutral") {
    Brow(face, "BrowLeft", brow, 250, 268, 52);
    Brow(face, "BrowRight", brow, 338, 268, 52);
    Shape(face, "Mouth", lip, 286, 404, 68, 10, 5);
  } else if (e == "Happy") {
    Brow(face, "BrowLeft", brow, 250, 258, 52);
    Brow(face, "BrowRight", brow, 338, 258, 52);
    // The open mouth spans y 386 to 426. The skin-coloured strip drawn last ends at 388, where the
    // teeth begin, and so cuts the mouth's top edge flat.
    Shape(face, "Mouth", mouth, 274, 386, 92, 40, 20);
    Shape(face, "Teeth", Color::Hex(0xFBF8F2), 284, 388, 72, 10, 4);
    Shape(face, "UpperLip", look.skin, 270, 376, 100, 12);
  } else if (e == "Unsure") {
    Brow(face, "BrowLeft", brow, 250, 256, 52);
    Brow(face, "BrowRight", brow, 338, 274, 52);
    Shape(face, "Mouth", lip, 300, 406, 54, 10, 5);
    Shape(face, "MouthCorner", lip, 346, 400, 12, 12, 6);
  } else {  // Concerned: the brows' inner ends rise, the mouth turns down
    Brow(face, "BrowLeftOuter", brow, 250, 276, 28);
    Brow(face, "BrowLeftInner", brow, 274, 266, 30);
    Brow(face, "BrowRightInner", brow, 336, 266, 30);
    Brow(face, "BrowRightOuter", brow, 362, 276, 28);
    // A rounded bar from y 400 to 428 whose part below 412 is covered by the skin-coloured shape
    // after it; what stays visible is the upper arc, which reads as a downturned mouth.
    Shape(face, "Mouth", lip, 284, 400, 72, 28, 14);
    Shape(face, "LowerLip", look.skin, 280, 412, 80, 20);
  }
}

// Called twice by DrawnBust: with back true before the ears and skin, so that hair lies behind the
// head, and with back false after the eyes, so that it lies over the forehead. The Bob and Bun
// styles have a part in both passes, the others just in front.
void Hairdo(Object* head, const Look& look, bool back) {
  Color c = look.hair;
  switch (look.hairStyle) {
    case Hair::Short:
      if (!back) Shape(head, "Hair", c, 194, 118, 252, 104, 52);
      break;
    case Hair::Receding:
      if (!back) {
        Shape(head, "HairLeft", c, 194, 150, 70, 120, 35);
        Shape(head, "HairRight", c, 376, 150, 70, 120, 35);
        Shape(head, "HairTop", c, 250, 126, 140, 46, 23);
      }
      break;
    case Hair::Bald:
      if (!back) {
        Shape(head, "HairLeft", c, 192, 210, 40, 110, 20);
        Shape(head, "HairRight", c, 408, 210, 40, 110, 20);
      }
      break;
    case Hair::Bob:
      if (back) Shape(head, "HairBack", Shade(c, 0.85f), 168, 120, 304, 360, 64);
      else Shape(head, "Fringe", c, 194, 116, 252, 100, 50);
      break;
    case Hair::Bun:
      if (back) Shape(head, "Bun", Shade(c, 0.85f), 262, 72, 116, 96, 48);
      else Shape(head, "Hair", c, 192, 116, 256, 110, 55);
      break;
  }
}

void DrawnBust(Object* root, const Look& look) {
  Object* body = Layer(root, "Body");
  Shape(body, "Neck", Shade(look.skin, 0.88f), 262, 440, 116, 200, 24);
  Shape(body, "Suit", look.suit, 56, 590, 528, 320, 64);
  Shape(body, "Shirt", Color::Hex(0xF6F3EC), 250, 588, 140, 150, 24);
  Shape(body, "LapelLeft", Shade(look.suit, 0.82f), 200, 600, 60, 260, 24);
  Shape(body, "LapelRight", Shade(look.suit, 0.82f), 380, 600, 60, 260, 24);
  if (look.tie_) {
    Shape(body, "Knot", Shade(look.tie, 0.85f), 302, 596, 36, 30, 8);
    Shape(body, "Tie", look.tie, 298, 620, 44, 210, 14);
  } else {
    Shape(body, "Brooch", look.tie, 300, 640, 40, 40, 20);
  }

  // From here the order decides what covers what: back hair, ears, skin, features, front hair,
  // glasses, faces, and the talking mouth on top.
  Object* head = Layer(root, "Head");
  Hairdo(head, look, true);
  Shape(head, "EarLeft", Shade(look.skin, 0.92f), 180, 292, 50, 84, 25);
  Shape(head, "EarRight", Shade(look.skin, 0.92f), 410, 292, 50, 84, 25);
  Shape(head, "Skin", look.skin, 200, 140, 240, 330, 84);
  Shape(head, "Nose", Shade(look.skin, 0.86f), 306, 312, 28, 66, 14);
  Shape(head, "EyeLeft", Desk::kInk, 262, 298, 26, 26, 13);
  Shape(head, "EyeRight", Desk::kInk, 352, 298, 26, 26, 13);
  Hairdo(head, look, false);
  if (look.glasses) {
    Object* glasses = Layer(head, "Glasses");
    for (float x : {244.0f, 334.0f}) {
      // The lenses span x 244 to 306 and 334 to 396; the bridge, 304 to 336, overlaps both by 2
      // units so that no gap shows.
      Image* lens = Shape(glasses, x < 300 ? "LensLeft" : "LensRight", Color::Hex(0xFFFFFF, 0.12f), x, 286, 62, 48, 14);
      lens->outlineColor = Desk::kInk;
      lens->outlineWidth = 5;
    }
    Shape(glasses, "Bridge", Desk::kInk, 304, 304, 32, 5);
  }
  // All four faces are created active, one over another. The view's SetExpression then leaves one
  // showing.
  for (const char* expression : CharacterView::kExpressionNames) Face(head, expression, look);
  Object* talk = Layer(head, "Talk");
  // The skin-coloured cover, x 270 to 370 and y 380 to 432, hides the mouth of whichever face is
  // showing, so one talking mouth serves all expressions. This Talk has no children named after
  // expressions, so the view leaves the face on beneath it.
  Shape(talk, "Cover", look.skin, 270, 380, 100, 52, 24);
  Shape(talk, "Mouth", Color::Hex(0x4A2522), 290, 388, 60, 38, 19);
  Shape(talk, "Tongue", Color::Hex(0xB5585A), 300, 410, 40, 12, 6);
  talk->SetActive(false);
}

// A picture per face, each a whole bust; the talking pictures lie over them under "Talk".
void PictureBust(Object* root, const Pictures& pictures) {
  Object* head = Layer(root, "Head");
  // Index i pairs a name with a picture, so both arrays in Pictures must follow the order of
  // kExpressionNames.
  for (size_t i = 0; i < CharacterView::kExpressionNames.size(); ++i)
    Picture(head, CharacterView::kExpressionNames[i], pictures.faces[i]);
  Object* talk = Layer(head, "Talk");
  // An expression without a talking picture gets no child here. The Neutral one matters most: the
  // view checks for that child to decide whether talking pictures replace the faces.
  for (size_t i = 0; i < CharacterView::kExpressionNames.size(); ++i)
    if (!pictures.talking[i].empty()) Picture(talk, CharacterView::kExpressionNames[i], pictures.talking[i]);
  talk->SetActive(false);
}

}  // namespace

std::string ShortName(const std::string& resourceOrPath) {
  std::string name = resourceOrPath;
  // Cuts up to the last slash, then from the first dot, then lowers the case:
  // "Characters/Clerk.v2.png" becomes "Clerk.v2.png", "Clerk", "clerk". The lambda takes unsigned
  // char because std::tolower is undefined for negative values other than EOF.
  if (size_t slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (size_t dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

CharacterView* Build(Object* parent, const std::string& characterName, const Pictures* pictures) {
  Object* root = Object::Create("Bust", parent);
  root->Transform().Stretch();
  if (pictures) PictureBust(root, *pictures);
  else DrawnBust(root, LookOf(ShortName(characterName)));
  // The view reads its fields when it wakes: set them on an inactive object.
  root->SetActive(false);
  // The head, talk layer and animator must be set before SetActive(true), since Awake looks up the
  // faces through head and inspects talk just once.
  auto* view = root->AddComponent<CharacterView>();
  view->head = root->Find("Head");
  view->talk = root->Find("Head/Talk");
  view->characterName = characterName;
  view->animator = root->AddComponent<Engine::Animator>(std::filesystem::path("animators/interview_character.json"));
  root->SetActive(true);
  view->SetExpression(Halden::Expression::Neutral);
  return view;
}

void RegisterPrefab(const std::string& resourceName, std::optional<Pictures> pictures) {
  // The builder keeps its own copies of the name and pictures, because it runs after this call has
  // returned. Build gets a pointer into that copy, or null for a drawn bust.
  Engine::Prefabs::Instance().Register(resourceName, [resourceName, pictures](Object* parent) {
    return Build(parent, resourceName, pictures ? &*pictures : nullptr)->GetObject();
  });
}

}  // namespace Vantor::Bust
