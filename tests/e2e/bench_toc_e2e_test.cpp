// Moves through the table of contents of a full pad, one arrow key at a time, down to the
// last row and back, for tools/bench-exe. Each move is timed from the key to the list painted
// again (the key is sent, then the window is made to paint all that the move left invalid), and counted
// as scrolling when the list's top row changed. With QM_BENCH_BASELINE the baseline exe takes
// its turn after each round of this build's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench_support.h"
#include "harness.h"

namespace e2e {
namespace {

using BenchToc = ProgramFolder;

struct Moves {
  std::vector<double> scrolling, onScreen, scrollingKeyOnly;
};

void Round(const std::string& exe, const std::string& pad, const PadImage& notes, Moves& m) {
  App app(exe);
  ASSERT_TRUE(app.Start(pad));
  ASSERT_TRUE(Becomes(kNotes, [&] { return app.ListCount(); }));
  const HWND list = app.Control(qm::kListId);
  SendMessageA(list, WM_KEYDOWN, VK_HOME, 0);
  ASSERT_EQ(0, app.ListSelection());
  for (int step = 0; step < 2 * (kNotes - 1); ++step) {
    const bool down = step < kNotes - 1;
    const LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    DWORD_PTR result = 0;
    double t = NowMs();
    SendMessageTimeoutA(list, WM_KEYDOWN, down ? VK_DOWN : VK_UP, 0, SMTO_NORMAL, 10000, &result);
    double keyed = NowMs();
    RedrawWindow(app.Main(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    double painted = NowMs();
    const int row = down ? step + 1 : 2 * (kNotes - 1) - step - 1;
    ASSERT_EQ(row, app.ListSelection());
    if (SendMessageA(list, LB_GETTOPINDEX, 0, 0) != top) {
      m.scrolling.push_back(painted - t);
      m.scrollingKeyOnly.push_back(keyed - t);
    } else {
      m.onScreen.push_back(painted - t);
    }
  }
  // The hidden page holds the note of the row the moves ended on.
  EXPECT_EQ(notes.Text(1), app.PageText());
  ASSERT_TRUE(app.Exit());
}

std::string Line(const std::string& name, const std::vector<double>& v) {
  const long over = std::count_if(v.begin(), v.end(), [](double ms) { return ms > 10; });
  char line[200];
  std::snprintf(line, sizeof line, "%-40s %s ms  (%ld of %zu over 10 ms)\n", name.c_str(),
                MinMedianMax(v).c_str(), over, v.size());
  return line;
}

TEST_F(BenchToc, DISABLED_ScrollingMove) {
  const int rounds = BenchRounds();
  const PadImage notes = FullPad();
  const std::string pad = PutPad("Work.qmz", notes);
  std::string baseline, baselinePad;
  ASSERT_NO_FATAL_FAILURE(PutBaseline(Dir(), pad, &baseline, &baselinePad));
  Moves ours, before;
  for (int i = 0; i < rounds; ++i) {
    Round(ExePath(), pad, notes, ours);
    if (HasFatalFailure()) return;
    if (baseline.empty()) continue;
    Round(baseline, baselinePad, notes, before);
    if (HasFatalFailure()) return;
  }
  std::string report = "table moves, min / median / max\n";
  report += Line("scrolling move, ours", ours.scrolling);
  report += Line("scrolling move, ours, key handled", ours.scrollingKeyOnly);
  report += Line("move on screen, ours", ours.onScreen);
  if (!baseline.empty()) {
    report += Line("scrolling move, before", before.scrolling);
    report += Line("scrolling move, before, key handled", before.scrollingKeyOnly);
    report += Line("move on screen, before", before.onScreen);
  }
  std::printf("%s", report.c_str());
  if (const char* out = std::getenv("QM_BENCH_OUT")) WriteFileBytes(std::string(out) + "figures-toc.txt", report);
}

}  // namespace
}  // namespace e2e
