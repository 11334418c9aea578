#include "engine/platform/web/aria_list.h"

#include "engine/platform/web/aria_diff.h"

namespace Engine::Web {

namespace {
constexpr long kForgetFrames = 600;  // how often the keys of objects that are gone are dropped
}

std::string MirrorList::EndFrame(bool screenDrew) {
  ++frame_;
  if (!changed_ && !screenDrew && frame_ - lastListed_ < kSafetyFrames) return {};
  changed_ = false;
  lastListed_ = frame_;
  std::vector<MirrorEntry> next = MirrorEntries(Accessibility::Tree(), keys_);
  std::string update = MirrorUpdate(entries_, next);
  entries_ = std::move(next);
  if (frame_ - lastForgotten_ >= kForgetFrames) {
    keys_.Forget();
    lastForgotten_ = frame_;
  }
  return update;
}

const MirrorEntry* MirrorList::Find(const std::string& key) const {
  for (const auto& entry : entries_)
    if (entry.key == key) return &entry;
  return nullptr;
}

}  // namespace Engine::Web
