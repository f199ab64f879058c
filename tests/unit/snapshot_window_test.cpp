// The snapshot window: the pointer is captured only while the crosshair is dragged, and given
// back however the drag ends.
#include "tools/snapshot_window.h"

#include <gtest/gtest.h>

#include "base/ids.h"
#include "fake_platform.h"

namespace qm {
namespace {

using namespace snapshot_window;

class SnapshotWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenSnapshot();
    ASSERT_EQ(fake.window.modeless.size(), 1u);
    d = fake.window.modeless[0].get();
    h = fake.window.modelessHandlers[0];
  }
  // The crosshair's look and the pointer's state, together.
  void ExpectIdle() {
    EXPECT_FALSE(d->captured);
    EXPECT_FALSE(d->crosshair);
    EXPECT_EQ(d->bitmaps[kCrosshair], "TGET1");
  }

  test::FakePlatform fake;
  test::FakeDialog* d = nullptr;
  DialogHandler* h = nullptr;
};

TEST_F(SnapshotWindow, APressOnTheCrosshairCapturesThePointerAndTheReleaseSavesWhatIsUnderIt) {
  EXPECT_TRUE(d->topmost);
  ExpectIdle();

  d->Click(*h, kCrosshair);
  EXPECT_TRUE(d->captured);
  EXPECT_TRUE(d->crosshair);
  EXPECT_EQ(d->bitmaps[kCrosshair], "TGET2");
  ASSERT_EQ(d->pointerPlaces.size(), 1u);
  EXPECT_EQ(d->pointerPlaces[0].id, kCrosshair);
  EXPECT_EQ(d->pointerPlaces[0].dx, 15);
  EXPECT_EQ(d->pointerPlaces[0].dy, 18);

  fake.screen.cursor[0] = 20, fake.screen.cursor[1] = 10;
  fake.screen.base = {0, 0, 40, 30};
  h->OnLeftButtonUp(*d);
  ExpectIdle();
  EXPECT_EQ(d->texts[kLabel], "Bitmap saved as :\r\n2024-03-05_14h07m09.bmp");
  std::string bmp = test::ReadHostFile(fake.HostPath("2024-03-05_14h07m09.bmp"));
  EXPECT_EQ(bmp.substr(0, 2), "BM");

  d->Click(*h, kCrosshair);  // a second drag starts as the first did
  EXPECT_TRUE(d->captured);
  EXPECT_EQ(d->pointerPlaces.size(), 2u);
}

TEST_F(SnapshotWindow, AnotherProgramTakingTheActivationEndsTheDragWithoutASnapshot) {
  d->Click(*h, kCrosshair);
  h->OnActivate(*d, false, true);  // one of our own windows: the drag goes on
  EXPECT_TRUE(d->captured);
  EXPECT_TRUE(d->crosshair);

  h->OnActivate(*d, false, false);
  ExpectIdle();
  EXPECT_EQ(d->texts[kLabel], "Click and hold left mouse button on crosshair.");
  EXPECT_EQ(fake.files.FileSize(fake.Path("2024-03-05_14h07m09.bmp")), -1);

  d->Click(*h, kCrosshair);  // and the crosshair can be taken again
  EXPECT_TRUE(d->captured);
}

TEST_F(SnapshotWindow, AReleaseWithoutADragTakesNothing) {
  fake.screen.base = {0, 0, 40, 30};
  const std::string idle = d->texts[kLabel];
  h->OnLeftButtonUp(*d);  // a click on the window's own surface
  EXPECT_EQ(d->texts[kLabel], idle);
  EXPECT_EQ(fake.files.FileSize(fake.Path("2024-03-05_14h07m09.bmp")), -1);

  d->Click(*h, kCrosshair);
  h->OnActivate(*d, false, false);  // the drag ended by another program
  h->OnLeftButtonUp(*d);
  EXPECT_EQ(fake.files.FileSize(fake.Path("2024-03-05_14h07m09.bmp")), -1);
  ExpectIdle();
}

TEST_F(SnapshotWindow, OpeningItAgainFlashesTheOneThatIsOpen) {
  OpenSnapshot();
  EXPECT_EQ(fake.window.modeless.size(), 1u);
  ASSERT_EQ(d->flashes.size(), 1u);
  EXPECT_EQ(d->flashes[0], std::make_pair(6, 500));
}

}  // namespace
}  // namespace qm
