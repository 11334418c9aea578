#include "teacher/report_pages.h"

#include <algorithm>
#include <cmath>

#include "teacher/page_text.h"

namespace VantorServices {
namespace {

std::string T(const PageContext& page, const std::string& key, const std::string& a = "", const std::string& b = "") {
  return EscapeHtml(PageText(page.language, key, a, b));
}

// A link within the pages, keeping the language.
std::string Href(const PageContext& page, const std::string& path) {
  return EscapeHtml(path + "?lang=" + page.language);
}

std::string Frame(const PageContext& page, const std::string& title, const std::string& body) {
  std::string other = PageText(page.language, "lang.other.code");
  std::string html = "<!DOCTYPE html>\n<html lang=\"" + page.language +
                     "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, "
                     "initial-scale=1\"><title>" +
                     EscapeHtml(title) + " · " + T(page, "title") +
                     "</title><link rel=\"stylesheet\" href=\"/teacher/report.css\"></head><body>"
                     "<header class=\"bar\"><span class=\"brand\">" +
                     T(page, "title") +
                     "</span><nav>"
                     "<a lang=\"" +
                     other + "\" hreflang=\"" + other + "\" href=\"" + EscapeHtml(page.path + "?lang=" + other) +
                     "\">" + T(page, "lang.other") + "</a>";
  if (!page.teacherName.empty())
    html += "<form method=\"post\" action=\"/teacher/logout\"><input type=\"hidden\" name=\"csrf\" value=\"" +
            EscapeHtml(page.csrf) + "\"><input type=\"hidden\" name=\"lang\" value=\"" + page.language +
            "\"><button type=\"submit\">" + T(page, "logout") + " (" + EscapeHtml(page.teacherName) +
            ")</button></form>";
  return html + "</nav></header><main id=\"main\">" + body + "</main></body></html>\n";
}

std::string Stars(const std::string& language, int stars) {
  std::string shown;
  for (int i = 0; i < 3; ++i) shown += i < stars ? "\u2605" : "\u2606";
  return "<span class=\"stars\" aria-hidden=\"true\">" + shown + "</span> <span class=\"sr\">" +
         EscapeHtml(PageText(language, "cell.stars", std::to_string(stars))) + "</span>";
}

std::string Minutes(double seconds) { return std::to_string(static_cast<long long>(std::lround(seconds / 60))); }

// "2026-03-02T10:00:00.000Z" -> "2026-03-02 10:00 UTC"
std::string ShownTime(const std::string& iso) {
  if (iso.size() < 16) return iso;
  return iso.substr(0, 10) + " " + iso.substr(11, 5) + " UTC";
}

std::string StageText(const std::string& language, Stage stage, int interviews) {
  switch (stage) {
    case Stage::NotStarted:
      return PageText(language, "stage.notStarted");
    case Stage::Briefing:
      return PageText(language, "stage.briefing");
    case Stage::Interviews:
      return PageText(language, "stage.interview", std::to_string(std::min(interviews, 3)));
    case Stage::Suggestion:
      return PageText(language, "stage.suggestion");
    case Stage::Finished:
      return PageText(language, "stage.finished");
  }
  return "";
}

std::string SideText(const PageContext& page, const ReportFinding* finding) {
  if (!finding) return "";
  return std::string("<span class=\"side ") + (finding->con ? "con\">" : "pro\">") +
         T(page, finding->con ? "side.con" : "side.pro") + "</span>";
}

std::string FindingText(const PageContext& page, const ReportCatalogue& catalogue, const std::string& id) {
  const ReportFinding* finding = catalogue.Finding(id);
  return EscapeHtml(finding ? catalogue.Text(page.language, finding->textKey) : id);
}

std::string SuggestionTitle(const PageContext& page, const ReportCatalogue& catalogue, const ReportChallenge& challenge,
                            const std::string& id) {
  for (const auto& s : challenge.suggestions)
    if (s.id == id) return EscapeHtml(catalogue.Text(page.language, s.titleKey));
  return EscapeHtml(id);
}

std::string ChallengeHeading(const PageContext& page, const ReportCatalogue& catalogue, const ReportChallenge& c) {
  return EscapeHtml(catalogue.Text(page.language, c.nameKey)) + " <span class=\"muted\">(" + EscapeHtml(c.president) +
         ")</span>";
}

std::string GridCell(const PageContext& page, const ChallengeCell& cell) {
  std::string html = "<td class=\"stage-" +
                     std::string(cell.stage == Stage::Finished     ? "finished"
                                 : cell.stage == Stage::NotStarted ? "none"
                                                                   : "playing") +
                     "\"><span class=\"status\">" +
                     EscapeHtml(StageText(page.language, cell.stage, cell.interviewsBegun)) + "</span>";
  if (cell.stage == Stage::Finished) {
    html += "<br>" + T(page, "cell.score", std::to_string(cell.score)) + " " + Stars(page.language, cell.stars);
    if (cell.timesFinished > 1)
      html += "<br><span class=\"muted\">" + T(page, "cell.times", std::to_string(cell.timesFinished)) + "</span>";
    if (cell.replaying)
      html += "<br><span class=\"muted\">" +
              T(page, "cell.replaying",
                StageText(page.language, cell.interviewsBegun > 0 ? Stage::Interviews : Stage::Briefing,
                          cell.interviewsBegun)) +
              "</span>";
  }
  if (cell.stage != Stage::NotStarted)
    html += "<br><span class=\"muted\">" + T(page, "cell.time", Minutes(cell.seconds)) + "<br>" +
            T(page, "cell.last", ShownTime(cell.lastPlayed)) + "</span>";
  return html + "</td>";
}

std::string Grid(const PageContext& page, const ReportCatalogue& catalogue, const ClassReport& report) {
  if (report.rows.empty()) return "<p>" + T(page, "class.empty") + "</p>";
  std::string html =
      "<p class=\"muted noprint\" id=\"grid-hint\">" + T(page, "class.gridHint") +
      "</p><div class=\"scroll\" role=\"region\" aria-labelledby=\"grid-caption\" "
      "aria-describedby=\"grid-hint\" tabindex=\"0\"><table class=\"grid\"><caption id=\"grid-caption\">" +
      T(page, "class.grid") + "</caption><thead><tr><th scope=\"col\">" + T(page, "class.student") + "</th>";
  for (const auto& c : catalogue.challenges)
    html += "<th scope=\"col\">" + ChallengeHeading(page, catalogue, c) + "</th>";
  html += "</tr></thead><tbody>";
  for (const auto& row : report.rows) {
    html += "<tr><th scope=\"row\"><a href=\"" +
            Href(page,
                 "/teacher/class/" + std::to_string(report.record.id) + "/student/" + std::to_string(row.student.uid)) +
            "\">" + EscapeHtml(row.student.name) + "</a></th>";
    for (const auto& cell : row.cells) html += GridCell(page, cell);
    html += "</tr>";
  }
  return html + "</tbody></table></div>";
}

std::string Summary(const PageContext& page, const ReportCatalogue& catalogue, const ReportChallenge& challenge,
                    const ChallengeSummary& summary) {
  std::string html = "<section class=\"card\" aria-labelledby=\"c-" + EscapeHtml(challenge.id) + "\"><h3 id=\"c-" +
                     EscapeHtml(challenge.id) + "\">" + ChallengeHeading(page, catalogue, challenge) + "</h3>";
  if (summary.started == 0) return html + "<p class=\"muted\">" + T(page, "summary.nobody") + "</p></section>";
  html += "<p>" + T(page, "summary.counts", std::to_string(summary.started), std::to_string(summary.finished)) + "</p>";
  html += "<h4>" + T(page, "summary.suggestions") + "</h4><table class=\"list\"><thead><tr><th scope=\"col\">" +
          T(page, "summary.suggestion") + "</th><th scope=\"col\">" + T(page, "summary.chosenBy") +
          "</th><th scope=\"col\">" + T(page, "summary.history") + "</th></tr></thead><tbody>";
  for (const auto& [id, count] : summary.suggestions)
    html += "<tr><td>" + SuggestionTitle(page, catalogue, challenge, id) + "</td><td class=\"num\">" +
            std::to_string(count) + "</td><td>" +
            (id == summary.historicalChoice ? "<span class=\"history\">" + T(page, "summary.historyChose") + "</span>"
                                            : "") +
            "</td></tr>";
  html += "</tbody></table><h4>" + T(page, "summary.findings") +
          "</h4><table class=\"list\"><thead><tr><th scope=\"col\">" + T(page, "summary.finding") +
          "</th><th scope=\"col\">" + T(page, "summary.side") + "</th><th scope=\"col\">" + T(page, "summary.foundBy") +
          "</th></tr></thead><tbody>";
  for (const auto& [id, count] : summary.findings)
    html += "<tr><td>" + FindingText(page, catalogue, id) + "</td><td>" + SideText(page, catalogue.Finding(id)) +
            "</td><td class=\"num\">" +
            T(page, "summary.foundOf", std::to_string(count), std::to_string(summary.started)) + "</td></tr>";
  html +=
      "</tbody></table><p>" +
      T(page, "summary.highlighted", std::to_string(summary.highlightedPro), std::to_string(summary.highlightedCon)) +
      "</p>";
  return html + "</section>";
}

std::string CsvField(const std::string& text) {
  std::string field = text;
  // A spreadsheet runs a cell that begins with one of these as a formula.
  if (!field.empty() && std::string("=+-@\t\r").find(field[0]) != std::string::npos) field = "'" + field;
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string LoginPage(const PageContext& page, const std::string& error) {
  std::string body =
      "<section class=\"card narrow\"><h1>" + T(page, "login.heading") + "</h1><p>" + T(page, "login.intro") + "</p>";
  if (!error.empty())
    body += "<p class=\"error\" role=\"alert\"><span aria-hidden=\"true\">! </span>" + EscapeHtml(error) + "</p>";
  body +=
      "<form method=\"post\" action=\"/teacher/login\"><input type=\"hidden\" name=\"csrf\" value=\"" +
      EscapeHtml(page.csrf) + "\"><input type=\"hidden\" name=\"lang\" value=\"" + page.language +
      "\"><label for=\"name\">" + T(page, "login.name") +
      "</label><input id=\"name\" name=\"name\" autocomplete=\"username\" required maxlength=\"240\">"
      "<label for=\"password\">" +
      T(page, "login.password") +
      "</label><input id=\"password\" name=\"password\" type=\"password\" autocomplete=\"current-password\" required>"
      "<button type=\"submit\" class=\"primary\">" +
      T(page, "login.submit") + "</button></form></section>";
  return Frame(page, PageText(page.language, "login.heading"), body);
}

std::string ClassesPage(const PageContext& page, const std::vector<ClassRecord>& classes) {
  std::string body = "<h1>" + T(page, "classes.heading") + "</h1>";
  if (classes.empty())
    body += "<p>" + T(page, "classes.none") + "</p>";
  else
    body += "<ul class=\"classes\">";
  for (const auto& c : classes)
    body += "<li><a href=\"" + Href(page, "/teacher/class/" + std::to_string(c.id)) + "\">" + EscapeHtml(c.name) +
            "</a> <span class=\"muted\">" + T(page, "classes.students", std::to_string(c.students)) + "</span></li>";
  if (!classes.empty()) body += "</ul>";
  return Frame(page, PageText(page.language, "classes.heading"), body);
}

std::string ClassPage(const PageContext& page, const ReportCatalogue& catalogue, const ClassReport& report) {
  std::string id = std::to_string(report.record.id);
  std::string body = "<p class=\"noprint\"><a href=\"" + Href(page, "/teacher") + "\">\u2190 " + T(page, "class.back") +
                     "</a></p><h1>" + EscapeHtml(report.record.name) + "</h1><p class=\"noprint actions\"><a href=\"" +
                     Href(page, "/teacher/class/" + id + "/grid.csv") + "\" download>" + T(page, "class.csv") +
                     "</a> <span class=\"muted\">" + T(page, "class.print") + "</span></p>";
  body += Grid(page, catalogue, report);
  body += "<h2>" + T(page, "class.challenges") + "</h2>";
  for (size_t i = 0; i < catalogue.challenges.size() && i < report.challenges.size(); ++i)
    body += Summary(page, catalogue, catalogue.challenges[i], report.challenges[i]);
  return Frame(page, report.record.name, body);
}

std::string StudentPage(const PageContext& page, const ReportCatalogue& catalogue, const ClassReport& report,
                        const StudentRow& row) {
  std::string body = "<p class=\"noprint\"><a href=\"" +
                     Href(page, "/teacher/class/" + std::to_string(report.record.id)) + "\">\u2190 " +
                     EscapeHtml(report.record.name) + "</a></p><h1>" + EscapeHtml(row.student.name) + "</h1>";
  bool any = false;
  for (size_t i = 0; i < row.cells.size() && i < catalogue.challenges.size(); ++i) {
    const ChallengeCell& cell = row.cells[i];
    const ReportChallenge& challenge = catalogue.challenges[i];
    if (cell.stage == Stage::NotStarted) continue;
    any = true;
    body += "<section class=\"card\"><h2>" + ChallengeHeading(page, catalogue, challenge) + "</h2><dl><dt>" +
            T(page, "student.status") + "</dt><dd>" + EscapeHtml(CellStatus(page.language, cell)) + "</dd>";
    if (cell.stage == Stage::Finished)
      body += "<dt>" + T(page, "student.score") + "</dt><dd>" + T(page, "cell.score", std::to_string(cell.score)) +
              " " + Stars(page.language, cell.stars) + "</dd>";
    body += "<dt>" + T(page, "student.recommendation") + "</dt><dd>" +
            (cell.suggestion.empty() ? T(page, "none") : SuggestionTitle(page, catalogue, challenge, cell.suggestion)) +
            "</dd><dt>" + T(page, "student.highlighted") + "</dt><dd>" +
            (cell.insight.empty()
                 ? T(page, "none")
                 : FindingText(page, catalogue, cell.insight) + " " + SideText(page, catalogue.Finding(cell.insight))) +
            "</dd></dl><h3>" + T(page, "student.findings") + "</h3>";
    if (cell.findings.empty())
      body += "<p class=\"muted\">" + T(page, "student.noFindings") + "</p>";
    else
      body += "<ul class=\"findings\">";
    for (const auto& id : cell.findings)
      body += "<li>" + FindingText(page, catalogue, id) + " " + SideText(page, catalogue.Finding(id)) + "</li>";
    if (!cell.findings.empty()) body += "</ul>";
    body += "</section>";
  }
  if (!any) body += "<p>" + T(page, "student.none") + "</p>";
  return Frame(page, row.student.name, body);
}

std::string MessagePage(const PageContext& page, const std::string& heading, const std::string& message) {
  return Frame(page, heading,
               "<section class=\"card narrow\"><h1>" + EscapeHtml(heading) + "</h1><p>" + EscapeHtml(message) +
                   "</p><p><a href=\"" + Href(page, "/teacher") + "\">" + T(page, "class.back") + "</a></p></section>");
}

std::string CellStatus(const std::string& language, const ChallengeCell& cell) {
  std::string status = StageText(language, cell.stage, cell.interviewsBegun);
  if (cell.stage == Stage::Finished)
    status += ", " + PageText(language, "cell.score", std::to_string(cell.score)) + ", " +
              PageText(language, "cell.stars", std::to_string(cell.stars));
  return status;
}

std::string GridCsv(const std::string& language, const ReportCatalogue& catalogue, const ClassReport& report) {
  std::string csv = CsvField(PageText(language, "class.student"));
  for (const auto& c : catalogue.challenges) {
    std::string name = catalogue.Text(language, c.nameKey);
    for (const char* column : {"csv.status", "csv.score", "csv.stars", "csv.minutes", "csv.last"})
      csv += "," + CsvField(name + ": " + PageText(language, column));
  }
  csv += "\r\n";
  for (const auto& row : report.rows) {
    csv += CsvField(row.student.name);
    for (const auto& cell : row.cells) {
      bool finished = cell.stage == Stage::Finished;
      bool played = cell.stage != Stage::NotStarted;
      csv += "," + CsvField(StageText(language, cell.stage, cell.interviewsBegun)) + "," +
             (finished ? std::to_string(cell.score) : "") + "," + (finished ? std::to_string(cell.stars) : "") + "," +
             (played ? Minutes(cell.seconds) : "") + "," + (played ? ShownTime(cell.lastPlayed) : "");
    }
    csv += "\r\n";
  }
  return csv;
}

const char* const kReportCss = R"CSS(
:root{--ink:#1B2A41;--navy:#23395B;--paper:#FBF8F2;--manila:#E8D3A2;--parchment:#F3EBDD;--oxblood:#8C2F39;
--brass:#B08D57;--pine:#3E7C59;--slate:#5B6B7A}
*{box-sizing:border-box}
body{margin:0;background:var(--parchment);color:var(--ink);font:1rem/1.5 "DejaVu Sans",Verdana,sans-serif}
h1,h2,h3,h4{font-family:"DejaVu Serif",Georgia,serif;line-height:1.2;margin:1.2rem 0 .6rem}
h1{font-size:2rem}h2{font-size:1.5rem}h3{font-size:1.25rem}h4{font-size:1.05rem}
a{color:var(--navy);text-decoration:underline}
a:focus-visible,button:focus-visible,input:focus-visible,.scroll:focus-visible{outline:4px solid var(--brass);outline-offset:2px}
.bar{display:flex;flex-wrap:wrap;gap:.5rem 1rem;align-items:center;justify-content:space-between;background:var(--navy);color:var(--paper);padding:.5rem 1rem}
.bar a{color:var(--paper)}.brand{font-family:"DejaVu Serif",Georgia,serif;font-size:1.2rem}
.bar nav{display:flex;gap:1rem;align-items:center;flex-wrap:wrap}.bar form{margin:0}
main{max-width:80rem;margin:0 auto;padding:1rem 1rem 3rem}
.card{background:var(--paper);border:1px solid var(--manila);border-radius:4px;padding:.5rem 1.25rem 1rem;margin:1rem 0;box-shadow:0 2px 4px rgba(27,42,65,.12)}
.narrow{max-width:32rem;margin:2rem auto}
label{display:block;margin-top:1rem;font-weight:bold}
input{display:block;width:100%;min-height:44px;font:inherit;padding:.4rem .6rem;border:2px solid var(--slate);border-radius:4px;background:#fff;color:var(--ink)}
button{min-height:44px;font:inherit;padding:.4rem 1rem;border-radius:4px;border:2px solid var(--paper);background:var(--navy);color:var(--paper);cursor:pointer}
button.primary{margin-top:1.25rem;border-color:var(--navy)}
.muted{color:var(--slate)}.error{color:var(--oxblood);font-weight:bold}
.scroll{overflow-x:auto;background:var(--paper);border:1px solid var(--manila)}
table{border-collapse:collapse;width:100%}
caption{text-align:left;font-family:"DejaVu Serif",Georgia,serif;font-size:1.25rem;padding:.5rem}
th,td{border:1px solid var(--manila);padding:.5rem;vertical-align:top;text-align:left}
thead th{background:var(--manila)}thead .muted{color:var(--ink)}
.grid td{min-width:11rem}.grid th[scope=row]{min-width:8rem;max-width:14rem;overflow-wrap:anywhere}
.stage-finished{background:#EEF4EF}.num{text-align:right;white-space:nowrap}
.stars{color:#7A5E2E;letter-spacing:.1em}
.side{font-weight:bold;padding:0 .3rem;border-radius:3px;color:var(--paper)}
.side.pro{background:var(--pine)}.side.con{background:var(--oxblood)}
.history{font-weight:bold}.history::before{content:"\2714  "}
.classes li,.findings li{margin:.5rem 0}.classes a{display:inline-block;min-height:44px;padding-top:.5rem;font-size:1.15rem}
dl{display:grid;grid-template-columns:max-content 1fr;gap:.25rem 1rem}dt{font-weight:bold}dd{margin:0}
.sr{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
@media (max-width:40rem){h1{font-size:1.6rem}dl{grid-template-columns:1fr}.bar{padding:.5rem}}
@page{size:landscape}
@media print{body{background:#fff;color:#000}.bar,.noprint,form{display:none}
.card,.scroll{border:1px solid #999;box-shadow:none;overflow:visible;break-inside:avoid}
a{color:#000;text-decoration:none}.stage-finished{background:none}main{max-width:none;padding:0}
.side{color:#000;background:none;border:1px solid #000}}
)CSS";

}  // namespace VantorServices
