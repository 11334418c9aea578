#include "engine/platform/web/persistent_sync_queue.h"

#include <gtest/gtest.h>

namespace {

// The page's side, played by hand: a flush asked for runs when the test ends the frame, and a copy
// runs until the test finishes it.
struct Page {
  int flushesAsked = 0;
  int copiesStarted = 0;
  bool flushDue = false;
  Engine::Web::PersistentSyncQueue queue{{[this] {
                                             ++flushesAsked;
                                             flushDue = true;
                                           },
                                           [this] { ++copiesStarted; }}};
  void EndFrame() {
    if (flushDue) {
      flushDue = false;
      queue.Flush();
    }
  }
};

TEST(PersistentSyncQueue, ChangesOfOneFrameMakeOneCopyStartedWhenTheFrameEnds) {
  Page page;
  for (int i = 0; i < 5; ++i) page.queue.Changed();  // data.json.new, meta.json.new, two renames, ...
  EXPECT_EQ(page.flushesAsked, 1);
  EXPECT_EQ(page.copiesStarted, 0);
  page.EndFrame();
  EXPECT_EQ(page.copiesStarted, 1);
  EXPECT_TRUE(page.queue.Unsaved());
  page.queue.Finished(true);
  EXPECT_FALSE(page.queue.Unsaved());
  page.EndFrame();
  page.queue.Flush();  // the page hidden with nothing new: no copy
  EXPECT_EQ(page.copiesStarted, 1);
}

TEST(PersistentSyncQueue, ChangesDuringACopyQueueExactlyOneMoreAfterIt) {
  Page page;
  page.queue.Changed();
  page.EndFrame();
  for (int frame = 0; frame < 3; ++frame) {  // three frames of changes while the copy runs
    page.queue.Changed();
    page.EndFrame();
    page.queue.Flush();  // the page hidden meanwhile
  }
  EXPECT_EQ(page.copiesStarted, 1);  // never two at once
  page.queue.Finished(true);
  EXPECT_EQ(page.copiesStarted, 2);  // the queued one, holding all three frames
  page.queue.Finished(true);
  page.EndFrame();
  EXPECT_EQ(page.copiesStarted, 2);
  EXPECT_FALSE(page.queue.Unsaved());
}

TEST(PersistentSyncQueue, AFailedCopyIsTriedAgainWithTheNextChangeOrFlush) {
  Page page;
  page.queue.Changed();
  page.EndFrame();
  page.queue.Finished(false);
  page.EndFrame();
  EXPECT_EQ(page.copiesStarted, 1);  // not retried in a loop
  EXPECT_TRUE(page.queue.Unsaved());
  page.queue.Changed();
  page.EndFrame();
  EXPECT_EQ(page.copiesStarted, 2);
  page.queue.Finished(false);
  page.queue.Flush();  // the page hidden: the failed changes are tried again
  EXPECT_EQ(page.copiesStarted, 3);
  page.queue.Finished(true);
  EXPECT_FALSE(page.queue.Unsaved());
}

TEST(PersistentSyncQueue, AFailedCopyWithChangesMadeMeanwhileIsFollowedAtOnce) {
  Page page;
  page.queue.Changed();
  page.EndFrame();
  page.queue.Changed();
  page.EndFrame();
  page.queue.Finished(false);
  EXPECT_EQ(page.copiesStarted, 2);
  EXPECT_TRUE(page.queue.Running());
}

TEST(PersistentSyncQueue, ACopyThatEndsAtOnceLeavesTheQueueConsistent) {
  Engine::Web::PersistentSyncQueue* queue = nullptr;
  int copies = 0;
  Engine::Web::PersistentSyncQueue instant{{[&] { queue->Flush(); }, [&] {
                                              ++copies;
                                              queue->Finished(copies > 1);  // the first fails at once
                                            }}};
  queue = &instant;
  instant.Changed();
  EXPECT_EQ(copies, 1);
  EXPECT_FALSE(instant.Running());
  EXPECT_TRUE(instant.Unsaved());
  instant.Changed();
  EXPECT_EQ(copies, 2);
  EXPECT_FALSE(instant.Unsaved());
}

TEST(PersistentSyncQueue, DisabledItCopiesNothing) {
  Page page;
  page.queue.Disable();
  page.queue.Changed();
  page.EndFrame();
  page.queue.Flush();
  EXPECT_EQ(page.flushesAsked, 0);
  EXPECT_EQ(page.copiesStarted, 0);
  EXPECT_FALSE(page.queue.Unsaved());
  page.queue.Finished(true);  // a stray answer changes nothing
  EXPECT_FALSE(page.queue.Running());
}

}  // namespace
