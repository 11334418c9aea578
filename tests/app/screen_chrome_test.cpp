// The screens' chrome, at every stage of a whole play-through (as the autoplay run sees it when it
// takes the stage's screenshot), in both languages and orientations: no text and no control drawn
// under the "saving" mark meets the mark's place, and the banner's back arrow is a paper button
// inside the margins.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/render/canvas_walk.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/autoplay/autoplay_driver.h"
#include "game/ink_check.h"
#include "game_run.h"

namespace {

using VantorTest::GameRun;

// Watches the autoplay run and, whenever it enters a stage, notes what lies under the saving mark
// and how the back arrow looks.
class ChromeWatcher : public Engine::Component {
 public:
  std::vector<std::string> faults;
  std::vector<std::string> stagesSeen;
  int backArrowsSeen = 0;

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
    for (Engine::Scene* scene : scenes)
      for (Engine::Object* root : scene->RootObjects())
        if (Engine::Object* back = root->Find("Banner/Panel/Back")) {  // shown or not, ready as it would show
          ++backArrowsSeen;
          Engine::Vec2 canvas = Engine::Display::CanvasSize();
          float margin = canvas.y > canvas.x ? 48 : 64;
          if (back->GetComponent<Engine::Image>()->color != Engine::Color::Hex(0xFBF8F2)) faults.push_back(stage + ": back arrow not on paper");
          if (Engine::CanvasRectOf(*back).x < margin - 0.5f) faults.push_back(stage + ": back arrow outside the margin");
        }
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

class ScreenChrome : public testing::TestWithParam<MarkCase> {};

TEST_P(ScreenChrome, TheSavingMarkCoversNothingAndTheBackArrowIsPaper) {
  const MarkCase& c = GetParam();
  GameRun game(c.width, c.height, c.language);
  Engine::Object* watcher = Engine::Object::Create("ChromeWatcher");
  Engine::Object::DontDestroyOnLoad(watcher);
  auto* under = watcher->AddComponent<ChromeWatcher>();
  Vantor::App::AppOptions options;
  options.challenge = c.challenge;
  options.language = c.language;
  ASSERT_EQ(game.Play(options), 0) << game.err.str();
  EXPECT_GE(under->stagesSeen.size(), 10u);  // the run was watched from the title to the certificate
  EXPECT_EQ(under->faults, std::vector<std::string>{});
  EXPECT_GT(under->backArrowsSeen, 0);  // the game scene's banner was there
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, ScreenChrome,
                         testing::Values(MarkCase{"race_to_the_moon", "en", 1920, 1080},
                                         MarkCase{"lend_lease", "es", 1920, 1080},
                                         MarkCase{"emancipation", "es", 1080, 1920},
                                         MarkCase{"cuban_missile_crisis", "en", 1080, 1920}),
                         [](const testing::TestParamInfo<MarkCase>& info) {
                           return std::string(info.param.challenge) + "_" + info.param.language +
                                  (info.param.height > info.param.width ? "_portrait" : "_landscape");
                         });

}  // namespace
