// Runs one interview visit: builds the runtime graph, offers the lines that follow each reply,
// performs the chosen line (transcript, reply, next lines) and ends on a goodbye line.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "interview/halden/interview_graph.h"
#include "interview/halden/interview_presentation.h"
#include "interview/halden/runtime_graph.h"

namespace Halden {

class Session;
struct InterviewMemento;

class InterviewController : public Engine::Component {
 public:
  // Finds the screen registered under an id in the UI directory; installed by the UI layer.
  using ScreenLookup = std::function<IInterviewScreen*(const std::string& id)>;
  static void SetScreenLookup(ScreenLookup lookup);

  // Scene wiring (set when the scene is built; all optional except the screen).
  Data::InterviewContext* context = nullptr;  // replaced by the session's context when it names one
  Engine::Object* characterMount = nullptr;   // where the character view is placed
  INameplate* nameplate = nullptr;
  IInterviewScreen* interviewUI = nullptr;    // looked up as "Interview" when not set

  // Prepares and starts the interview over several frames.
  virtual Engine::Routine Initialize(std::shared_ptr<Session> session);
  // Loads the character view named by the character's Prefab and places it under characterMount.
  virtual Engine::Routine LoadInterview_CR();
  virtual void StartInterview();   // builds the runtime graph and offers the opening line
  virtual void LeaveInterview() {} // ends the interview (the game's controller leaves the scene)
  virtual void DoAction(RuntimeNode* node);  // performs a chosen line
  void ShowConnectedOptions(RuntimeNode* node);  // offers the lines that follow node
  virtual std::string GetNodeContent(const RuntimeNode* node) const;  // the line's button text key
  virtual std::unique_ptr<RuntimeGraph> BuildGraphFrom(Data::Interview& interview);
  // The location key shown on the opening banner (none in the engine).
  virtual std::string BannerLocation() const { return ""; }

  void OnCharacterTapped();  // flips the nameplate on or off
  // Uses session (and the context it names) without the scene steps of Initialize, for players
  // that drive StartInterview themselves.
  void UseSession(std::shared_ptr<Session> newSession);

  Data::InterviewContext* Context() const { return context; }
  RuntimeGraph* Graph() const { return graph.get(); }
  ICharacterView* CharacterView() const { return character; }
  int QuestionsAsked() const { return questionsAsked; }
  InterviewMemento* Memento() const;  // this interview's transcript in the session, or null
  const std::shared_ptr<Session>& GetSession() const { return session; }

 protected:
  void OnDestroy() override;
  // Appends the line (and its reply, if any) to the transcript.
  void RecordInTranscript(const RuntimeNode* node);
  // The resource name of a character view: Prefab without "Assets/Resources/" and ".prefab".
  static std::string ResourceNameOf(const std::string& prefab);
  // Loads the character view of that resource name, places it under characterMount and keeps it.
  Engine::Routine LoadCharacterView_CR(std::string name);
  Data::Settings* EngineSettings() const;
  IInterviewScreen* LookupScreen() const;
  void SubscribeToScreen();

  ICharacterView* character = nullptr;
  int questionsAsked = 0;
  std::unique_ptr<RuntimeGraph> graph;
  std::shared_ptr<Session> session;
  int interviewMementoIndex = -1;
  Expression lastExpression = Expression::Neutral;
  bool isNameplateOn = false;
  Engine::Subscription charTalkSubscription;
};

}  // namespace Halden
