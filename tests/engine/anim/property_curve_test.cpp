/*
 * Builds curves from small JSON texts and checks both the bare value from Evaluate and what Apply
 * writes to an object's transform or CanvasGroup. Times are passed in by hand, so no frame is run.
 * The last test also flips the static reduced-motion setting and has to put it back, since it does
 * not belong to the test's own runtime.
 */
#include "engine/anim/property_curve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/ui/canvas_group.h"

namespace Engine {
namespace {

// A parse failure is recorded with its message, and an empty curve is returned so that the caller
// can go on without reading an empty optional.
PropertyCurve Parse(const char* text) {
  std::string error;
  auto curve = PropertyCurve::FromJson(nlohmann::json::parse(text), &error);
  EXPECT_TRUE(curve) << error;
  return curve ? *curve : PropertyCurve{};
}

TEST(PropertyCurve, EachKeyEasesTowardsTheNext) {
  struct Case {
    const char* easing;
    float atQuarter;  // the value a quarter of the way from 0 to 100
  };
  // The cubic cases work out as 100 * 0.25^3 = 1.5625 for easeIn, 100 * (1 - 0.75^3) = 57.8125 for
  // easeOut and 100 * 4 * 0.25^3 = 6.25 for easeInOut. A step holds 0 until the next key.
  for (const Case& c : {Case{"linear", 25}, Case{"easeIn", 1.5625f}, Case{"easeOut", 57.8125f}, Case{"easeInOut", 6.25f},
                        Case{"step", 0}}) {
    std::string text = std::string(R"({"property": "rotation", "keys": [[0, 0, ")") + c.easing + R"("], [1, 100]]})";
    PropertyCurve curve = Parse(text.c_str());
    EXPECT_NEAR(curve.Evaluate(0.25).x, c.atQuarter, 0.01) << c.easing;
    EXPECT_FLOAT_EQ(curve.Evaluate(1).x, 100) << c.easing;
  }
  // "back" overshoots before it settles: a stamp landing.
  PropertyCurve stamp = Parse(R"({"property": "scale", "keys": [[0, 1.15, 1.15, "back"], [0.12, 1, 1]]})");
  EXPECT_FLOAT_EQ(stamp.Evaluate(0.12).x, 1);
  std::string error;
  EXPECT_FALSE(PropertyCurve::FromJson(nlohmann::json::parse(R"({"property": "rotation", "keys": [[0, 0, "wobbly"]]})"), &error));
  EXPECT_EQ(error, "unknown easing \"wobbly\"");
}

TEST(PropertyCurve, RotationScaleAndAnchorMoveTheTransform) {
  Runtime runtime;
  Object* pencil = Object::Create("Pencil");
  Parse(R"({"property": "rotation", "keys": [[0, 0], [1, -30]]})").Apply(*pencil, 0.5);
  EXPECT_FLOAT_EQ(pencil->Transform().localRotation, -15);
  Parse(R"({"property": "anchor", "keys": [[0, 0, 0.5], [2, 1, 0.5]]})").Apply(*pencil, 1);
  EXPECT_EQ(pencil->Transform().anchorMin, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(pencil->Transform().pivot, (Vec2{0.5f, 0.5f}));
}

TEST(PropertyCurve, WithReducedMotionSlidesAndScalesBecomeShortFades) {
  Runtime runtime;
  Object* sheet = Object::Create("Sheet");
  PropertyCurve slide = Parse(R"({"property": "offset", "keys": [[0, 0, 40], [0.35, 0, 0]]})");
  PropertyCurve grow = Parse(R"({"property": "scale", "keys": [[0, 0.96, 0.96], [0.2, 1, 1]]})");
  PropertyCurve fade = Parse(R"({"property": "opacity", "keys": [[0, 0], [0.6, 1]]})");
  Motion::SetReduced(true);
  // At time 0 the keys themselves say offset 40 and scale 0.96; reduced motion applies the last
  // key instead.
  slide.Apply(*sheet, 0);
  grow.Apply(*sheet, 0);
  EXPECT_EQ(sheet->Transform().anchoredPosition, (Vec2{0, 0}));  // at rest from the start
  EXPECT_EQ(sheet->Transform().localScale, (Vec2{1, 1}));
  fade.Apply(*sheet, 0.075);
  EXPECT_NEAR(sheet->GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-4);  // half way after half of 150 ms
  fade.Apply(*sheet, 0.15);
  EXPECT_FLOAT_EQ(sheet->GetComponent<CanvasGroup>()->alpha, 1);
  Motion::SetReduced(false);
  // The curve was parsed before either switch, so the setting must be read at Apply and not at
  // parsing.
  slide.Apply(*sheet, 0);
  EXPECT_EQ(sheet->Transform().anchoredPosition, (Vec2{0, 40}));
}

}  // namespace
}  // namespace Engine
