/*
 * Hands out instances of a template and takes them back, tracking them by weak handle in two sets,
 * active and recycled. An instance enters through Adopt, which records the owner and subscribes to
 * its destruction; Create and Recycle then move it between the sets. Set-up runs once, from Awake
 * or from the first Create, whichever comes first. Handles can outlive their objects, so dead ones
 * are purged before the sets are used for reuse.
 */
#include "util/pool.h"

#include <algorithm>
#include <stdexcept>

#include "engine/prefabs.h"

namespace Brindle {

namespace {
using Handle = Engine::Weak<PooledObject>;

void Erase(std::vector<Handle>& set, const PooledObject* instance) {
  std::erase_if(set, [&](const Handle& h) { return h.Is(instance); });
}
// Skips an instance already in the set, so recycling the same object twice stores one handle.
void Insert(std::vector<Handle>& set, PooledObject* instance) {
  if (std::none_of(set.begin(), set.end(), [&](const Handle& h) { return h.Is(instance); })) set.emplace_back(instance);
}
// Returns plain pointers to the live instances, so callers can loop while callbacks change the set
// itself.
std::vector<Engine::Object*> ObjectsOf(const std::vector<Handle>& set) {
  std::vector<Engine::Object*> out;
  for (auto& h : set)
    if (auto* instance = h.Get()) out.push_back(instance->GetObject());
  return out;
}
}  // namespace

Pool::Pool(Settings settings)
    : settings_(std::move(settings)), parent_(settings_.parent), templateObject_(settings_.templateObject) {
  if (!settings_.templateFactory && settings_.templatePrefab.empty())
    throw std::invalid_argument("A Pool needs a template factory or prefab");
}

Engine::Object* Pool::Parent() const {
  Engine::Object* parent = parent_.Get();
  return parent ? parent : GetObject();
}

void Pool::Awake() { EnsureInitialized(); }

void Pool::EnsureInitialized() {
  if (initialized_ || !GetObject()) return;
  // Set before any instance is built, so a factory that calls back into Create does not start the
  // set-up again.
  initialized_ = true;
  if (auto* original = templateObject_.Get(); original && original->GetObject()->Parent()) {
    original->GetObject()->SetParent(GetObject());
    original->GetObject()->SetActive(false);
  }
  if (settings_.includeChildrenInPool) {
    for (auto* child : Parent()->Children()) {
      auto* instance = child->GetComponent<PooledObject>();
      // The authored original may now be among these children and must not be handed out as an
      // instance.
      if (!instance || templateObject_.Is(instance)) continue;
      Adopt(instance);
      Insert(active, instance);
    }
  }
  // Adopted children count towards the initial size: with a size of 5 and 2 adopted, 3 are built.
  for (int i = static_cast<int>(active.size()); i < settings_.initialPoolSize; ++i) {
    PooledObject* instance = CreateInstance();
    if (!instance) break;
    instance->GetObject()->SetActive(false);
    Insert(recycled, instance);
  }
}

PooledObject* Pool::CreateInstance() {
  Engine::Object* parent = Parent();
  Engine::Object* object = settings_.templateFactory ? settings_.templateFactory(parent)
                                                     : Engine::Prefabs::Instance().Instantiate(settings_.templatePrefab, parent);
  if (!object) return nullptr;
  if (object->Parent() != parent) object->SetParent(parent);
  auto* instance = object->GetComponent<PooledObject>();
  if (!instance) instance = object->AddComponent<PooledObject>();
  Adopt(instance);
  return instance;
}

// Makes this pool the instance's only owner. A previous pool loses both its subscription and its
// handles, so it can no longer hand the instance out.
void Pool::Adopt(PooledObject* instance) {
  if (Pool* previous = instance->Owner(); previous && previous != this) {
    instance->OnDestroyed.UnsubscribeOwner(previous);
    previous->Forget(instance);
  }
  instance->owner_ = this;
  // Dropping this pool's own subscription first keeps a repeated adoption from subscribing twice.
  instance->OnDestroyed.UnsubscribeOwner(this);
  // The callback holds the pool weakly because an instance may be destroyed after its pool.
  Engine::Weak<Pool> self(this);
  instance->OnDestroyed.Subscribe(
      [self](PooledObject* destroyed) {
        if (Pool* pool = self.Get()) pool->Forget(destroyed);
      },
      this);
}

void Pool::Forget(PooledObject* instance) {
  Erase(active, instance);
  Erase(recycled, instance);
}

void Pool::Purge() {
  auto dead = [](const Handle& h) { return !h; };
  std::erase_if(active, dead);
  std::erase_if(recycled, dead);
}

Engine::Object* Pool::Create() {
  EnsureInitialized();
  // Without the purge, the last recycled handle could be dead and Create would return null
  // although a new instance could be built.
  Purge();
  PooledObject* instance = nullptr;
  if (!recycled.empty()) {
    instance = recycled.back().Get();
    recycled.pop_back();
  } else {
    instance = CreateInstance();
  }
  if (!instance) return nullptr;
  instance->GetObject()->SetActive(true);
  Insert(active, instance);
  return instance->GetObject();
}

void Pool::Recycle(Engine::Object* object) {
  if (!object || object->IsDestroyed()) return;
  auto* instance = object->GetComponent<PooledObject>();
  if (!instance || instance->Owner() != this) return;
  Erase(active, instance);
  Insert(recycled, instance);
  if (object->Parent() != Parent()) object->SetParent(Parent());
  object->SetActive(false);
}

void Pool::RecycleAll(bool deactivate) {
  Purge();
  // The active set is emptied before the loop, so callbacks from SetActive that change it do not
  // disturb the iteration.
  for (auto& h : std::exchange(active, {})) {
    PooledObject* instance = h.Get();
    if (!instance) continue;
    Insert(recycled, instance);
    Engine::Object* object = instance->GetObject();
    if (object->Parent() != Parent()) object->SetParent(Parent());
    object->SetActive(!deactivate);
  }
}

void Pool::DeactivateRecycled() {
  Purge();
  for (auto* object : ObjectsOf(recycled)) object->SetActive(false);
}

void Pool::DestroyAll() {
  auto objects = ObjectsOf(active);
  for (auto* object : ObjectsOf(recycled)) objects.push_back(object);
  // Both sets are emptied before anything is destroyed, so the Forget calls that destruction
  // triggers find nothing left to erase.
  active.clear();
  recycled.clear();
  for (auto* object : objects) Engine::Object::Destroy(object);
}

std::vector<Engine::Object*> Pool::Active() const { return ObjectsOf(active); }
std::vector<Engine::Object*> Pool::Recycled() const { return ObjectsOf(recycled); }

// Only the subscriptions are dropped here; the instances themselves are not destroyed with the
// pool.
void Pool::OnDestroy() {
  for (auto& set : {active, recycled})
    for (auto& h : set)
      if (auto* instance = h.Get()) instance->OnDestroyed.UnsubscribeOwner(this);
}

}  // namespace Brindle
