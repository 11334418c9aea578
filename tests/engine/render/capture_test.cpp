/*
 * Draws scenes of plain coloured boxes and checks single pixels after the picture has been encoded
 * and decoded again. One test captures the whole frame, the other the view of a camera on one
 * object. The window is 960x540, half the reference canvas, so canvas coordinates are halved in
 * the frame.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/sdl_media.h"
#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "engine/runtime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace Engine {
namespace {

class CaptureTest : public testing::Test {
 protected:
  void SetUp() override { Display::SetWindowSize(960, 540); }
  // The window size is shared by the whole process, so it is put back for the tests that follow.
  void TearDown() override { Display::SetWindowSize(1920, 1080); }
  Runtime runtime;
  // Decoding needs an image codec backend, which this provides while it lives.
  Sdl::Media media;
  // Initialised from runtime, so it has to be declared after it.
  Scene* scene = runtime.Scenes().ActiveScene();

  // Without a parent the box becomes a root of the scene. Anchor and pivot are the top-left
  // corner, so r gives left, top, width and height in canvas units.
  Image* Box(Object* parent, const char* name, Rect r, Color c) {
    Object* o = parent ? Object::Create(name, parent) : scene->CreateRoot(name);
    o->Transform().Place({0, 0}, r.Size(), r.Position());
    o->Transform().pivot = {0, 0};
    auto* image = o->AddComponent<Image>();
    image->color = c;
    return image;
  }
};

TEST_F(CaptureTest, FramesAreDrawnFromTheReferenceCanvasAtTheWindowSize) {
  Object* root = scene->CreateRoot("Screen");
  root->AddComponent<Canvas>();
  root->AddComponent<Image>()->color = Color::Hex(0x000000);
  Box(root, "Red", {0, 0, 960, 540}, Color::Hex(0xFF0000));   // the canvas' top-left quarter
  Image* faded = Box(root, "Faded", {960, 540, 960, 540}, Color::Hex(0xFFFFFF));
  faded->GetObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* hidden = Box(root, "Hidden", {0, 540, 960, 540}, Color::Hex(0x00FF00));
  hidden->GetObject()->SetActive(false);

  auto png = Display::CaptureFrame();
  ASSERT_TRUE(png);
  auto frame = ImageCodec::DecodeBytes(*png);
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->width, 960);
  ASSERT_EQ(frame->height, 540);
  EXPECT_EQ(frame->At(100, 100), PackPixel(255, 0, 0, 255));
  EXPECT_EQ(frame->At(600, 100), PackPixel(0, 0, 0, 255));
  // Frame point 700, 400 is canvas point 1400, 800, inside the faded box: white at half alpha over
  // black gives about 128.
  EXPECT_NEAR(static_cast<int>(frame->At(700, 400) & 0xFF), 128, 1);
  EXPECT_EQ(frame->At(100, 400), PackPixel(0, 0, 0, 255));  // inactive objects are not drawn
  // The same frame rendered directly matches the captured one.
  EXPECT_EQ(Display::RenderFrame().pixels, frame->pixels);
}

TEST_F(CaptureTest, ACameraViewIsCapturedAtAnySize) {
  Image* card = Box(nullptr, "Card", {0, 0, 1920, 1080}, Color::Hex(0x2457D6));
  Box(card->GetObject(), "Stripe", {0, 0, 1920, 540}, Color::Hex(0xFFFFFF));
  Box(nullptr, "Elsewhere", {0, 0, 1920, 1080}, Color::Hex(0x00FF00));  // drawn on screen, not in the view
  auto* camera = scene->CreateRoot("Camera")->AddComponent<Camera>();
  camera->target = card->GetObject();
  // The 1920 wide card shrinks to 400 by 225, with the stripe down to about 112. So y 30 is white,
  // 180 blue and 280 background. The checks leave a margin because JPEG is lossy.
  auto jpeg = Display::CaptureView(*camera, 400, 300, ImageFormat::Jpeg);
  ASSERT_TRUE(jpeg);
  auto view = ImageCodec::DecodeBytes(*jpeg);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->width, 400);
  EXPECT_EQ(view->height, 300);
  EXPECT_GT(view->At(200, 30) & 0xFF, 240u);               // the white stripe at the top
  EXPECT_GT((view->At(200, 180) >> 16) & 0xFF, 180u);      // blue below it, no green
  EXPECT_LT((view->At(200, 180) >> 8) & 0xFF, 120u);
  // Below the card: the camera's background.
  Color below = view->ColorAt(200, 280);
  EXPECT_NEAR(below.r, camera->background.r, 0.03);
  EXPECT_NEAR(below.b, camera->background.b, 0.03);
  std::string error;
  // A width of zero is refused with a message instead of giving an empty picture.
  EXPECT_FALSE(Display::CaptureView(*camera, 0, 10, ImageFormat::Png, 90, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace Engine
