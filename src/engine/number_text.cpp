/*
 * Turns a floating-point number into the shortest text that reads back as the same value, in fixed
 * or scientific notation, whichever is shorter. Shortest uses std::to_chars where the library
 * offers it; otherwise the printf-based form finds the digits by trial and lays them out itself.
 */
#include "engine/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace Engine {

namespace detail {

namespace {
// A float is compared as a float: 0.1f reads back from "1e-01", although its value widened to
// double differs from 0.1.
bool ReadsBack(const char* text, double value, bool asFloat) {
  return asFloat ? std::strtof(text, nullptr) == static_cast<float>(value) : std::strtod(text, nullptr) == value;
}
}  // namespace

std::string ShortestNumberTextByPrintf(double value, bool asFloat) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The fewest significant digits that read back as the value; printf rounds them correctly.
  char buffer[40];
  // 9 and 17 significant digits suffice for any float and double, so the last try matches at the
  // latest.
  const int maxDigits = asFloat ? 9 : 17;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    if (ReadsBack(buffer, value, asFloat)) break;
  }
  // buffer is "[-]d[.ddd]e±xx": split it into sign, digits and exponent.
  std::string text(buffer);
  std::string sign = text[0] == '-' ? "-" : "";
  size_t ePos = text.find('e');
  std::string digits;
  for (size_t i = sign.size(); i < ePos; ++i)
    if (text[i] != '.') digits += text[i];
  int exponent = std::atoi(text.c_str() + ePos + 1);
  const int count = static_cast<int>(digits.size());

  std::string fixed;
  if (exponent >= count - 1) {
    // 1500 has digits "15" and exponent 3, so 3 - 1 = 2 zeros follow.
    fixed = digits + std::string(static_cast<size_t>(exponent - (count - 1)), '0');
  } else if (exponent >= 0) {
    // 12.5 has digits "125" and exponent 1, so the point goes after two digits.
    fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
  } else {
    // 0.05 has digits "5" and exponent -2, so one zero stands between the point and the 5.
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += exponentText;
  // A tie goes to the fixed form: 10000 is as long as 1e+04 and stays, while 100000 becomes 1e+05.
  if (scientific.size() < fixed.size()) return sign + scientific;
  // A whole number in fixed form is written exactly, not padded with zeros (as to_chars does).
  if (exponent >= count - 1) {
    // The float 1073741824 has the shortest digits "10737418"; padding would give 1073741800. The
    // value carries its own sign, so none is added.
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  return sign + fixed;
}

}  // namespace detail

namespace {
template <typename F>
std::string Shortest(F value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
  char buffer[64];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
#else
  return detail::ShortestNumberTextByPrintf(value, std::is_same_v<F, float>);
#endif
}
}  // namespace

std::string ShortestNumberText(double value) { return Shortest(value); }
std::string ShortestNumberText(float value) { return Shortest(value); }

}  // namespace Engine
