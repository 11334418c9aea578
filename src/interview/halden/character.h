// An interviewee as the interview engine sees it: name, occupation and the view it is shown with.
#pragma once

#include <string>

#include "interview/halden/database.h"

namespace Halden::Data {

class Character : public DatabaseObject {
 public:
  std::string displayName;
  std::string occupation;
  std::string mapPawn;
  std::string prefab;     // project path of the character's view asset
  std::string thumbnail;  // path of the contact picture

  virtual std::string DisplayName() const { return displayName; }
  virtual std::string Occupation() const { return occupation; }
  virtual std::string MapPawn() const { return mapPawn; }
  virtual std::string Prefab() const { return prefab; }
  virtual std::string Thumbnail() const { return thumbnail; }
};

}  // namespace Halden::Data
