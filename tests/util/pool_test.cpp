/*
 * Tests a pool that hands out engine objects, takes them back and reuses them, tracking which are
 * active and which are recycled. The fixture provides a runtime, a root and a container object,
 * and a factory that counts what it builds, so the count tells a reused instance from a new one.
 * Each case makes its Pool component through MakePool with its own settings, then creates,
 * recycles or destroys instances and checks both sets. Cases that destroy objects call Step before
 * they use the pool again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/prefabs.h"
#include "engine/runtime.h"
#include "util/pool.h"

using namespace Brindle;

namespace {

struct Bullet : Engine::Component {
  int speed = 3;
};

struct UtilPool : ::testing::Test {
  // Declared first because members are initialised in order: the objects below are created while
  // the runtime exists.
  Engine::Runtime runtime;
  Engine::Object* root = Engine::Object::Create("Root");
  Engine::Object* container = Engine::Object::Create("Container", root);
  // Number of factory calls so far, and also the number in the next name: the first object is
  // "Bullet0".
  int built = 0;

  // The factory captures the fixture, so it must not be called after the test has ended.
  Pool::Factory BulletFactory() {
    return [this](Engine::Object* parent) {
      auto* object = Engine::Object::Create("Bullet" + std::to_string(built++), parent);
      object->AddComponent<PooledObject>();
      object->AddComponent<Bullet>();
      return object;
    };
  }
  // The pool does its prefilling and adopting while it is added, so the tests can check the
  // results at once without a Step.
  Pool* MakePool(Pool::Settings settings) {
    return Engine::Object::Create("Pool", root)->AddComponent<Pool>(std::move(settings));
  }
  static bool Has(const std::vector<Engine::Object*>& set, Engine::Object* o) {
    return std::find(set.begin(), set.end(), o) != set.end();
  }
};

TEST_F(UtilPool, PrefillsHiddenInstancesAndReusesThem) {
  Pool* pool = MakePool({.templateFactory = BulletFactory(), .parent = container, .initialPoolSize = 3});
  EXPECT_EQ(built, 3);
  ASSERT_EQ(pool->Recycled().size(), 3u);
  for (auto* o : pool->Recycled()) {
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(o->Parent(), container);
    EXPECT_EQ(o->GetComponent<PooledObject>()->Owner(), pool);
  }

  Engine::Object* shot = pool->Create();
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(shot->ActiveSelf());
  EXPECT_TRUE(Has(pool->Active(), shot));
  EXPECT_FALSE(Has(pool->Recycled(), shot));
  // The typed form returns the component on the instance instead of the object itself.
  Bullet* bullet = pool->Create<Bullet>();
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(built, 3);  // both came from the recycled instances

  pool->Recycle(shot);
  EXPECT_FALSE(shot->ActiveSelf());
  EXPECT_TRUE(Has(pool->Recycled(), shot));
  EXPECT_EQ(pool->Active().size(), 1u);
  // Two instances are waiting here, the unused one and shot. The first two calls reuse them and
  // the third builds "Bullet3", taking built from 3 to 4.
  pool->Create(), pool->Create(), pool->Create();
  EXPECT_EQ(built, 4);  // the recycled ones ran out
}

TEST_F(UtilPool, RecycleIgnoresObjectsOfOtherPoolsAndBringsInstancesHome) {
  Pool* pool = MakePool({.templateFactory = BulletFactory(), .parent = container});
  Pool* other = MakePool({.templateFactory = BulletFactory()});
  Engine::Object* foreign = other->Create();
  Engine::Object* stranger = Engine::Object::Create("Stranger", root);
  // An instance of another pool, an object without PooledObject and null are all ignored without
  // an error.
  pool->Recycle(foreign);
  pool->Recycle(stranger);
  pool->Recycle(nullptr);
  EXPECT_TRUE(foreign->ActiveSelf());
  EXPECT_TRUE(Has(other->Active(), foreign));
  EXPECT_TRUE(pool->Recycled().empty());

  Engine::Object* mine = pool->Create();
  mine->SetParent(root);  // wandered off while in use
  pool->Recycle(mine);
  EXPECT_EQ(mine->Parent(), container);
  EXPECT_FALSE(mine->ActiveSelf());
}

TEST_F(UtilPool, AdoptsChildrenAndHidesTheAuthoredTemplate) {
  auto* original = Engine::Object::Create("Original", container)->AddComponent<PooledObject>();
  for (const char* name : {"Placed1", "Placed2"}) Engine::Object::Create(name, container)->AddComponent<PooledObject>();
  // Has no PooledObject, so adoption must pass over it; otherwise it would show up in the list of
  // active names below.
  Engine::Object::Create("Decoration", container);
  Pool* pool = MakePool({.templateFactory = BulletFactory(),
                         .templateObject = original,
                         .parent = container,
                         .initialPoolSize = 3,
                         .includeChildrenInPool = true});
  // The template is moved out of the container to the pool's own object and deactivated, so it is
  // not taken for one of the placed instances.
  EXPECT_EQ(original->GetObject()->Parent(), pool->GetObject());
  EXPECT_FALSE(original->GetObject()->ActiveSelf());
  std::vector<std::string> active;
  for (auto* o : pool->Active()) active.push_back(o->Name());
  EXPECT_EQ(active, (std::vector<std::string>{"Placed1", "Placed2"}));
  EXPECT_EQ(built, 1);  // 3 minus the 2 adopted
  EXPECT_EQ(pool->Recycled().size(), 1u);
}

TEST_F(UtilPool, RecycleAllDeactivateRecycledAndDestroyAll) {
  Pool* pool = MakePool({.templateFactory = BulletFactory(), .parent = container});
  Engine::Object* a = pool->Create();
  Engine::Object* b = pool->Create();
  // With false the instances move to the recycled set but stay active in the scene until
  // DeactivateRecycled is called.
  pool->RecycleAll(false);
  EXPECT_TRUE(pool->Active().empty());
  EXPECT_EQ(pool->Recycled().size(), 2u);
  EXPECT_TRUE(a->ActiveSelf() && b->ActiveSelf());
  pool->DeactivateRecycled();
  EXPECT_FALSE(a->ActiveSelf() || b->ActiveSelf());

  // Takes one of the two back into use, so DestroyAll has to deal with both an active and a
  // recycled instance.
  pool->Create();
  pool->DestroyAll();
  // Read before the next Step; a and b are not touched after it.
  EXPECT_TRUE(a->IsDestroyed() && b->IsDestroyed());
  EXPECT_TRUE(pool->Active().empty() && pool->Recycled().empty());
  runtime.Step();
  EXPECT_NE(pool->Create(), nullptr);
}

TEST_F(UtilPool, DestroyedInstancesLeaveThePool) {
  Pool* pool = MakePool({.templateFactory = BulletFactory(), .parent = container, .initialPoolSize = 1});
  Engine::Object* inUse = pool->Create();
  Engine::Object* spare = pool->Create();
  pool->Recycle(spare);
  // Destroyed directly instead of through the pool, one in use and one recycled. Both sets must
  // forget them at once, before any Step.
  Engine::Object::Destroy(inUse);
  Engine::Object::Destroy(spare);
  EXPECT_TRUE(pool->Active().empty());
  EXPECT_TRUE(pool->Recycled().empty());
  runtime.Step();
  EXPECT_NE(pool->Create(), inUse);

  // Instances may outlive their pool; they then belong to none.
  Engine::Object* survivor = pool->Create();
  Engine::Object* outside = Engine::Object::Create("Outside");
  survivor->SetParent(outside);
  Engine::Object::Destroy(pool->GetObject());
  runtime.Step();
  // An owner left in place would point to a pool that no longer exists when the survivor is
  // destroyed.
  EXPECT_EQ(survivor->GetComponent<PooledObject>()->Owner(), nullptr);
  Engine::Object::Destroy(survivor);
  runtime.Step();
}

TEST_F(UtilPool, PrefabTemplatesAndInstancesWithoutAPooledObject) {
  Engine::Prefabs::Instance().Register("Spark", [](Engine::Object* parent) {
    return Engine::Object::Create("Spark", parent);  // carries no PooledObject of its own
  });
  Pool* pool = MakePool({.templatePrefab = "Spark", .parent = container});
  Engine::Object* spark = pool->Create();
  ASSERT_NE(spark, nullptr);
  // The pool adds the missing component itself, since it needs one on each instance to record the
  // owner.
  ASSERT_NE(spark->GetComponent<PooledObject>(), nullptr);
  EXPECT_EQ(spark->GetComponent<PooledObject>()->Owner(), pool);
  // The registry is shared by the whole process, so it is emptied to keep "Spark" out of other
  // tests.
  Engine::Prefabs::Instance().Clear();

  // With no factory, prefab or template object there is nothing to build from, and the exception
  // comes out of adding the component.
  EXPECT_THROW(MakePool({}), std::invalid_argument);
}

}  // namespace
