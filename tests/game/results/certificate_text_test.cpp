/*
 * Checks the two static formatters behind the certificate's play time and date on plain numbers,
 * with no scene or platform started.
 */
#include <gtest/gtest.h>

#include "game/results/certificate_text.h"

namespace {

using namespace Vantor;

TEST(CertificateText, PlayTimeIsWholeMinutesAndTwoDigitSeconds) {
  struct Case {
    double seconds;
    const char* text;
  };
  // 3725 is 62 * 60 + 5. Minutes do not roll into hours, fractions are cut and negatives show
  // zero.
  for (const Case& c : {Case{3725, "62m:05s"}, Case{0, "00m:00s"}, Case{59.9, "00m:59s"}, Case{60, "01m:00s"},
                        Case{6000, "100m:00s"}, Case{-5, "00m:00s"}})
    EXPECT_EQ(CertificateText::GetTimeInMinutesSeconds(c.seconds), c.text) << c.seconds;
}

TEST(CertificateText, TheDateFollowsTheLanguagesOrder) {
  EXPECT_EQ(CertificateText::FormatDate(2026, 3, 7, true), "03/07/2026");
  EXPECT_EQ(CertificateText::FormatDate(2026, 3, 7, false), "07/03/2026");
}

}  // namespace
