#include "util/range.h"

#include <algorithm>

namespace Brindle {

float FloatRange::Random(Engine::Random& source) const {
  float value = source.Range(Min, Max);
  // Rounding in Min + t * (Max - Min) can step just past an end.
  return Min <= Max ? std::clamp(value, Min, Max) : std::clamp(value, Max, Min);
}

}  // namespace Brindle
