// Builds a findings list on a sheet of paper: the suggestion's title, a header, one row per finding
// a suggestion can list, and the page shown when none was discovered. Rows are toggles (one on at a
// time) where the player must choose a finding, plain bullets otherwise. Every row takes the height
// of its text at one size shared by the list; a list that cannot fit scrolls, fading into the paper.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "game/paper/desk_palette.h"
#include "game/suggestions/findings.h"

namespace Vantor {

struct FindingsListOptions {
  bool choosable = false;          // rows are toggles
  bool groupBySide = false;        // rows stand under "For" and "Against" (after the decision)
  std::string headerKey = "UI/Decision/Findings/Header";  // empty: no header
  std::string noFindingsKey = "UI/Decision/Findings/None";
  float textSize = 28;             // the size the rows start from
  float minTextSize = Desk::kSmall;
  bool showTitle = true;
  Engine::Color background = Desk::kPaper;  // what the list fades into where it is cut
  bool draggable = true;           // false: drags pass to what holds the list (a page moved by dragging)
};

// A list under parent named name, stretched over it; returns its Findings.
Findings* BuildFindingsList(Engine::Object* parent, const std::string& name, const FindingsListOptions& options = {});

}  // namespace Vantor
