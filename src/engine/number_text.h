// Numbers as the shortest text that reads back as the same value ("0.1", "1e+20", "-0.5"),
// the form std::to_chars writes without a format. Standard libraries without floating-point
// to_chars (libc++ 14, used by the browser build) get the same text from printf and strtod.
#pragma once

#include <string>

namespace Engine {

std::string ShortestNumberText(double value);
std::string ShortestNumberText(float value);

namespace detail {
// The printf-based form, always built, so tests can hold it against std::to_chars.
std::string ShortestNumberTextByPrintf(double value, bool asFloat);
}  // namespace detail

}  // namespace Engine
