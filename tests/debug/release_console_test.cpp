// Built as a release build would be: the console removes itself and offers no commands.
#include <gtest/gtest.h>

#include "debug/debug_console.h"
#include "debug/minimal_debug_console.h"
#include "engine/runtime.h"

namespace {

using Brindle::Debugging::DebugConsole;

TEST(ReleaseConsole, RemovesItselfAndHasNoCommands) {
  Engine::Runtime runtime;
  EXPECT_FALSE(DebugConsole::IsDevelopmentBuild());
  EXPECT_EQ(Brindle::Debugging::BuildDebugConsole(nullptr), nullptr);
  EXPECT_EQ(Brindle::Debugging::BuildMinimalDebugConsole(nullptr), nullptr);
  Engine::Object* object = Engine::Object::Create("Console");
  auto* console = object->AddComponent<DebugConsole>();
  EXPECT_TRUE(object->IsDestroyed());
  EXPECT_TRUE(console->Commands().Sorted().empty());
  runtime.Step();
  EXPECT_EQ(DebugConsole::Instance(), nullptr);
}

}  // namespace
