// Scene objects and their components, with their lifecycle, and weak handles that outlive them.
//
// An Object has a name, an active flag, a parent, children, a RectTransform and components. A scene
// (or the parent) owns it. Component lifecycle, in order: Awake (when it is added to an object that
// is active in the hierarchy, or when that object first becomes so), OnEnable (each time it becomes
// active and enabled), Start (before its first Update), Update and LateUpdate (each frame while
// active and enabled), OnDisable, OnDestroy. Destroy() takes effect at once for every query and
// every Weak<T>, and frees the memory at the end of the frame, so a raw pointer stays valid until then.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/rect_transform.h"
#include "engine/routine.h"

namespace Engine {

class Object;
class Component;
class Scene;

namespace detail {
inline bool garbagePending = false;  // something was destroyed since the last end-of-frame sweep
}  // namespace detail

// The part of an object or component that weak handles observe.
class Lifetime {
 public:
  struct Token {
    bool alive = true;
  };
  Lifetime() : token_(std::make_shared<Token>()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() { token_->alive = false; }
  bool IsAlive() const { return token_->alive; }
  const std::shared_ptr<Token>& LifeToken() const { return token_; }

 protected:
  void MarkDead() {
    token_->alive = false;
    detail::garbagePending = true;
  }

 private:
  std::shared_ptr<Token> token_;
};

// A handle to an object or component that reads as null once it is destroyed.
template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* target) : ptr_(target) {
    if (target) token_ = target->LifeToken();
  }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Weak(const Weak<U>& other) : Weak(static_cast<T*>(other.Get())) {}

  T* Get() const {
    auto token = token_.lock();
    return token && token->alive ? ptr_ : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Weak(); }
  // True when both point at the same target, alive or not.
  bool Is(const T* target) const { return ptr_ == target && target; }
  friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<Lifetime::Token> token_;
};

// Behaviour attached to an object. Override the lifecycle steps you need.
class Component : public Lifetime {
 public:
  Component() = default;
  ~Component() override;

  Object* GetObject() const { return object_; }      // the object it is attached to
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);                      // OnEnable/OnDisable as the state changes
  bool IsActiveAndEnabled() const;                    // enabled, and its object active in the hierarchy
  bool IsDestroyed() const { return !IsAlive(); }

  template <typename T>
  T* GetComponent() const;                            // a component of type T on the same object

  RoutineHandle StartRoutine(Routine routine);       // runs routine on this component (see routine.h)
  void StopAllRoutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class Runtime;
  void RefreshActivation();  // brings enable state in line with IsActiveAndEnabled
  void RunUpdate();
  void RunLateUpdate();
  void DestroyNow();
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable was called and OnDisable not since
};

class Object final : public Lifetime {
 public:
  // A new object under parent, or a root of the active scene when parent is null.
  static Object* Create(std::string name, Object* parent = nullptr);
  // Destroys the object with its children and components (see the note at the top of this file).
  static void Destroy(Object* object);
  static void Destroy(Component* component);
  // Moves a root object into the scene that is never unloaded.
  static void DontDestroyOnLoad(Object* object);

  ~Object() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroyed() const { return !IsAlive(); }

