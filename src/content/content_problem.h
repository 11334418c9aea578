// A problem found in authored content: which file, which record, and what is wrong.
#pragma once

#include <string>
#include <vector>

namespace Vantor {

struct ContentProblem {
  std::string file;     // path relative to the assets folder, e.g. "content/catalogue.json"
  std::string record;   // e.g. "ChallengeData 'cuba'" or "interview 3 node 12"; empty for the whole file
  std::string message;  // what is wrong
  std::string ToString() const;  // "file: record: message"
};

using ContentProblems = std::vector<ContentProblem>;

}  // namespace Vantor
