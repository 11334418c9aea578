// The ARIA mirror's list of entries kept up to date frame by frame, apart from the page: the tree is
// listed (aria_entries.h) only in a frame that may have changed it (the screen drew something, or
// the mirror was told of focus, page actions, a resize or a language), and now and then for changes
// nothing drew; a frame without any of these costs next to nothing. Each listing gives the update
// for the page (aria_diff.h).
#pragma once

#include <string>
#include <vector>

#include "engine/platform/web/aria_entries.h"

namespace Engine::Web {

class MirrorList {
 public:
  static constexpr long kSafetyFrames = 120;  // listed at least this often (about 2 s), for changes nothing drew

  void MarkChanged() { changed_ = true; }  // focus, page actions, a resize or a language: list in this frame
  // Ends a frame: the update for the page (empty: nothing to send). screenDrew: the frame painted
  // something (Display::FrameChanged()).
  std::string EndFrame(bool screenDrew);
  const std::vector<MirrorEntry>& Entries() const { return entries_; }
  const MirrorEntry* Find(const std::string& key) const;

 private:
  MirrorKeys keys_;
  std::vector<MirrorEntry> entries_;  // what the page shows now
  long frame_ = 0, lastListed_ = -kSafetyFrames, lastForgotten_ = 0;
  bool changed_ = true;
};

}  // namespace Engine::Web
