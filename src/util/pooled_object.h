// PooledObject: marks an object as an instance of a Pool and reports its destruction.
#pragma once

#include "engine/event.h"
#include "engine/object.h"

namespace Brindle {

class Pool;

class PooledObject : public Engine::Component {
 public:
  Pool* Owner() const { return owner_.Get(); }  // the pool it belongs to; null when none or gone
  Engine::Event<PooledObject*> OnDestroyed;     // raised when the instance is destroyed

 protected:
  void OnDestroy() override { OnDestroyed.Raise(this); }

 private:
  friend class Pool;
  Engine::Weak<Pool> owner_;
};

}  // namespace Brindle
