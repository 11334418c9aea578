// An interview screen without pixels: it keeps what the runtime queued and what the last
// presentation showed, and lets a caller choose a shown line. The terminal player, the content
// checker and the tests play interviews through it.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/interview/interview_rule_ports.h"

namespace Vantor {

class RecordedInterviewScreen : public IVantorInterviewUI {
 public:
  static constexpr size_t SLOTS = 3;  // choice slots of the real screen

  struct Option {
    std::string content;  // the line's key (empty for an award)
    bool available = true;
    bool isAward = false;
    std::function<void()> onClick;
  };

  void Open() override { opened = true; }
  void SetResponse(const std::string& content) override { pendingResponse = content; }
  void AddAction(const std::string& content, bool isAvailable, std::function<void()> onClick) override;
  void AddAward(const std::string& contentHeader, const Halden::Data::Token* token, std::function<void()> onClick) override;
  void SetBanner(const std::string& characterName, const std::string& occupation, const std::string& location) override;
  void PlayTimeline(Halden::TimelineType type) override;  // shows what was queued
  Engine::Event<>& OnCharTalk() override { return charTalk; }
  void SetVOSuffix(const std::string& suffix) override { voSuffix = suffix; }

  // Chooses shown option index (as a click on it); false when there is none or it is unavailable.
  bool Choose(size_t index);
  // The shown options the real screen has room for.
  std::vector<Option> Visible() const;

  bool opened = false;
  std::string response;              // the reply shown
  std::vector<Option> options;       // every option of the last presentation, in order
  std::vector<Halden::TimelineType> timelines;  // presentations played, in order
  std::string voSuffix;
  std::string bannerName, bannerOccupation, bannerLocation;
  Engine::Event<> charTalk;

 private:
  std::optional<std::string> pendingResponse;
  std::vector<Option> pending;
};

}  // namespace Vantor
