#include "game/interview/interview_harness.h"

#include "engine/random.h"
#include "interview/halden/session.h"

namespace Vantor {

HarnessGameManager::HarnessGameManager(GameContent& content) : content_(content) {
  auto* object = Engine::Object::Create("HarnessGameManager");
  manager_ = object->AddComponent<VantorGameManager>();
  manager_->SetContentDatabase(&content.catalogue.catalogue);
  manager_->SetInterviewData(&content.database, &content.settings);
  manager_->presidents = content.catalogue.presidents;
}

HarnessGameManager::~HarnessGameManager() {
  manager_->SetSaveStateSource(nullptr);
  Engine::Object::Destroy(manager_->GetObject());
}

InterviewHarness::InterviewHarness(HarnessGameManager& game, int contextId, uint64_t seed) : game_(game) {
  previousSink_ = GameplayEvents::Sink();
  GameplayEvents::SetSink(this);
  VantorGameManager& manager = game.Manager();
  auto* context = game.Content().database.Get<Halden::Data::InterviewContext>(contextId);
  challenge_ = std::make_shared<RuntimeChallenge>();
  challenge_->Reset();
  interview_ = std::make_shared<RuntimeInterview>();
  interview_->interviewContextReferenceId = contextId;
  challenge_->interviewsData = std::vector<std::shared_ptr<RuntimeInterview>>{interview_};
  manager.SetSaveStateSource([challenge = challenge_] { return challenge.get(); });
  manager.InitializeGameManager();
  manager.InterviewSelected(0);

  auto session = manager.GenerateNewGame();
  session->InterviewContext = context;
  challenge_->StartedInterview(contextId);
  controller_ = Engine::Object::Create("InterviewHarness")->AddComponent<VantorInterviewController>();
  controller_->vantorInterviewUI = &screen_;
  controller_->interviewUI = &screen_;
  controller_->context = context;
  controller_->UseSession(session);
  if (!context || !context->Interview) return;
  Engine::Random::Play().Seed(seed);
  controller_->StartInterview();
  started_ = controller_->Graph() && controller_->Graph()->Root;
}

InterviewHarness::~InterviewHarness() {
  GameplayEvents::SetSink(previousSink_);
  Engine::Object::Destroy(controller_->GetObject());
  game_.Manager().SetSaveStateSource(nullptr);
}

bool InterviewHarness::Choose(size_t index) { return screen_.Choose(index); }

void InterviewHarness::PushEvent(const std::string& name, const std::string&, bool, const Engine::Guid&,
                                 const std::vector<EventAttribute>& attributes) {
  if (name == "ahaMomentFound" && !attributes.empty()) findings.push_back(attributes[0].value);
  // The node id is read from the second attribute, so at least two are needed.
  if (name == "weakQuestionSelected" && attributes.size() > 1) detourNodes.push_back(std::stoi(attributes[1].value));
}

}  // namespace Vantor
