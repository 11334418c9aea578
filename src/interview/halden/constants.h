// Fixed ids and the tag vocabulary that give interview nodes their behaviour.
#pragma once

#include <string_view>

namespace Halden::Constants {

// Ids of the dynamic interviews whose lines the runtime adds to every graph.
namespace Interviews {
inline constexpr int CORDIAL_GOODBYES = 100;  // polite goodbye lines, after a coherent argument
inline constexpr int TERSE_GOODBYES = 101;    // curt goodbye lines, after a detour
inline constexpr int NEW_QUESTION = 102;      // ask-another-question lines and their replies
}  // namespace Interviews

namespace Stances {
inline constexpr int FEDERALIST = 1;  // the stance stored in every new session
}  // namespace Stances

// Node tags; compared by exact, case-sensitive equality.
namespace ContentTags {
inline constexpr std::string_view GREETINGS = "Greetings";               // opening line: pencil to the moment
inline constexpr std::string_view ACKNOWLEDGEMENT = "Response";          // no behaviour
inline constexpr std::string_view QUESTION = "Question";                 // entry line of a question branch
inline constexpr std::string_view ARGUMENT = "Beginnings of Argument";   // first reply tag: moment step 1
inline constexpr std::string_view WEAK_QUESTION = "Weak Question";       // no behaviour
inline constexpr std::string_view STRONG_QUESTION = "Strong Question";   // no behaviour
inline constexpr std::string_view DETOUR = "Detour";                     // the branch ended in a detour
inline constexpr std::string_view COHERENT_ARGUMENT = "Coherent Argument";  // the branch made its argument
inline constexpr std::string_view GOODBYE = "Goodbye";                   // ends the interview
inline constexpr std::string_view NEW_QUESTION = "New Question";         // go on to the next moment
inline constexpr std::string_view FEDERALIST_CHOICE = "Federalist";      // no behaviour
inline constexpr std::string_view ANTIFEDERALIST_CHOICE = "Antifederalist";  // no behaviour
}  // namespace ContentTags

}  // namespace Halden::Constants
