#include "app/autoplay_run.h"

#include <ostream>

#include "engine/http/http.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/platform/curl/curl_transport.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/autoplay/autoplay_driver.h"
#include "game/autoplay/autoplay_screenshots.h"
#include "game/autoplay/best_choice.h"

namespace Vantor::App {

int RunAutoplay(Engine::Runtime& runtime, const AppOptions& options, std::ostream& out, std::ostream& err) {
  AutoplayPolicy policy(options.autoplay == "random" ? AutoplayPolicy::Mode::Random : AutoplayPolicy::Mode::Best,
                        options.seed);
  policy.scorer = ScoreBestChoice;
  policy.challengeId = options.challenge;
  policy.presidentOf = PresidentOfChallenge;
  policy.preferContinue = options.preferContinue;
  Engine::Object* object = Engine::Object::Create("Autoplay");
  Engine::Object::DontDestroyOnLoad(object);
  auto* driver = object->AddComponent<AutoplayDriver>(std::move(policy));
  driver->language = options.language;
  if (auto curl = std::dynamic_pointer_cast<Engine::CurlTransport>(Engine::Http::GetTransport()))
    driver->busy = [curl] { return curl->ActiveTransfers() > 0; };
  std::unique_ptr<AutoplayScreenshots> shots;
  if (!options.screenshots.empty()) {
    shots = std::make_unique<AutoplayScreenshots>(options.screenshots);
    AutoplayScreenshots* s = shots.get();
    driver->takeScreenshot = [s](const std::string& name) { s->Take(name); };
    driver->holdScreenshot = [s](const std::string& name) { s->Hold(name); };
    driver->flushHeld = [s] { s->Flush(); };
  }
  // The game's own random choices follow the seed too, so a seed replays the same play-through.
  Engine::Random::Play().Seed(options.seed);
  runtime.Scenes().LoadNow(options.scene);
  bool ended = runtime.RunUntil([driver] { return driver->Finished(); }, options.maxSeconds);
  if (shots)
    for (const auto& path : shots->Written()) out << path.string() << "\n";
  if (ended && driver->Result().succeeded) return 0;
  if (!ended) err << "vantor: autoplay stopped at stage " << (driver->Stages().empty() ? "start" : driver->Stages().back())
                  << ": it did not finish within " << options.maxSeconds << " game seconds\n";
  else err << "vantor: autoplay stopped at stage " << driver->Result().stage << ": " << driver->Result().reason << "\n";
  return 3;
}

}  // namespace Vantor::App
