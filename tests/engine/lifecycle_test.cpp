#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/runtime.h"

namespace {

std::vector<std::string> journal;

class Recorder : public Engine::Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  // Counted rather than journalled, so the expected sequences do not depend on how many frames a
  // test runs.
  int updates = 0;

 protected:
  void Awake() override { journal.push_back(tag_ + ".Awake"); }
  void OnEnable() override { journal.push_back(tag_ + ".OnEnable"); }
  void Start() override { journal.push_back(tag_ + ".Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { journal.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(tag_ + ".OnDestroy"); }

 private:
  std::string tag_;
};

class Lifecycle : public ::testing::Test {
 protected:
  // The journal is a global that outlives each fixture, so entries left by an earlier test have to
  // go.
  void SetUp() override { journal.clear(); }
  Engine::Runtime runtime;
};

TEST_F(Lifecycle, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
  auto* object = Engine::Object::Create("A");
  auto* r = object->AddComponent<Recorder>("r");
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  runtime.RunFrames(3);
  EXPECT_EQ(journal.back(), "r.Start");
  // Three frames give three updates, so Start shares a frame with the first Update instead of
  // using up one of its own.
  EXPECT_EQ(r->updates, 3);
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
  auto* parent = Engine::Object::Create("Parent");
  // Done before the child exists: the child is never switched off itself, only inactive through
  // its parent.
  parent->SetActive(false);
  auto* child = Engine::Object::Create("Child", parent);
  auto* r = child->AddComponent<Recorder>("r");
  runtime.RunFrames(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(r->updates, 0);
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  // No frame runs between SetActive and this check, so both deferred callbacks must come from
  // within SetActive.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(journal.back(), "r.OnDisable");
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButNotEnabledOrUpdated) {
  auto* object = Engine::Object::Create("A");
  auto* r = object->AddComponent<Recorder>("r");
  r->SetEnabled(false);
  runtime.RunFrames(2);
  EXPECT_EQ(r->updates, 0);
  // Start is absent because the component was switched off before its first frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
}

TEST_F(Lifecycle, DestroyIsVisibleAtOnceAndFreesAtEndOfFrame) {
  auto* parent = Engine::Object::Create("Parent");
  auto* child = Engine::Object::Create("Child", parent);
  child->AddComponent<Recorder>("c");
  Engine::Weak<Engine::Object> weakParent(parent), weakChild(child);
  Engine::Weak<Recorder> weakRecorder(child->GetComponent<Recorder>());
  // Drops the entries made by adding the component, leaving only what Destroy causes.
  journal.clear();
  Engine::Object::Destroy(parent);
  // Only the parent is destroyed, yet the child's component gets both callbacks, OnDisable first.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
  EXPECT_FALSE(weakParent);
  EXPECT_FALSE(weakChild);
  EXPECT_FALSE(weakRecorder);
  EXPECT_TRUE(Engine::Scenes().ActiveScene()->RootObjects().empty());
  EXPECT_EQ(child->Name(), "Child");  // memory still valid within the frame
  runtime.Step();                     // freed here; the weak handles stay null
  EXPECT_FALSE(weakChild);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Engine::Component {
    Recorder* spawned = nullptr;
    void Update() override {
      // The test for null keeps it at one Recorder, however many frames run.
      if (!spawned) spawned = GetObject()->AddComponent<Recorder>("s");
    }
  };
  auto* object = Engine::Object::Create("A");
  auto* spawner = object->AddComponent<Spawner>();
  runtime.Step();
  ASSERT_NE(spawner->spawned, nullptr);
  // The Recorder was added in the middle of this frame's updates and must wait: 0 updates after
  // the first step, 1 after the second.
  EXPECT_EQ(spawner->spawned->updates, 0);
  runtime.Step();
  EXPECT_EQ(spawner->spawned->updates, 1);
}

TEST_F(Lifecycle, HierarchyQueriesAndReparenting) {
  auto* root = Engine::Object::Create("Root");
  auto* panel = Engine::Object::Create("Panel", root);
  auto* ok = Engine::Object::Create("Ok", panel);
  auto* other = Engine::Object::Create("Other");
  ok->AddComponent<Recorder>("ok");
  EXPECT_EQ(root->Find("Panel/Ok"), ok);
  EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
  EXPECT_EQ(ok->Path(), "Root/Panel/Ok");
  EXPECT_EQ(Engine::Scenes().ActiveScene()->Find("Root/Panel/Ok"), ok);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
  // The search upwards begins at the object itself, which holds the Recorder here.
  EXPECT_EQ(ok->GetComponentInParent<Recorder>(), ok->GetComponent<Recorder>());

  other->SetActive(false);
  journal.clear();
  panel->SetParent(other);  // moving under an inactive parent disables what is below
  EXPECT_EQ(journal, (std::vector<std::string>{"ok.OnDisable"}));
  EXPECT_EQ(root->ChildCount(), 0u);
  EXPECT_EQ(other->Find("Panel/Ok"), ok);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  // Passing true includes components on inactive objects; the same search without it finds nothing
  // under an inactive parent.
  EXPECT_NE(other->GetComponentInChildren<Recorder>(true), nullptr);

  auto* a = Engine::Object::Create("a", root);
  auto* b = Engine::Object::Create("b", root);
  b->SetAsFirstSibling();
  EXPECT_EQ(root->Child(0), b);
  // Panel has left, so a and b are the only children: b moves to 0 and pushes a to 1.
  EXPECT_EQ(a->SiblingIndex(), 1);
  root->SetParent(a);  // a cycle is refused
  EXPECT_EQ(root->Parent(), nullptr);
}

// A second interface a component may have, as drawables and paint modifiers are.
class Tagged {
 public:
  virtual ~Tagged() = default;
  virtual std::string Tag() const = 0;
};
class TaggedRecorder : public Recorder, public Tagged {
 public:
  explicit TaggedRecorder(std::string tag, std::string label) : Recorder(std::move(tag)), label_(std::move(label)) {}
  std::string Tag() const override { return label_; }

 private:
  std::string label_;
};

TEST_F(Lifecycle, ComponentsFoundByTypeFollowAddingDisablingAndDestroying) {
  auto* object = Engine::Object::Create("Object");
  auto tags = [&] {
    std::string out;
    object->ForEachEnabledComponentOf<Tagged>([&](Tagged* t) { out += t->Tag(); });
    return out;
  };
  auto* a = object->AddComponent<TaggedRecorder>("a", "A");
  object->AddComponent<Recorder>("plain");
  EXPECT_EQ(tags(), "A");
  EXPECT_EQ(object->GetComponent<Tagged>(), a);
  auto* b = object->AddComponent<TaggedRecorder>("b", "B");  // added after the first look
  EXPECT_EQ(tags(), "AB");
  a->SetEnabled(false);
  EXPECT_EQ(tags(), "B");
  EXPECT_EQ(object->GetComponent<Tagged>(), a);  // a disabled component is still found by GetComponent
  Engine::Object::Destroy(a);
  EXPECT_EQ(object->GetComponent<Tagged>(), b);  // destroyed: gone at once, before its memory is freed
  runtime.RunFrames(1);
  EXPECT_EQ(object->GetComponent<TaggedRecorder>(), b);
  // A component added while they are being visited is not visited this time, and nothing breaks.
  std::string seen;
  object->ForEachEnabledComponentOf<Tagged>([&](Tagged* t) {
    seen += t->Tag();
    if (seen.size() == 1) object->AddComponent<TaggedRecorder>("c", "C");
  });
  EXPECT_EQ(seen, "B");
  EXPECT_EQ(tags(), "BC");
}

}  // namespace
