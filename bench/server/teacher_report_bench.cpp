// The teachers' class page of 35 students × 6 challenges with 100,000 events in the database, on
// SQLite and on a private PostgreSQL server: the time to read the class, build the report and
// render the page, and the number of database queries that takes (the same for any class size).
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "crypto.h"
#include "database.h"
#include "service_harness/postgres_server.h"
#include "store.h"
#include "teacher/class_report.h"
#include "teacher/report_pages.h"
#include "teacher/teacher_routes.h"
#include "teacher/teacher_store.h"

namespace {

using namespace VantorServices;
using Vantor::Testing::PostgresServer;

constexpr int kStudents = 35;
constexpr int kEvents = 100000;
constexpr int kEventsPerBatch = 50;

EventRecord Event(int position, const std::string& name, const std::string& playthrough,
                  std::vector<std::pair<std::string, std::string>> attributes = {}) {
  EventRecord e{true, position, "2026-03-01T10:00:00.000Z", "game", name, {}};
  for (auto& [key, value] : attributes) e.attributes.push_back({key, value, std::nullopt});
  e.attributes.push_back({"playthroughId", playthrough, std::nullopt});
  return e;
}

// A class whose students each played all six challenges through, with their other events
// (statistics, glossary look-ups) making up the rest of the events.
struct Deployment {
  std::unique_ptr<PostgresServer> postgres;
  std::string folder;
  std::unique_ptr<Database> database;
  ReportCatalogue catalogue;
  ClassRecord record;

  explicit Deployment(bool onPostgres) {
    std::string location;
    if (onPostgres) {
      postgres = std::make_unique<PostgresServer>();
      location = postgres->Uri();
    } else {
      char pattern[] = "/tmp/vantor-teacher-bench-XXXXXX";
      folder = mkdtemp(pattern);
      location = folder + "/services.db";
    }
    database = std::make_unique<Database>(location);
    catalogue = ReportCatalogue::Load(VANTOR_SOURCE_DIR "/assets");
    Store store(*database);
    TeacherStore teachers(*database);
    int64_t teacher = store.AddUser("teacher", "hash");
    teachers.MakeTeacher(teacher);
    record = *teachers.ClassById(teachers.AddClass("bench", teacher));
    record.students = kStudents;
    int perStudent = kEvents / kStudents;
    for (int s = 0; s < kStudents; ++s) {
      int64_t uid = store.AddUser("student" + std::to_string(s), "hash");
      teachers.Enrol(record.id, uid);
      std::vector<EventRecord> events;
      std::string last;
      for (const auto& challenge : catalogue.challenges) {
        std::string play = "p" + std::to_string(s) + "-" + challenge.id;
        last = play;
        events.push_back(Event(0, "challengeSelected", play, {{"challenge", challenge.id}}));
        for (int i = 0; i < 3; ++i) events.push_back(Event(0, "intervieweeSelected", play));
        for (size_t f = 0; f < challenge.findings.size(); f += 2)
          events.push_back(Event(0, "ahaMomentFound", play, {{"ahaMoment", challenge.findings[f]}}));
        events.push_back(Event(0, "suggestionSelected", play, {{"suggestion", challenge.suggestions[s % 3].id}}));
        events.push_back(Event(0, "insightHighlighted", play, {{"insight", challenge.findings[s % 4]}}));
        events.push_back(
            Event(0, "completeGame", play, {{"score", std::to_string(500 + s * 10)}, {"durationSeconds", "600"}}));
      }
      while (static_cast<int>(events.size()) < perStudent)
        events.push_back(Event(0, events.size() % 2 ? "updateStats" : "glossaryUsed", last, {{"term", "embargo"}}));
      for (size_t from = 0; from < events.size(); from += kEventsPerBatch) {
        std::vector<EventRecord> batch(events.begin() + from,
                                       events.begin() + std::min(events.size(), from + kEventsPerBatch));
        for (size_t i = 0; i < batch.size(); ++i) batch[i].position = static_cast<int>(i);
        store.AddEventBatch(uid, Dimensions{}, batch);
      }
      nlohmann::json state = {{"playthroughId", last},
                              {"score", 900},
                              {"timePlayed", 600.0},
                              {"challengeReferenceId", catalogue.challenges.back().id},
                              {"checkpointID", 3}};
      store.SaveState({uid, kGameActivityId, 1, 1, "", state.dump()});
    }
  }
  ~Deployment() {
    database.reset();
    if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
  }
};

void ClassPageBench(benchmark::State& state, bool onPostgres) {
  if (onPostgres && PostgresServer::Unavailable()) {
    state.SkipWithError(PostgresServer::Unavailable()->c_str());
    return;
  }
  Deployment d(onPostgres);
  TeacherStore teachers(*d.database);
  int queries = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    queries = 0;
    ClassData data = teachers.LoadClass(d.record, kGameActivityId, &queries);
    ClassReport report = BuildClassReport(d.catalogue, data);
    std::string page = ClassPage(PageContext{}, d.catalogue, report);
    bytes = page.size();
    benchmark::DoNotOptimize(page);
  }
  state.counters["queries"] = queries;
  state.counters["students"] = kStudents;
  state.counters["challenges"] = static_cast<double>(d.catalogue.challenges.size());
  state.counters["events"] = kEvents;
  state.counters["page_kb"] = static_cast<double>(bytes) / 1024;
}

BENCHMARK_CAPTURE(ClassPageBench, sqlite, false)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(ClassPageBench, postgresql, true)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
