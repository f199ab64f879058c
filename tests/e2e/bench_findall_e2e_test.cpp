// How long a keystroke in the Find in All Notes box takes to refresh the list of a full pad
// (50 notes of 32 KB): for a word with 500 hits and for a single letter (hits far beyond the
// rows shown). The keystroke is the character sent to the box, which searches as it changes;
// the time runs until the list has painted its new rows. With QM_BENCH_OUT the figures are
// written there as figures-findall.txt.
#include <algorithm>
#include <cstdio>

#include "appearance_helpers.h"

namespace e2e {
namespace {

using namespace qm::find_all_window;

// Ten hits of "invoice" in each note, between plain lines.
PadImage InvoicePad() {
  PadImage pad;
  const std::string line = "a line of plain words, numbers and dates 2027 to fill the note up";
  for (int n = 1; n <= 50; ++n) {
    std::string t;
    for (int i = 0; t.size() + line.size() + 40 <= 32700; ++i) {
      t += line;
      if (i % 40 == 7 && i / 40 < 10) t += " the invoice";
      t += "\r\n";
    }
    pad.SetText(n, t);
  }
  return pad;
}

double Ms(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return double(to.QuadPart - from.QuadPart) * 1000.0 / double(f.QuadPart);
}

std::string MinMedianMax(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  char text[96];
  std::snprintf(text, sizeof text, "%.1f / %.1f / %.1f ms", v.front(), v[v.size() / 2], v.back());
  return text;
}

using BenchFindAll = ProgramFolder;

TEST_F(BenchFindAll, DISABLED_Keystroke) {
  const char* roundsText = std::getenv("QM_BENCH_ROUNDS");
  const int rounds = std::max(5, std::atoi(roundsText ? roundsText : "15"));
  const PadImage pad = InvoicePad();
  App app(ExePath());
  ASSERT_TRUE(app.Start(PutPad("Work.qmz", pad)));
  ASSERT_TRUE(Becomes(std::string("Work.qmz extracted"), [&] { return app.StatusText(0); }, 10000));
  ASSERT_TRUE(app.Key('F', kCtrl | kShift));
  HWND dialog = app.WaitDialog("Find in All Notes");
  ASSERT_TRUE(dialog) << app.DescribeWindows();
  HWND box = GetDlgItem(dialog, kSearch), list = GetDlgItem(dialog, kList);

  struct Case {
    const char* name;
    std::string before;  // in the box before the key
    const char* count;   // the count after it
  } cases[] = {
      {"word with 500 hits", "invoic", "500 hits in 50 notes"},
      {"single letter", "", nullptr},
  };
  std::string report;
  for (const Case& c : cases) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
      ASSERT_TRUE(SetEditText(dialog, kSearch, c.before));
      SendMessageA(box, EM_SETSEL, WPARAM(c.before.size()), LPARAM(c.before.size()));
      UpdateWindow(list);
      Settle(app);
      LARGE_INTEGER start, end;
      QueryPerformanceCounter(&start);
      SendMessageA(box, WM_CHAR, 'e', 1);
      UpdateWindow(list);
      QueryPerformanceCounter(&end);
      times.push_back(Ms(start, end));
      ASSERT_EQ(c.before + "e", ControlText(box));
      if (c.count) {
        ASSERT_EQ(c.count, ControlText(GetDlgItem(dialog, kCount)));
      }
      ASSERT_EQ(c.count ? 500 : 1001, SendMessageA(list, LB_GETCOUNT, 0, 0));
    }
    report += std::string(c.name) + "  " + MinMedianMax(times) + "\n";
  }
  std::printf("%s", report.c_str());
  if (const char* out = std::getenv("QM_BENCH_OUT")) WriteFileBytes(std::string(out) + "figures-findall.txt", report);
  ASSERT_TRUE(app.Exit());
}

}  // namespace
}  // namespace e2e