  Object* Parent() const { return parent_; }
  // Moves the object under newParent (null: a root of its scene), keeping its place at the end.
  void SetParent(Object* newParent);
  std::vector<Object*> Children() const;            // in sibling order, destroyed ones left out
  size_t ChildCount() const { return Children().size(); }
  Object* Child(size_t index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // The descendant at a "/"-separated path of names, e.g. "Panel/Buttons/Ok"; null if none.
  Object* Find(std::string_view path) const;
  std::string Path() const;                         // "Root/Child/Grandchild"
  Scene* GetScene() const { return scene_; }
  RectTransform& Transform() { return transform_; }
  const RectTransform& Transform() const { return transform_; }

  template <typename T, typename... A>
  T* AddComponent(A&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;  // this object first, then depth first
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;  // this object first, then its ancestors
  std::vector<Component*> Components() const;  // destroyed ones left out

  // Visits each live child in sibling order without copying the list (a child added meanwhile is
  // visited too). For the per-frame walks; Children() gives a list that later changes leave alone.
  template <typename F>
  void ForEachChild(F&& visit) const;
  // Visits each live, enabled component that is a T (a component type or an interface such as a
  // drawable), in the order they were added. The type test runs once per object and type until the
  // object's components change, so the per-frame walks of drawing and updating stay cheap.
  template <typename T, typename F>
  void ForEachEnabledComponentOf(F&& visit) const;

 private:
  friend class Scene;
  friend class Component;
  friend class Runtime;
  Object(std::string name, Scene* scene);
  Component* Attach(std::unique_ptr<Component> component);
  void PropagateActivation();
  void ForEachInSubtree(const std::function<void(Object&)>& visit);
  void DestroyNow();
  void SetSceneRecursive(Scene* scene);
  std::unique_ptr<Object> DetachFromOwner();
  void CollectGarbage();  // frees destroyed children and components

  // The components that are a given type, as found by ForEachEnabledComponentOf.
  struct TypedComponents {
    const std::type_info* type;
    std::shared_ptr<const std::vector<std::pair<Component*, const void*>>> entries;  // the component, and it as that type
  };
  template <typename T>
  std::shared_ptr<const std::vector<std::pair<Component*, const void*>>> ComponentsOfType() const;

  std::string name_;
  bool activeSelf_ = true;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  RectTransform transform_;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<TypedComponents> typed_;  // emptied whenever components_ changes
};

// ---- templates ----

template <typename T, typename... A>
T* Object::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
  auto component = std::make_unique<T>(std::forward<A>(args)...);
  T* raw = component.get();
  Attach(std::move(component));
  return raw;
}

template <typename T>
T* Object::GetComponent() const {
  for (const auto& [component, typed] : *ComponentsOfType<T>())
    if (component->IsAlive()) return static_cast<T*>(const_cast<void*>(typed));
  return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (const auto& [component, typed] : *ComponentsOfType<T>())
    if (component->IsAlive()) out.push_back(static_cast<T*>(const_cast<void*>(typed)));
  return out;
}

template <typename F>
void Object::ForEachChild(F&& visit) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (Object* child = children_[i].get(); child->IsAlive()) visit(child);
}

template <typename T>
std::shared_ptr<const std::vector<std::pair<Component*, const void*>>> Object::ComponentsOfType() const {
  // One type_info per type in this program: comparing addresses is enough (a second copy from a
  // shared library would only make a second list).
  for (const auto& list : typed_)
    if (list.type == &typeid(T)) return list.entries;
  auto entries = std::make_shared<std::vector<std::pair<Component*, const void*>>>();
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) entries->emplace_back(c.get(), static_cast<const void*>(t));
  typed_.push_back({&typeid(T), entries});
  return entries;
}

template <typename T, typename F>
void Object::ForEachEnabledComponentOf(F&& visit) const {
  // Held while visiting: a component added meanwhile makes a new list and leaves this one intact.
  auto entries = ComponentsOfType<T>();
  for (const auto& [component, typed] : *entries)
    if (component->IsAlive() && component->Enabled()) visit(static_cast<T*>(const_cast<void*>(typed)));
}

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  T* found = nullptr;
  // Below an active object, only its own flag tells whether a child is active too.
  auto search = [&](auto& self, const Object& o) -> void {
    if (found || (!includeInactive && !o.activeSelf_)) return;
    if ((found = o.GetComponent<T>())) return;
    o.ForEachChild([&](const Object* child) { self(self, *child); });
  };
  search(search, *this);
  return found;
}

template <typename T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !ActiveInHierarchy()) return out;
  auto collect = [&](auto& self, const Object& o) -> void {
    if (!includeInactive && !o.activeSelf_) return;
    for (const auto& [component, typed] : *o.ComponentsOfType<T>())
      if (component->IsAlive()) out.push_back(static_cast<T*>(const_cast<void*>(typed)));
    o.ForEachChild([&](const Object* child) { self(self, *child); });
  };
  collect(collect, *this);
  return out;
}

template <typename T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}

}  // namespace Engine
