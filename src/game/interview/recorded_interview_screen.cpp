/*
 * Queued content stays in pending and cannot be chosen until PlayTimeline moves it into options,
 * replacing the whole earlier menu; Choose then runs a shown line's handler, which may queue and
 * present the next menu through the same two lists.
 */
#include "game/interview/recorded_interview_screen.h"

namespace Vantor {

void RecordedInterviewScreen::AddAction(const std::string& content, bool isAvailable, std::function<void()> onClick) {
  pending.push_back({content, isAvailable, false, std::move(onClick)});
}

void RecordedInterviewScreen::AddAward(const std::string&, const Halden::Data::Token*, std::function<void()> onClick) {
  pending.push_back({"", true, true, std::move(onClick)});
}

void RecordedInterviewScreen::SetBanner(const std::string& characterName, const std::string& occupation,
                                        const std::string& location) {
  bannerName = characterName;
  bannerOccupation = occupation;
  bannerLocation = location;
}

void RecordedInterviewScreen::PlayTimeline(Halden::TimelineType type) {
  timelines.push_back(type);
  // With no reply queued, the earlier one stays on show.
  if (pendingResponse) response = *std::exchange(pendingResponse, std::nullopt);
  options = std::move(pending);
  pending.clear();
}

bool RecordedInterviewScreen::Choose(size_t index) {
  // A fourth option, index 3, is refused even though options holds it, since the limit is SLOTS; a
  // refused choice leaves the menu in place.
  if (index >= options.size() || index >= SLOTS || !options[index].available) return false;
  // The click may queue and show a new menu, so the handler is taken out first.
  auto onClick = options[index].onClick;
  options.clear();
  if (onClick) onClick();
  return true;
}

std::vector<RecordedInterviewScreen::Option> RecordedInterviewScreen::Visible() const {
  return {options.begin(), options.begin() + static_cast<std::ptrdiff_t>(std::min(options.size(), SLOTS))};
}

}  // namespace Vantor
