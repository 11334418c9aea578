#include "game/results/certificate_zoom.h"

#include <algorithm>


namespace Vantor {

void CertificateZoom::SetZoomed(bool zoomed) {
  if (zoomed == zoomed_) return;
  zoomed_ = zoomed;
  pan_ = {0, 0};
  if (auto* closeUp = closeUp_.Get()) closeUp->SetEnabled(zoomed);
  if (onChanged) onChanged();
}

Engine::Vec2 CertificateZoom::CloseUpCentre(Engine::Vec2 canvas, Engine::Vec2 scaledPage) {
  float reachX = std::max(0.0f, (scaledPage.x - canvas.x) / 2);
  float reachY = std::max(0.0f, (scaledPage.y - canvas.y) / 2);
  // Stores the limited value, so overshoot doesn't build up: a 1400-wide page on a 1000-wide
  // canvas reaches 200, and a pan of 350 becomes 200.
  pan_.x = std::clamp(pan_.x, -reachX, reachX);
  pan_.y = std::clamp(pan_.y, -reachY, reachY);
  return {canvas.x / 2 + pan_.x, canvas.y / 2 + pan_.y};
}

void CertificateZoom::OnPointerClick(const Engine::PointerEvent&) {
  if (dragging_) return;  // the end of a drag, not a tap
  SetZoomed(!zoomed_);
}

void CertificateZoom::OnBeginDrag(const Engine::PointerEvent&) { dragging_ = zoomed_; }

void CertificateZoom::OnDrag(const Engine::PointerEvent& event) {
  if (!dragging_) return;
  pan_ = pan_ + event.delta;
  if (onChanged) onChanged();
}

void CertificateZoom::OnEndDrag(const Engine::PointerEvent&) { dragging_ = false; }

void CertificateZoom::OnEnable() {
  // Escape then closes only the close-up, not what lies under it (the game's menu opens on Escape).
  if (!closeUp_) {
    auto* closeUp = GetObject()->AddComponent<Engine::ModalScope>();
    closeUp->close = [this] { SetZoomed(false); };
    closeUp_ = closeUp;
  }
  closeUp_->SetEnabled(zoomed_);
}

void CertificateZoom::OnDisable() {
  if (auto* closeUp = closeUp_.Get()) closeUp->SetEnabled(false);
  zoomed_ = dragging_ = false;
  pan_ = {0, 0};
}

}  // namespace Vantor
