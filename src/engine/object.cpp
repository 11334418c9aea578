#include "engine/object.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene.h"

namespace Engine {

// ---- Component ----

Component::~Component() { detail::RoutineRunner::Instance().StopAllOf(this); }

bool Component::IsActiveAndEnabled() const {
  return IsAlive() && enabled_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshActivation();
}

// Repeating the call without a change of state calls nothing. Awake runs once, when the object is
// first active, even if the component itself is disabled.
void Component::RefreshActivation() {
  if (!IsAlive() || !object_) return;
  bool objectActive = object_->ActiveInHierarchy();
  if (objectActive && !awoken_) {
    awoken_ = true;
    Awake();
  }
  // Evaluated after Awake, which may itself have disabled or destroyed the component.
  bool should = IsActiveAndEnabled();
  if (should && !live_) {
    // Set before the callback, so a nested refresh from OnEnable does not call it a second time.
    live_ = true;
    OnEnable();
  } else if (!should && live_) {
    live_ = false;
    OnDisable();
  }
  // Routines end when the object becomes inactive, but keep running when only the component is
  // disabled.
  if (!object_->ActiveInHierarchy()) StopAllRoutines();
}

void Component::RunUpdate() {
  if (!live_ || !IsActiveAndEnabled()) return;
  // Start is put off until the first update in which the component is active, and runs once.
  if (!started_) {
    started_ = true;
    Start();
    // Start may have disabled or destroyed the component, in which case Update must not follow.
    if (!live_ || !IsActiveAndEnabled()) return;
  }
  Update();
}

void Component::RunLateUpdate() {
  // Requiring started_ keeps LateUpdate from running before Start on a component enabled after
  // this frame's updates.
  if (started_ && live_ && IsActiveAndEnabled()) LateUpdate();
}

// Callbacks come in pairs: OnDisable runs only after an OnEnable, and OnDestroy only if Awake ran.
void Component::DestroyNow() {
  if (!IsAlive()) return;
  if (live_) {
    live_ = false;
    OnDisable();
  }
  StopAllRoutines();
  if (awoken_) OnDestroy();
  StopAllRoutines();  // OnDestroy may have started one
  // Comes last, so the component still counts as alive within OnDisable and OnDestroy.
  MarkDead();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsAlive() || !object_ || !object_->ActiveInHierarchy()) {
    Log::Warning("A routine cannot start on a component whose object is inactive or destroyed", this);
    return {};
  }
  return RoutineHandle(detail::RoutineRunner::Instance().Start(this, std::move(routine)));
}

void Component::StopAllRoutines() { detail::RoutineRunner::Instance().StopAllOf(this); }

// ---- Object ----

Object::Object(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}
Object::~Object() = default;

Object* Object::Create(std::string name, Object* parent) {
  // A dead parent counts as none, so the object becomes a root of the active scene.
  if (parent && !parent->IsAlive()) parent = nullptr;
  if (!parent) return Scenes().ActiveScene()->CreateRoot(std::move(name));
  auto object = std::unique_ptr<Object>(new Object(std::move(name), parent->scene_));
  Object* raw = object.get();
  raw->parent_ = parent;
  parent->children_.push_back(std::move(object));
  return raw;
}

void Object::Destroy(Object* object) {
  if (object && object->IsAlive()) object->DestroyNow();
}

void Object::Destroy(Component* component) {
  if (component) component->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (object->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects", object);
    return;
  }
  Scene& persistent = Scenes().Persistent();
  if (object->scene_ == &persistent) return;
  // Ownership passes straight from the old list to the persistent scene, so the object is not
  // deleted on the way.
  persistent.Adopt(object->DetachFromOwner());
}

bool Object::ActiveInHierarchy() const {
  // One inactive or dead ancestor is enough to make the whole subtree below it inactive.
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || !o->IsAlive()) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active || !IsAlive()) return;
  activeSelf_ = active;
  PropagateActivation();
}

// Visits a parent before its children. Children() returns a copy, so the visitor may add or
// destroy objects during the walk.
void Object::ForEachInSubtree(const std::function<void(Object&)>& visit) {
  visit(*this);
  for (auto* child : Children()) child->ForEachInSubtree(visit);
}

