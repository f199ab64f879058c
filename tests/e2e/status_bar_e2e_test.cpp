// The status bar in a note's colour keeps the borders the system draws for it: the same lines
// in the same places as the uncoloured bar, only on another background.
#include "appearance_helpers.h"
#include "harness.h"
#include "base/ids.h"

namespace e2e {
namespace {

using StatusBar = ProgramFolder;

constexpr COLORREF kUrgentStatus = Rgb(255, 99, 71), kCompletedStatus = Rgb(173, 255, 47);

// Which pixels of the bar differ from its background: the system's lines, texts and icons.
std::vector<bool> Drawn(const Capture& bar, COLORREF back) {
  std::vector<bool> out;
  const RECT& a = bar.Area();
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) out.push_back(bar.AtScreen(x, y) != back);
  return out;
}

// "x,y" of the first few pixels drawn in one bar and not in the other.
std::string Differences(const std::vector<bool>& a, const std::vector<bool>& b, int width) {
  std::string out;
  int shown = 0;
  for (size_t i = 0; i < a.size() && i < b.size() && shown < 12; ++i)
    if (a[i] != b[i]) out += " " + std::to_string(int(i) % width) + "," + std::to_string(int(i) / width), ++shown;
  return out;
}

TEST_F(StatusBar, AColouredBarKeepsTheSystemsBorders) {
  PadImage pad;
  pad.SetText(1, "plain");
  pad.SetText(2, "urgent");
  pad.SetState(2, 1);
  pad.SetText(3, "done");
  pad.SetState(3, 2);
  App app(ExePath());
  ASSERT_TRUE(app.Start(PutPad("Work.qmz", pad)));
  const RECT area = ClientOnScreen(app.Control(qm::kStatusId));
  const int width = area.right - area.left, height = area.bottom - area.top;
  ASSERT_GT(width * height, 0);
  auto mostly = [&](COLORREF color) {
    return Becomes(true, [&] { return Capture::Screen(area).Count(area, color) > width * height / 2; });
  };

  // The opening's progress runs in the first part until this text replaces it.
  ASSERT_TRUE(Becomes(std::string("Work.qmz extracted"), [&] { return app.StatusText(0); }));
  ASSERT_TRUE(app.SelectRowWithKeys(0));
  Settle(app);
  const Capture plain = Capture::Screen(area);
  // The system's face is what most of its bar shows.
  const COLORREF face = plain.AtScreen(area.left + width / 2, area.top + height / 2);
  ASSERT_GT(plain.Count(area, face), width * height / 2);
  const std::vector<bool> system = Drawn(plain, face);
  int lines = 0;
  for (bool d : system) lines += d;
  ASSERT_GT(lines, 0) << "the uncoloured bar shows lines or texts";

  for (auto [row, color] : {std::pair{1, kUrgentStatus}, std::pair{2, kCompletedStatus}}) {
    SCOPED_TRACE("row " + std::to_string(row) + " in " + ColorText(color));
    ASSERT_TRUE(app.SelectRowWithKeys(row));
    ASSERT_TRUE(mostly(color));
    const Capture coloured = Capture::Screen(area);
    const std::vector<bool> ours = Drawn(coloured, color);
    EXPECT_EQ(system, ours) << "drawn in one bar only at" << Differences(system, ours, width);
  }
  ASSERT_TRUE(app.SelectRowWithKeys(0));
  EXPECT_TRUE(mostly(face)) << "an unmarked note gives the system's bar back";
  ASSERT_TRUE(app.Exit());
}

}  // namespace
}  // namespace e2e
