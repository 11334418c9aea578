#include "game/results/certificate_entries.h"

#include "game/paper/star_row.h"
#include "interview/halden/character.h"
#include "interview/halden/interview_graph.h"

namespace Vantor {

void CertificateContact::SetContent(const RuntimeInterview& interview) {
  Halden::Data::InterviewContext* context = interview.InterviewContextReference();
  const Halden::Data::Character* character = context ? context->Character : nullptr;
  // A missing context or character empties both texts, so a reused row keeps nothing from its
  // former contact.
  if (auto* name = contactName.Get()) name->SetText(character ? character->DisplayName() : std::string());
  if (auto* occupation = contactOccupationKey.Get())
    occupation->SetKey(Brindle::LocalizationKey(character ? character->Occupation() : std::string()));
  Paper::ShowFirstStars(contactInsightsCollectedStars, interview.AhaMomentsFound());
  if (GetObject()) GetObject()->SetActive(true);
}

}  // namespace Vantor
