// The "saving" mark covers nothing: at every stage of a whole play-through (as the autoplay run
// sees it when it takes the stage's screenshot), no text and no control drawn under the mark meets
// the mark's place, in both languages and orientations.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/render/canvas_walk.h"
#include "engine/ui/selectable.h"
#include "game/autoplay/autoplay_driver.h"
#include "game/ink_check.h"
#include "game_run.h"

namespace {

using VantorTest::GameRun;

// Watches the autoplay run and, whenever it enters a stage, notes what lies under the saving mark.
class UnderTheMark : public Engine::Component {
 public:
  std::vector<std::string> faults;
  std::vector<std::string> stagesSeen;

 protected:
  void LateUpdate() override {
    auto* driver = Engine::Scenes().Persistent().FindComponent<Vantor::AutoplayDriver>();
    if (!driver || driver->Stages().size() == stagesSeen.size()) return;
    stagesSeen = driver->Stages();
    Check(stagesSeen.back());
  }

 private:
  void Check(const std::string& stage) {
    std::vector<Engine::Scene*> scenes = Engine::Scenes().LoadedScenes();
    scenes.push_back(&Engine::Scenes().Persistent());
    Engine::Object* mark = nullptr;
    for (Engine::Scene* scene : scenes)
      for (Engine::Object* root : scene->RootObjects())
        if (Engine::Object* m = root->Find("Autosave/Mark")) mark = m;
    if (!mark) {
      faults.push_back(stage + ": no saving mark");
      return;
    }
    Engine::Rect place = Engine::CanvasRectOf(*mark);
    int markOrder = mark->GetComponentInParent<Engine::Canvas>()->sortOrder;
    auto drawnBelow = [&](Engine::Object& o) {
      auto* canvas = o.GetComponentInParent<Engine::Canvas>();
      for (const Engine::Object* up = &o; up; up = up->Parent())
        if (up == mark->Parent()) return false;  // the mark itself
      return canvas && canvas->sortOrder <= markOrder;
    };
    for (Engine::Scene* scene : scenes) {
      for (Engine::Text* text : scene->FindComponents<Engine::Text>(false)) {
        Engine::Object& o = *text->GetObject();
        Engine::PaintState state = Engine::PaintStateOf(o);
        if (!drawnBelow(o) || state.opacity < 0.05f) continue;
        std::optional<Engine::Rect> ink = VantorTest::InkOf(*text);
        if (ink && !ink->Intersect(state.clip).Intersect(place).IsEmpty()) faults.push_back(stage + ": " + VantorTest::Describe(*text, *ink));
      }
      for (Engine::Selectable* control : scene->FindComponents<Engine::Selectable>(false)) {
        Engine::Object& o = *control->GetObject();
        Engine::PaintState state = Engine::PaintStateOf(o);
        if (!drawnBelow(o) || state.opacity < 0.05f) continue;
        if (!state.frame.rect.Intersect(state.clip).Intersect(place).IsEmpty()) faults.push_back(stage + ": control " + o.Path());
      }
    }
  }
};

struct MarkCase {
  const char* challenge;
  const char* language;
  int width, height;
};

class SavingMark : public testing::TestWithParam<MarkCase> {};

TEST_P(SavingMark, CoversNothingOnAnyStage) {
  const MarkCase& c = GetParam();
  GameRun game(c.width, c.height, c.language);
  Engine::Object* watcher = Engine::Object::Create("UnderTheMark");
  Engine::Object::DontDestroyOnLoad(watcher);
  auto* under = watcher->AddComponent<UnderTheMark>();
  Vantor::App::AppOptions options;
  options.challenge = c.challenge;
  options.language = c.language;
  ASSERT_EQ(game.Play(options), 0) << game.err.str();
  EXPECT_GE(under->stagesSeen.size(), 10u);  // the run was watched from the title to the certificate
  EXPECT_EQ(under->faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, SavingMark,
                         testing::Values(MarkCase{"race_to_the_moon", "en", 1920, 1080},
                                         MarkCase{"lend_lease", "es", 1920, 1080},
                                         MarkCase{"emancipation", "es", 1080, 1920},
                                         MarkCase{"cuban_missile_crisis", "en", 1080, 1920}),
                         [](const testing::TestParamInfo<MarkCase>& info) {
                           return std::string(info.param.challenge) + "_" + info.param.language +
                                  (info.param.height > info.param.width ? "_portrait" : "_landscape");
                         });

}  // namespace
