// The teachers' pages as HTML (and the grid as CSV). Every text that came from outside the
// program (names, stored ids) is escaped; the pages carry no script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "teacher/class_report.h"

namespace VantorServices {

// What every page needs besides its content.
struct PageContext {
  std::string language = "en";
  std::string csrf;         // the form token
  std::string teacherName;  // empty when nobody is logged in
  std::string path;         // this page's path, for the language switch
};

std::string EscapeHtml(std::string_view text);

std::string LoginPage(const PageContext& page, const std::string& error);
std::string ClassesPage(const PageContext& page, const std::vector<ClassRecord>& classes);
std::string ClassPage(const PageContext& page, const ReportCatalogue& catalogue, const ClassReport& report);
std::string StudentPage(const PageContext& page, const ReportCatalogue& catalogue, const ClassReport& report,
                        const StudentRow& row);
std::string MessagePage(const PageContext& page, const std::string& heading, const std::string& message);

// A cell of the grid in words: its stage, and for a finished challenge the score and stars.
std::string CellStatus(const std::string& language, const ChallengeCell& cell);
// The grid: one row per student; per challenge its status, score, stars, minutes played and last played.
std::string GridCsv(const std::string& language, const ReportCatalogue& catalogue, const ClassReport& report);

// The style sheet of every page, with a print style.
extern const char* const kReportCss;

}  // namespace VantorServices
