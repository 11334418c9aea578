#include "interview/halden/interview_controller.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/prefabs.h"
#include "engine/random.h"
#include "engine/wait.h"
#include "interview/halden/constants.h"
#include "interview/halden/game_manager.h"
#include "interview/halden/session.h"

namespace Halden {

namespace Tags = Constants::ContentTags;

namespace {
InterviewController::ScreenLookup& Lookup() {
  // Built on first use, so a lookup can be installed even during static initialization.
  static InterviewController::ScreenLookup lookup;
  return lookup;
}

void EraseAll(std::string& text, const std::string& part) {
  // Each search restarts at the beginning, so a match formed by the joined ends goes too; part
  // must not be empty.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part)) text.erase(at, part.size());
}
}  // namespace

void InterviewController::SetScreenLookup(ScreenLookup lookup) { Lookup() = std::move(lookup); }

IInterviewScreen* InterviewController::LookupScreen() const {
  if (interviewUI) return interviewUI;
  return Lookup() ? Lookup()("Interview") : nullptr;
}

// For example, "Assets/Resources/Views/Clerk.prefab" becomes "Views/Clerk"; folders below
// Resources stay in the name.
std::string InterviewController::ResourceNameOf(const std::string& prefab) {
  std::string name = prefab;
  EraseAll(name, "Assets/Resources/");
  EraseAll(name, ".prefab");
  return name;
}

Data::Settings* InterviewController::EngineSettings() const {
  GameManager* manager = GameManager::Instance();
  return manager ? manager->Settings() : nullptr;
}

InterviewMemento* InterviewController::Memento() const {
  if (!session || interviewMementoIndex < 0 || interviewMementoIndex >= static_cast<int>(session->Interviews.size()))
    return nullptr;
  // Points into a vector: a later push_back to Interviews may move the records, so fetch this anew
  // rather than keep it.
  return &session->Interviews[static_cast<size_t>(interviewMementoIndex)];
}

void InterviewController::SubscribeToScreen() {
  if (!interviewUI) return;
  // DoAction only stores the reply's expression; it is applied here, so the face changes when the
  // character starts speaking, not when the line is chosen.
  charTalkSubscription = interviewUI->OnCharTalk().Scoped([this] {
    if (character) {
      character->PlayTalk();
      character->SetExpression(lastExpression);
    }
  });
}

Engine::Routine InterviewController::Initialize(std::shared_ptr<Session> newSession) {
  session = std::move(newSession);
  if (session && session->InterviewContext.Value) context = session->InterviewContext.Value;
  // Awaited first so that character is set, if its view could be made, before StartInterview gives
  // it the neutral face.
  co_await LoadInterview_CR();
  if (session) session->ShowInterviewTutorial = false;
  interviewUI = LookupScreen();
  if (interviewUI) interviewUI->Open();
  else Engine::Log::Error("No interview screen is registered as \"Interview\"", this);
  SubscribeToScreen();
  StartInterview();
}

Engine::Routine InterviewController::LoadCharacterView_CR(std::string name) {
  co_await Engine::NextFrame();  // the view is loaded as a resource, ready on a later frame
  if (Engine::Prefabs::Instance().Has(name)) {
    Engine::Object* view = Engine::Prefabs::Instance().Instantiate(name, characterMount);
    character = view ? view->GetComponentInChildren<ICharacterView>(true) : nullptr;
  } else {
    // The interview still plays; only the picture of the contact is missing.
    Engine::Log::Warning("No character view named \"" + name + "\"", this);
  }
}

Engine::Routine InterviewController::LoadInterview_CR() {
  Data::Character* who = context ? context->Character : nullptr;
  if (!who) co_return;
  co_await LoadCharacterView_CR(ResourceNameOf(who->Prefab()));
  if (nameplate) nameplate->Refresh(who->DisplayName(), who->Occupation(), "");
}

std::unique_ptr<RuntimeGraph> InterviewController::BuildGraphFrom(Data::Interview& interview) {
  static const Data::Settings none;
  Data::Settings* settings = EngineSettings();
  return BuildRuntimeGraph(interview, settings ? *settings : none, Engine::Random::Play());
}

void InterviewController::StartInterview() {
  if (!context || !context->Interview) {
    Engine::Log::Error("The interview has no context or graph to play", this);
    return;
  }
  if (session) {
    interviewMementoIndex = -1;
    // A context already met in this session reuses its record, so a repeat visit adds to the same
    // transcript.
    for (size_t i = 0; i < session->Interviews.size(); ++i)
      if (session->Interviews[i].Context.Value == context) {
        interviewMementoIndex = static_cast<int>(i);
        break;
      }
    if (interviewMementoIndex < 0) {
      InterviewMemento memento;
      memento.Context = context;
      session->Interviews.push_back(std::move(memento));
      interviewMementoIndex = static_cast<int>(session->Interviews.size()) - 1;
    }
  }
  questionsAsked = 0;
  if (character) character->SetExpression(Expression::Neutral);
  graph = BuildGraphFrom(*context->Interview);
  graph->Reset();
  if (!graph->Root) {
    // The content checker rejects such a graph; offering nothing is the safe way out.
    Engine::Log::Error("The interview's Root is not one of its action nodes", this);
    return;
  }
  if (interviewUI) {
    RuntimeNode* root = graph->Root;
    interviewUI->AddAction(GetNodeContent(root), true, [this, root] { DoAction(root); });
    Data::Character* who = context->Character;
    interviewUI->SetBanner(who ? who->DisplayName() : "", who ? who->Occupation() : "", BannerLocation());
    interviewUI->PlayTimeline(TimelineType::Intro);
  }
}

void InterviewController::RecordInTranscript(const RuntimeNode* node) {
  InterviewMemento* memento = Memento();
  if (!memento) return;
  // The interview id is taken from the node, not the context, because added dynamic lines belong
  // to other interviews.
  memento->Nodes.push_back({node->Interview->Id, node->Action->Id});
  if (node->Response) memento->Nodes.push_back({node->Interview->Id, node->Response->Id});
}

void InterviewController::DoAction(RuntimeNode* node) {
  if (!node) return;
  RecordInTranscript(node);
  // Counted before ShowConnectedOptions runs, so the limit check there includes the line just
  // chosen.
  if (node->Action->HasTag(Tags::QUESTION)) ++questionsAsked;
  // Tested before the missing reply, since a goodbye may lack one.
  if (node->Action->HasTag(Tags::GOODBYE)) {
    LeaveInterview();
    return;
  }
  if (!node->Response) {
    // A line without a reply (other than a goodbye) is a content error; end rather than stall.
    Engine::Log::Error("The chosen line has no reply: " + node->Action->Content, this);
    LeaveInterview();
    return;
  }
  if (interviewUI) interviewUI->SetResponse(node->Response->Content);
  lastExpression = node->Response->Expression;
  ShowConnectedOptions(node);
  if (interviewUI) interviewUI->PlayTimeline(TimelineType::Transition);
}

void InterviewController::ShowConnectedOptions(RuntimeNode* node) {
  if (!graph) return;
  graph->MoveTo(node);
  std::vector<RuntimeNode*> next = graph->GetConnections(node);
  // Stable, so lines of equal Order keep the order GetConnections gave them.
  std::stable_sort(next.begin(), next.end(), [](RuntimeNode* a, RuntimeNode* b) { return a->Order < b->Order; });
  int limit = context && context->Interview ? context->Interview->MaxVisitableBranches : 0;
  for (RuntimeNode* option : next) {
    // With MaxVisitableBranches at 2, the first question makes the count 1 and these lines stay;
    // the second makes it 2 and they are dropped.
    if (option->Action->HasTag(Tags::NEW_QUESTION) && questionsAsked == limit) continue;
    if (option->Action->RequireToken && option->IsLocked) continue;
    // A visited line is still shown, but as unavailable.
    if (interviewUI)
      interviewUI->AddAction(GetNodeContent(option), !option->IsVisited, [this, option] { DoAction(option); });
  }
}

std::string InterviewController::GetNodeContent(const RuntimeNode* node) const { return node->Action->Content; }

void InterviewController::OnCharacterTapped() {
  isNameplateOn = !isNameplateOn;
  if (nameplate) nameplate->SetVisible(isNameplateOn);
}

void InterviewController::UseSession(std::shared_ptr<Session> newSession) {
  session = std::move(newSession);
  if (session && session->InterviewContext.Value) context = session->InterviewContext.Value;
}

// The handler captures this, so it must not outlive the component.
void InterviewController::OnDestroy() { charTalkSubscription.Reset(); }

}  // namespace Halden
