/*
 * Assembles the object tree of a findings list and wires its parts into the Findings component
 * that later fills them. The title, when asked for, stays above two pages that share the space
 * below it: the list and the "no findings" text. Rows are built once, hidden, and reused for
 * whichever suggestion is shown. The confirm button is left for the caller to set.
 */
#include "game/suggestions/findings_builder.h"

#include "engine/ui/stack_layout.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "game/paper/paper_widgets.h"

namespace Vantor {

using namespace Engine;

namespace {

// A bullet row that only shows its finding: a brass mark and the text.
Object* PlainRow(Object* parent, const std::string& name, float height, float textSize, Weak<Brindle::LocalizedText>& text) {
  // Only the height is set here; the StackLayout on the parent arranges the rows.
  Object* row = Object::Create(name, parent);
  row->Transform().sizeDelta.y = height;
  Image* mark = Widgets::Panel(row, "Mark", Desk::kBrass, 7);
  mark->GetObject()->Transform().Place({0, 0}, {14, 14}, {10, 16});
  mark->GetObject()->Transform().pivot = {0, 0};
  // The key starts empty; FindingsBullet::SetText supplies it through the reference returned in
  // text.
  Text* label = Paper::Localized(row, "Label", "", textSize, Desk::kInk);
  label->minFontSize = Desk::kSmall;
  label->GetObject()->Transform().Stretch(40, 0, 8, 0);
  text = Paper::KeyOf(label);
  return row;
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
    // The title band is 132 high, so the pages start 12 below it. Without a title top stays 0 and
    // suggestionTitleText stays unset, which PopulateFindings tolerates.
    top = 144;
  }
  Object* list = Object::Create("List", root);
  list->Transform().Stretch(0, top, 0, 0);
  Text* header = Paper::Localized(list, "Header", options.headerKey, Desk::kSmall, Desk::kSlate);
  header->bold = true;
  header->GetObject()->Transform().TopBand(0, 36);
  findings->findingsHeaderText = Paper::KeyOf(header);
  Image* rule = Widgets::Panel(list, "Rule", Desk::kBrass);
  rule->GetObject()->Transform().TopBand(40, 3);
  Object* rows = Object::Create("Rows", list);
  // The header ends at 36 and the rule covers 40 to 43, so rows from 56 clear both.
  rows->Transform().Stretch(0, 56, 0, 0);
  auto* stack = rows->AddComponent<StackLayout>();
  stack->spacing = 8;
  ToggleGroup* group = nullptr;
  if (options.choosable) {
    group = rows->AddComponent<ToggleGroup>();
    // Lets the group have no row on, the state in which GetSelectedAhaMoment returns null.
    group->allowSwitchOff = true;
  }
  for (int i = 0; i < Findings::MAXFINDINGS; ++i) {
    std::string rowName = "Finding" + std::to_string(i + 1);
    Weak<Brindle::LocalizedText> text;
    Object* row = nullptr;
    Toggle* toggle = nullptr;
    if (options.choosable) {
      toggle = Paper::MakeChoiceRow(rows, rowName);
      row = toggle->GetObject();
      row->Transform().sizeDelta.y = options.rowHeight;
      Text* label = Widgets::LabelOf(row);
      label->fontSize = options.textSize;
      text = Paper::KeyOf(label);
      toggle->SetGroup(group);
    } else {
      row = PlainRow(rows, rowName, options.rowHeight, options.textSize, text);
    }
    auto* bullet = row->AddComponent<FindingsBullet>();
    bullet->bulletPoint = row;
    // For a plain row toggle is null, which leaves the bullet without a subscription and never
    // selected.
    bullet->BindToggle(toggle);
    bullet->localizedText = text;
    // Stays hidden until ShowMoments gives the row a finding.
    row->SetActive(false);
    // The order matters: ShowMoments puts the i-th discovered finding in the i-th entry.
    findings->findingsBullets.emplace_back(bullet);
  }
  findings->findings = list;

  Object* none = Object::Create("NoFindings", root);
  none->Transform().Stretch(0, top, 0, 0);
  Text* noneText = Paper::Localized(none, "Label", options.noFindingsKey, Desk::kBody, Desk::kSlate, true);
  noneText->italic = false;
  noneText->alignment = TextAlign::Center;
  noneText->verticalAlignment = VerticalAlign::Middle;
  noneText->GetObject()->Transform().Stretch(24, 24, 24, 24);
  // The list page starts active and this one hidden, until ShowBasedOnFindings chooses.
  none->SetActive(false);
  findings->noFindings = none;
  return findings;
}

}  // namespace Vantor
