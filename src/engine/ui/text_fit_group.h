// TextFitGroup: the labels of a row of controls share one size, the largest at which every one of
// them fits (a row of buttons shows one size, in every language), instead of each shrinking alone.
#pragma once

#include <vector>

#include "engine/object.h"

namespace Engine {

class Text;

// On a container: every active Text below it that can shrink (minFontSize above 0) is a member,
// unless members were added by hand. Each frame before drawing, when a member's text or box
// changed, the group caps every member at the smallest size any member needs on its own.
class TextFitGroup : public Component {
 public:
  void Add(Text* text);               // makes the membership explicit (then only added texts count)
  std::vector<Text*> Members() const;
  float SharedSize() const { return shared_; }  // the size the members share now (0 before the first fit)
  void Refit();                       // applies the shared size now

 protected:
  void LateUpdate() override { Refit(); }
  void OnDisable() override;          // members go back to fitting alone

 private:
  std::vector<Weak<Text>> explicit_;
  float shared_ = 0;
};

}  // namespace Engine
