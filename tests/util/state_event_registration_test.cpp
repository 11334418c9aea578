// Built as its own program that never names StateEvent, so it shows that linking the utilities is
// enough for animator files to attach state events by type name.
#include <gtest/gtest.h>

#include "engine/state_behaviour.h"

namespace {

TEST(UtilStateEventRegistration, AnimatorFilesCanNameStateEventInAnyProgram) {
  auto behaviour = Engine::StateBehaviourTypes::Create({{"type", "StateEvent"}, {"eventId", "Off"}});
  EXPECT_NE(behaviour, nullptr);
  EXPECT_EQ(Engine::StateBehaviourTypes::Create({{"type", "NoSuchBehaviour"}}), nullptr);
}

}  // namespace
