// Tapping the certificate shows it up close: at full size over the whole screen, moved by dragging;
// another tap (or Escape) shows the whole page again. On a phone the fitted page is too small to
// read; the saved picture is always the whole page.
#pragma once

#include <functional>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/pointer_events.h"

namespace Vantor {

class CertificateZoom : public Engine::Component, public Engine::IPointerClickHandler, public Engine::IBeginDragHandler,
                        public Engine::IDragHandler, public Engine::IEndDragHandler {
 public:
  float closeUpScale = 1;           // the page's scale up close (never below the fitted one)
  std::function<void()> onChanged;  // after zooming in or out (the screen lays itself out again)

  bool Zoomed() const { return zoomed_; }
  void SetZoomed(bool zoomed);
  // Where the page's centre goes up close on a canvas of that size, for a page of that scaled size:
  // the centre of the canvas moved by the drags so far, never so far that the page leaves a gap at
  // an edge it covers (a side smaller than the canvas stays centred).
  Engine::Vec2 CloseUpCentre(Engine::Vec2 canvas, Engine::Vec2 scaledPage);

  void OnPointerClick(const Engine::PointerEvent& event) override;
  void OnBeginDrag(const Engine::PointerEvent& event) override;
  void OnDrag(const Engine::PointerEvent& event) override;
  void OnEndDrag(const Engine::PointerEvent& event) override;

 protected:
  void OnEnable() override;   // while up close, Escape (as the topmost dialog's close) shows the whole page again
  void OnDisable() override;  // and the screen opens with the whole page

 private:
  bool zoomed_ = false, dragging_ = false;
  Engine::Vec2 pan_{0, 0};  // the page's offset from the canvas centre, canvas units
  Engine::Weak<Engine::ModalScope> closeUp_;  // enabled while up close
};

}  // namespace Vantor
