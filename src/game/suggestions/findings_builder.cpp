#include "game/suggestions/findings_builder.h"

#include "engine/ui/scroll_indicators.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "game/paper/fitted_rows.h"
#include "game/paper/paper_widgets.h"

namespace Vantor {

using namespace Engine;

namespace {

constexpr float kMarkInset = 40;  // a plain row's text starts right of its mark
constexpr float kBoxInset = 76;   // a choice row's text starts right of its box

// A bullet row that only shows its finding: a brass mark and the text.
Object* PlainRow(Object* parent, const std::string& name, float textSize, Text*& label) {
  Object* row = Object::Create(name, parent);
  row->Transform().sizeDelta.y = textSize * 2;
  Image* mark = Widgets::Panel(row, "Mark", Desk::kBrass, 7);
  mark->GetObject()->Transform().Place({0, 0}, {14, 14}, {10, textSize * 0.45f});
  mark->GetObject()->Transform().pivot = {0, 0};
  label = Paper::Localized(row, "Label", "", textSize, Desk::kInk);
  label->lineSpacing = 1.1f;
  label->GetObject()->Transform().Stretch(kMarkInset, 0, 8, 0);
  return row;
}

// The word a group of findings stands under, in its side's colour, with a rule of that colour.
Object* SideHeading(Object* parent, const std::string& name, const std::string& key, Color color) {
  Object* heading = Object::Create(name, parent);
  heading->Transform().sizeDelta.y = 40;
  Text* word = Paper::Localized(heading, "Label", key, Desk::kSmall + 2, color);
  word->bold = true;
  word->wrap = false;
  word->GetObject()->Transform().TopBand(2, 34);
  Image* rule = Widgets::Panel(heading, "Rule", color);
  rule->GetObject()->Transform().TopBand(36, 2);
  heading->SetActive(false);
  return heading;
}

}  // namespace

Findings* BuildFindingsList(Object* parent, const std::string& name, const FindingsListOptions& options) {
  Object* root = Object::Create(name, parent);
  root->Transform().Stretch();
  auto* findings = root->AddComponent<Findings>();

  float top = 0;
  if (options.showTitle) {
    Text* title = Paper::Localized(root, "Title", "", 34, Desk::kInk, true);
    title->bold = true;
    title->minFontSize = 26;
    title->GetObject()->Transform().TopBand(0, 132);
    findings->suggestionTitleText = Paper::KeyOf(title);
    top = 144;
  }
  Object* list = Object::Create("List", root);
  list->Transform().Stretch(0, top, 0, 0);
  float rowsTop = 0;
  if (!options.headerKey.empty()) {
    Text* header = Paper::Localized(list, "Header", options.headerKey, Desk::kSmall, Desk::kSlate);
    header->bold = true;
    header->GetObject()->Transform().TopBand(0, 36);
    findings->findingsHeaderText = Paper::KeyOf(header);
    Image* rule = Widgets::Panel(list, "Rule", Desk::kBrass);
    rule->GetObject()->Transform().TopBand(40, 3);
    rowsTop = 48;
  }
  ScrollRect* scroll = Widgets::MakeScrollView(list, "Rows");
  scroll->GetObject()->Transform().Stretch(0, rowsTop, 0, 0);
  scroll->GetObject()->GetComponent<Image>()->color = {0, 0, 0, 0};
  scroll->GetObject()->Find("Indicators")->GetComponent<ScrollIndicators>()->fadeColor = options.background;
  if (!options.draggable) scroll->SetEnabled(false);
  Object* rows = scroll->content.Get();
  // The rows use the whole view, with room on the right for the scrollbar.
  scroll->viewport->Transform().Stretch(0, 0, 14, 0);
  scroll->GetObject()->Find("Indicators")->Transform().Stretch(0, 0, 0, 0);
  auto* stack = rows->GetComponent<StackLayout>();
  stack->spacing = 8;
  stack->paddingLeft = stack->paddingRight = stack->paddingTop = stack->paddingBottom = 0;
  auto* fitted = rows->AddComponent<Paper::FittedRows>();
  fitted->maxSize = options.textSize;
  fitted->minSize = std::min(options.textSize, options.minTextSize);
  fitted->viewport = scroll->viewport;
  ToggleGroup* group = nullptr;
  if (options.choosable) {
    group = rows->AddComponent<ToggleGroup>();
    group->allowSwitchOff = true;
  }
  if (options.groupBySide)
    findings->forHeading = SideHeading(rows, "For", "UI/Decision/Findings/For", Desk::kPine);
  for (int i = 0; i < Findings::MAXFINDINGS; ++i) {
    std::string rowName = "Finding" + std::to_string(i + 1);
    Object* row = nullptr;
    Text* label = nullptr;
    Toggle* toggle = nullptr;
    if (options.choosable) {
      toggle = Paper::MakeChoiceRow(rows, rowName);
      row = toggle->GetObject();
      label = Widgets::LabelOf(row);
      toggle->SetGroup(group);
      fitted->Add(row, label, kBoxInset + 8, 14, Desk::kTouch);
    } else {
      row = PlainRow(rows, rowName, options.textSize, label);
      fitted->Add(row, label, kMarkInset + 8, 2);
    }
    auto* bullet = row->AddComponent<FindingsBullet>();
    bullet->bulletPoint = row;
    bullet->BindToggle(toggle);
    bullet->localizedText = Paper::KeyOf(label);
    row->SetActive(false);
    findings->findingsBullets.emplace_back(bullet);
  }
  if (options.groupBySide)
    findings->againstHeading = SideHeading(rows, "Against", "UI/Decision/Findings/Against", Desk::kOxblood);
  findings->findings = list;

  Object* none = Object::Create("NoFindings", root);
  none->Transform().Stretch(0, top, 0, 0);
  Text* noneText = Paper::Localized(none, "Label", options.noFindingsKey, Desk::kBody, Desk::kSlate, true);
  noneText->italic = false;
  noneText->minFontSize = Desk::kSmall;
  noneText->alignment = TextAlign::Center;
  noneText->verticalAlignment = VerticalAlign::Middle;
  noneText->GetObject()->Transform().Stretch(24, 24, 24, 24);
  none->SetActive(false);
  findings->noFindings = none;
  return findings;
}

}  // namespace Vantor
