// In the browser: long chains of nested routines that finish at once complete with the routine
// runner handing over (the browser build's default), where symmetric transfer gets no tail call.
// The page calls vantor_routine_chain(length) and reads how many routines finished.
#include <emscripten.h>

#include <cstdint>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/runtime.h"

namespace {

struct Host : Engine::Component {};

// The lowest and highest stack addresses the chain's routines ran at.
uintptr_t stackLow = UINTPTR_MAX, stackHigh = 0;
[[gnu::noinline]] void MarkStack() {
  volatile char here = 0;
  auto at = reinterpret_cast<uintptr_t>(&here);
  if (at < stackLow) stackLow = at;
  if (at > stackHigh) stackHigh = at;
}

Engine::Routine Deep(int depth, int& finished) {
  MarkStack();
  if (depth > 1) co_await Deep(depth - 1, finished);
  ++finished;
}

Engine::Routine Instant(int& finished) {
  ++finished;
  co_return;
}

Engine::Routine ManyInstant(int count, int& finished) {
  for (int i = 0; i < count; ++i) co_await Instant(finished);
}

}  // namespace

extern "C" {

// Runs a chain `length` deep and a loop over `length` instant routines; returns the routines
// finished (2 * length when both completed at once), or -1 when one is still running.
EMSCRIPTEN_KEEPALIVE int vantor_routine_chain(int length) {
  Engine::Runtime runtime;
  Host* host = Engine::Object::Create("Host")->AddComponent<Host>();
  int finished = 0;
  stackLow = UINTPTR_MAX;
  stackHigh = 0;
  auto deep = host->StartRoutine(Deep(length, finished));
  auto loop = host->StartRoutine(ManyInstant(length, finished));
  return deep.IsRunning() || loop.IsRunning() ? -1 : finished;
}

// The stack bytes the last deep chain spanned (small when hand-overs keep the stack flat).
EMSCRIPTEN_KEEPALIVE int vantor_routine_chain_stack_bytes() { return static_cast<int>(stackHigh - stackLow); }
}

int main() { return 0; }
