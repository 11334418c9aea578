// Range<T>: a span from Min to Max. A value is inside when Min <= value < Max (the maximum is outside).
// IntRange and FloatRange add a uniform random pick.
#pragma once

#include <string>

#include "engine/random.h"
#include "util/to_text.h"

namespace Brindle {

template <typename T>
struct Range {
  T Min{};
  T Max{};

  constexpr Range() = default;
  constexpr Range(T min, T max) : Min(min), Max(max) {}

  constexpr bool IsValid() const { return Min <= Max; }                                // Min <= Max
  constexpr bool ContainsValue(T value) const { return Min <= value && value < Max; }  // Min <= value < Max
  // Both valid and r holds this range's Min and Max.
  constexpr bool IsInsideRange(const Range& r) const {
    return IsValid() && r.IsValid() && r.ContainsValue(Min) && r.ContainsValue(Max);
  }
  // Both valid and this range holds r's Min and Max (so a range does not contain itself).
  constexpr bool ContainsRange(const Range& r) const {
    return IsValid() && r.IsValid() && ContainsValue(r.Min) && ContainsValue(r.Max);
  }
  std::string ToString() const { return "[" + ToText(Min) + " - " + ToText(Max) + "]"; }  // "[Min - Max]"
  friend constexpr bool operator==(const Range&, const Range&) = default;
};

struct IntRange : Range<int> {
  using Range<int>::Range;
  // A uniform integer from Min up to but excluding Max (Min when the range is empty).
  int Random() const { return Random(Engine::Random::Global()); }
  int Random(Engine::Random& source) const { return source.Range(Min, Max); }
};

struct FloatRange : Range<float> {
  using Range<float>::Range;
  // A uniform float from Min to Max, both included.
  float Random() const { return Random(Engine::Random::Global()); }
  float Random(Engine::Random& source) const;
};

}  // namespace Brindle
