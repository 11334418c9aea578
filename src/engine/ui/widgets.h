// Ready-made controls in the shared look, for building screens in code. Each function creates a
// named object under parent (so tests can find it by path), adds the components and returns the
// main one; place it afterwards through its object's Transform().
#pragma once

#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Engine::Widgets {

enum class ButtonStyle { Primary, Secondary, Danger };

// A filled rectangle (rounded when radius > 0) that stretches over its parent until placed.
Image* Panel(Object* parent, std::string name, Color color, float radius = 0);
// A card: a rounded surface with a soft shadow; children go under the returned image's object.
Image* Card(Object* parent, std::string name);
// A text label; not a pointer target, so clicks reach the control beneath.
Text* Label(Object* parent, std::string name, std::string text, float size = 28, Color color = Color::Hex(0x1F2933),
            TextAlign align = TextAlign::Left, VerticalAlign valign = VerticalAlign::Top);
// A button with a centred label (child "Label").
Button* MakeButton(Object* parent, std::string name, std::string label, ButtonStyle style = ButtonStyle::Primary);
// A check box with a label to its right (children "Box/Check" and "Label").
Toggle* MakeCheckbox(Object* parent, std::string name, std::string label, bool on = false);
// A horizontal slider with a track, fill and round handle (children "Track/Fill", "Track/Handle").
Slider* MakeSlider(Object* parent, std::string name, float min = 0, float max = 1, float value = 0);
// A text field with a placeholder (children "Text" and "Placeholder").
InputField* MakeInputField(Object* parent, std::string name, std::string placeholder, bool password = false);
// A vertical scroll view: the returned ScrollRect's content ("Viewport/Content") stacks its children.
ScrollRect* MakeScrollView(Object* parent, std::string name);
// A row of the given height inside a vertical stack, laying its own children out left to right.
Object* Strip(Object* parent, std::string name, float height, float spacing = 16);
// The label text of a control made here (its "Label" child), or null.
Text* LabelOf(Object* control);

}  // namespace Engine::Widgets
