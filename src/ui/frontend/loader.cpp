#include "ui/frontend/loader.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "engine/time.h"

namespace Tessary {

// Halves go to the even number: 0.125 gives 12.5 and so "12%", while 0.375 gives 37.5 and so
// "38%".
std::string Loader::PercentText(float progress) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return std::to_string(static_cast<long>(std::nearbyint(static_cast<double>(progress) * 100.0))) + "%";
}

void Loader::SetProgress(const Brindle::LocalizationKey& key, float progress) {
  if (auto* caption = message.Get()) {
    caption->SetEnabled(true);
    caption->SetKey(key);
  }
  SetBar(progress);
}

void Loader::SetProgress(const std::string& text, float progress) {
  // With hints configured the given text is dropped, and just the bar and the percentage change.
  if (loadingMessages.empty())
    if (auto* caption = message.Get()) {
      caption->SetEnabled(false);  // a raw caption: no language change may overwrite it
      if (auto* shown = caption->GetTextComponent()) shown->SetText(text);
    }
  SetBar(progress);
}

void Loader::SetBar(float progress) {
  if (auto* bar = progressBar.Get()) bar->SetFillAmount(progress);
  if (auto* percent = progressPercent.Get()) percent->SetText(PercentText(progress));
}

void Loader::HandleOpen() {
  if (auto* g = group.Get()) g->alpha = 0;
  if (auto* object = GetObject()) object->SetActive(true);
  if (auto* h = hint.Get(); h && !loadingMessages.empty()) {
    size_t index = static_cast<size_t>(Engine::Random::Play().Range(0, static_cast<int>(loadingMessages.size())));
    h->SetKey(Brindle::LocalizationKey(loadingMessages[index]));
  }
  SetIsOpen(true);
  DispatchOnOpen();
  fade_.Replace(*this, FadeCR(0, 1, false));
}

void Loader::HandleClose() { fade_.Replace(*this, FadeCR(1, 0, true)); }

Engine::Routine Loader::FadeCR(float from, float to, bool closeAtEnd) {
  double t = 0;
  while (t < fadeDuration) {
    // Closing runs from 1 to 0: halfway through, 1 + 0.5 x (0 - 1) gives 0.5.
    if (auto* g = group.Get()) g->alpha = from + std::clamp(static_cast<float>(t / fadeDuration), 0.0f, 1.0f) * (to - from);
    t += Engine::Time::deltaTime;
    co_await Engine::EndOfFrame();
  }
  // The loop ends without writing the last step, and a fadeDuration of 0 skips it altogether, so
  // the end value is set here.
  if (auto* g = group.Get()) g->alpha = to;
  if (closeAtEnd) UIRoot::HandleClose();
}

}  // namespace Tessary
