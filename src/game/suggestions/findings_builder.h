// Builds a findings list on a sheet of paper: the suggestion's title, a header, one row per finding
// a suggestion can list, and the page shown when none was discovered. Rows are toggles (one on at a
// time) where the player must choose a finding, plain bullets otherwise.
#pragma once

#include <string>

#include "engine/object.h"
#include "game/suggestions/findings.h"

namespace Vantor {

struct FindingsListOptions {
  bool choosable = false;          // rows are toggles
  std::string headerKey = "UI/Decision/Findings/Header";
  std::string noFindingsKey = "UI/Decision/Findings/None";
  float rowHeight = 112;
  float textSize = 28;
  bool showTitle = true;
};

// A list under parent named name, stretched over it; returns its Findings.
Findings* BuildFindingsList(Engine::Object* parent, const std::string& name, const FindingsListOptions& options = {});

}  // namespace Vantor
