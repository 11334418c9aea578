// The certificate's formatted fields: the play time as minutes and seconds, and the date in the
// order of the player's language.
#pragma once

#include <cstdint>
#include <string>

namespace Vantor::CertificateText {

// "{minutes:D2}m:{seconds:D2}s": whole minutes (not capped at 59), then the remaining seconds;
// 3725 s gives "62m:05s". Negative or non-finite times count as 0.
std::string GetTimeInMinutesSeconds(double seconds);

// "MM/dd/yyyy" for English, "dd/MM/yyyy" otherwise.
std::string FormatDate(int year, int month, int day, bool english);

// Today's local date (on the engine's clock) in the language's order.
std::string Today(bool english);

}  // namespace Vantor::CertificateText
