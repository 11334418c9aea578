/*
 * Fills the contact cards from the challenge's interviews and reports which card is chosen.
 * ContactListManager::Setup pairs card i with interview i, and each used card shows its contact's
 * texts, findings and thumbnail. A toggle change raises one static event without saying which card
 * changed, so GetOnToggleIndex is the way to learn the choice. Widgets are held weakly and checked
 * before use, so a card may leave some of them out.
 */
#include "game/interview_stage/contact_list.h"

#include <filesystem>

#include "content/content_records.h"
#include "content/runtime_challenge.h"
#include "engine/files.h"
#include "engine/log.h"
#include "game/contracts/autoplay_hint.h"
#include "game/interview_stage/bust_builder.h"
#include "game/paper/desk_palette.h"
#include "interview/halden/interview_graph.h"

namespace Vantor {

// ---- ToggleGroupModifier ----

void ToggleGroupModifier::Close() {
  Engine::ToggleGroup* group = toggleGroup.Get();
  if (!group) return;
  // Set first, so that the group already accepts having no choice when its toggles go off.
  group->allowSwitchOff = true;
  group->SetAllTogglesOff();
}

void ToggleGroupModifier::SetAllowSwitchOff(bool value) {
  if (auto* group = toggleGroup.Get()) group->allowSwitchOff = value;
}

// ---- ContactListBullet ----

void ContactListBullet::Awake() {
  // The handler captures this, so the subscription is kept in toggled_ and dropped in OnDestroy,
  // before the card is gone.
  if (auto* t = toggle.Get()) toggled_ = t->onValueChanged.Scoped([this](bool) { ToggleValueChanged(); });
}

void ContactListBullet::OnDestroy() { toggled_.Reset(); }

void ContactListBullet::ToggleValueChanged() { ContactListBulletToggled.Raise(); }

bool ContactListBullet::IsToggleOn() const {
  auto* t = toggle.Get();
  return t && t->IsOn();
}

void ContactListBullet::Setup(const RuntimeInterview& interview) {
  if (auto* a = animator.Get()) {
    a->SetBool(completedBool, interview.hasStarted);
    a->SetInteger(findingsCollectedInt, interview.ahaMomentsFound);
  }
  // With 2 findings and 3 pips, pips 0 and 1 turn brass and pip 2 stays paper. An interview that
  // has not started lights none. Unlit pips are repainted too, so a reused card loses its old
  // marks.
  for (size_t i = 0; i < findingPips.size(); ++i)
    if (auto* pip = findingPips[i].Get())
      pip->color = interview.hasStarted && static_cast<int>(i) < interview.ahaMomentsFound ? Desk::kBrass : Desk::kPaper;
  Halden::Data::InterviewContext* context = interview.InterviewContextReference();
  Halden::Data::Character* who = context ? context->Character : nullptr;
  if (who) {
    if (auto* name = characterName.Get()) name->SetText(who->DisplayName());
    if (auto* job = occupationTitle.Get()) job->SetKey(Brindle::LocalizationKey(who->Occupation()));
    // The voice key is on the adapter, not on Character, so another kind of character leaves the
    // voice line as it was.
    if (auto* adapter = dynamic_cast<CharacterDataAdapter*>(who))
      if (auto* vo = VOOccupationAndNameReference.Get()) vo->SetKey(Brindle::LocalizationKey(adapter->OccupationAndNameVO()));
    ShowThumbnail(who->Thumbnail(), who->Prefab());
  } else {
    Engine::Log::Warning("Contact card " + GetObject()->Name() + " has no character for interview context " +
                             std::to_string(interview.interviewContextReferenceId),
                         this);
  }
  if (auto* hint = GetComponent<AutoplayHint>()) hint->value = std::to_string(interview.interviewContextReferenceId);
  if (auto* t = toggle.Get()) {
    // Set without notifying, so filling the list does not raise ContactListBulletToggled as if the
    // player had chosen.
    t->SetIsOnWithoutNotify(false);
    t->interactable = !interview.hasStarted;
  }
}

void ContactListBullet::ShowThumbnail(const std::string& picturePath, const std::string& resourceName) {
  Engine::Object* frame = thumbnailFrame.Get();
  // Both sources go into the key, so calling Setup again for the same contact keeps the existing
  // picture or bust instead of rebuilding it.
  std::string key = picturePath + "|" + resourceName;
  if (!frame || key == thumbnailFor_) return;
  thumbnailFor_ = key;
  for (Engine::Object* child : frame->Children()) Engine::Object::Destroy(child);
  // The catalogue's picture path is relative to the assets folder ("images/contacts/x.png").
  std::string inImages = picturePath.rfind("images/", 0) == 0 ? picturePath.substr(7) : picturePath;
  std::error_code error;
  // With the error_code overload a failed check does not throw; it counts as no picture and leads
  // to the bust. "images/contacts/x.png" has become "contacts/x.png" here, since the images folder
  // is added again.
  if (!inImages.empty() && std::filesystem::exists(Engine::Files::ReadOnlyDataPath() / "images" / inImages, error)) {
    Engine::Object* picture = Engine::Object::Create("Picture", frame);
    picture->Transform().Stretch();
    auto* image = picture->AddComponent<Engine::Image>();
    image->SetPicture(inImages);
    image->preserveAspect = true;
    image->raycastTarget = false;
    // The thumbnail brings its own frame; the drawn one is for the stand-in bust.
    if (auto* mat = frame->Parent() ? frame->Parent()->GetComponent<Engine::Image>() : nullptr) {
      mat->color = {0, 0, 0, 0};
      mat->outlineWidth = 0;
    }
    return;
  }
  // Until the picture exists: the contact's bust, head and shoulders framed.
  Engine::Object* crop = Engine::Object::Create("Bust", frame);
  crop->Transform().Place({0.5f, 0}, Bust::kSize, {0, 10});
  crop->Transform().pivot = {0.5f, 0};
  Engine::Vec2 size = frame->Transform().sizeDelta;
  // A frame 200 wide gives 200 * 1.25 / 640 = 0.39, a bust 250 wide that overhangs the frame by 25
  // on both sides. A frame whose sizeDelta has no width gets 0.45, a bust of 288 by 387. Scaling
  // works from the top-centre pivot, so the head stays near the top and the excess runs off below.
  float scale = size.x > 0 ? size.x * 1.25f / Bust::kSize.x : 0.45f;
  crop->Transform().localScale = {scale, scale};
  Bust::Build(crop, resourceName);
}

// ---- ContactListManager ----

void ContactListManager::Setup(const std::vector<std::shared_ptr<RuntimeInterview>>& interviews) {
  for (size_t i = 0; i < contactListBullets.size(); ++i) {
    ContactListBullet* bullet = contactListBullets[i].Get();
    if (!bullet) continue;
    // A null entry hides its card just like a missing one, and the cards after it keep their
    // index.
    bool used = i < interviews.size() && interviews[i];
    bullet->GetObject()->SetActive(used);
    if (used) bullet->Setup(*interviews[i]);
  }
  if (interviews.size() > contactListBullets.size())
    Engine::Log::Warning("The contact list has " + std::to_string(contactListBullets.size()) + " cards for " +
                             std::to_string(interviews.size()) + " contacts",
                         this);
}

int ContactListManager::GetOnToggleIndex() const {
  // Hidden cards are skipped, because Setup hides them without switching their toggles off. The
  // result is also the index into the interviews given to Setup.
  for (size_t i = 0; i < contactListBullets.size(); ++i)
    if (auto* bullet = contactListBullets[i].Get(); bullet && bullet->GetObject()->ActiveSelf() && bullet->IsToggleOn())
      return static_cast<int>(i);
  return -1;
}

void ContactListManager::SetConfirmButtonInteractable(bool isInteractable) {
  if (auto* button = confirmButton.Get()) button->interactable = isInteractable;
}

void ContactListManager::CloseToggleGroup() {
  if (auto* modifier = toggleGroupModifier.Get()) modifier->Close();
}

}  // namespace Vantor