void Object::PropagateActivation() {
  ForEachInSubtree([](Object& o) {
    for (auto* c : o.Components()) c->RefreshActivation();
  });
}

Component* Object::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  typed_.clear();
  raw->RefreshActivation();
  return raw;
}

std::vector<Component*> Object::Components() const {
  std::vector<Component*> out;
  for (auto& c : components_)
    if (c->IsAlive()) out.push_back(c.get());
  return out;
}

std::vector<Object*> Object::Children() const {
  std::vector<Object*> out;
  for (auto& c : children_)
    if (c->IsAlive()) out.push_back(c.get());
  return out;
}

// The index counts live children only, so it can differ from the position in children_.
Object* Object::Child(size_t index) const {
  auto children = Children();
  return index < children.size() ? children[index] : nullptr;
}

void Object::DestroyNow() {
  // Children go first, so a parent's OnDestroy sees its children already gone.
  for (auto* child : Children()) child->DestroyNow();
  for (auto* c : Components()) c->DestroyNow();
  MarkDead();
}

// Hands the ownership to the caller; dropping the result would delete the object with its subtree.
// scene_ keeps its old value, so the caller has to see to it.
std::unique_ptr<Object> Object::DetachFromOwner() {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
  std::unique_ptr<Object> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

void Object::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  // Goes through children_ rather than Children(), so dead children waiting for collection follow
  // as well.
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

void Object::SetParent(Object* newParent) {
  if (!IsAlive() || newParent == parent_) return;
  if (newParent && !newParent->IsAlive()) return;
  // Walking up from the new parent and meeting this object means a cycle, in which the subtree
  // would own itself. It also covers an object given as its own parent.
  for (Object* o = newParent; o; o = o->parent_)
    if (o == this) {
      Log::Error("An object cannot become a child of its own descendant", this);
      return;
    }
  Scene* scene = newParent ? newParent->scene_ : scene_;
  auto self = DetachFromOwner();
  if (newParent) {
    parent_ = newParent;
    SetSceneRecursive(scene);
    newParent->children_.push_back(std::move(self));
  } else {
    scene->Adopt(std::move(self));
  }
  // The new ancestors may be active where the old ones were not, or the reverse, so the components
  // are checked again.
  PropagateActivation();
}

int Object::SiblingIndex() const {
  auto siblings = parent_ ? parent_->Children() : scene_->RootObjects();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  // A dead object is missing from the filtered list and gives -1.
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void Object::SetSiblingIndex(int index) {
  if (!IsAlive()) return;
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
  std::unique_ptr<Object> self = std::move(*it);
  siblings.erase(it);
  // Translate the index among live siblings into a position in the full list.
  size_t position = 0;
  int live = 0;
  // With siblings A, a dead one and B, index 1 passes A, then skips the dead one and stops at
  // position 2, just before B. A negative index acts like 0, and one past the end appends.
  while (position < siblings.size() && (live < index || !siblings[position]->IsAlive())) {
    if (siblings[position]->IsAlive()) ++live;
    ++position;
  }
  siblings.insert(siblings.begin() + static_cast<long>(position), std::move(self));
}

// SetSiblingIndex stops at the end of the list, so a very large index means the last place.
void Object::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(children_.size() + 1000000)); }

// Follows the path one name at a time, taking the first live child that matches, active or not. An
// empty path gives this object, and a missing step gives null.
Object* Object::Find(std::string_view path) const {
  const Object* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Object* next = nullptr;
    for (auto* child : current->Children())
      if (child->name_ == name) {
        next = child;
        break;
      }
    current = next;
  }
  return const_cast<Object*>(current);
}

// Starts with the root's own name, while Find expects names below the object: "root/a/b" here is
// "a/b" for Find on the root.
std::string Object::Path() const {
  std::string path = name_;
  for (const Object* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
  return path;
}

void Object::CollectGarbage() {
  if (std::erase_if(components_, [](auto& c) { return !c->IsAlive(); }) > 0) typed_.clear();
  std::erase_if(children_, [](auto& c) { return !c->IsAlive(); });
  for (auto& child : children_) child->CollectGarbage();
}

}  // namespace Engine
