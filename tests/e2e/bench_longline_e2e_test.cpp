// Timings of the real program with a note of one 30,000-character line, for tools/bench-exe:
// the note shown from the table of contents (the command, then the page's first paint) and
// Replace All in it, beside Replace All of the same hits spread over short lines. Disabled: it
// measures and prints, and checks only that each step did what it should. With a baseline exe
// (QM_BENCH_BASELINE) the two take turns, round by round, so that both meet the same load.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "bench_support.h"
#include "harness.h"

namespace e2e {
namespace {

using BenchLongLine = ProgramFolder;

// Words with a "cat" in each group of 23 characters; lineLength 0 keeps it one line, else a
// CR LF ends each line of about that many characters. Both hold the same hits.
std::string CatText(size_t size, size_t lineLength) {
  static const char kGroup[] = "the cat sat on its mat ";
  std::string text, line;
  while (text.size() + line.size() < size) {
    line += kGroup;
    if (lineLength && line.size() >= lineLength) {
      text += line + "\r\n";
      line.clear();
    }
  }
  text += line;
  text.resize(size);
  return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// Milliseconds per step and subject ("ours", "anchor"), in the order the steps were met.
struct Timings {
  std::vector<std::string> steps;
  std::map<std::string, std::map<std::string, std::vector<double>>> ms;
  void Add(const std::string& subject, const std::string& step, double value) {
    if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
    ms[subject][step].push_back(value);
  }
  static void Spread(std::vector<double> v, double* low, double* median, double* high) {
    std::sort(v.begin(), v.end());
    *low = v.front(), *high = v.back();
    *median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }
  // "name  ours min/median/max ms  anchor min/median/max ms  ratio" (the ratio of the medians);
  // without an anchor "name  min/median/max ms".
  std::string Report() const {
    std::string out;
    char line[240];
    for (const std::string& step : steps) {
      double lo, med, hi;
      Spread(ms.at("ours").at(step), &lo, &med, &hi);
      auto anchor = ms.find("anchor");
      if (anchor == ms.end()) {
        std::snprintf(line, sizeof line, "%-44s %.1f/%.1f/%.1f ms\n", step.c_str(), lo, med, hi);
      } else {
        double alo, amed, ahi;
        Spread(anchor->second.at(step), &alo, &amed, &ahi);
        std::snprintf(line, sizeof line, "%-44s ours %.1f/%.1f/%.1f ms  anchor %.1f/%.1f/%.1f ms  %.3f\n",
                      step.c_str(), lo, med, hi, alo, amed, ahi, med / amed);
      }
      out += line;
    }
    return out;
  }
};

// The milliseconds an action takes.
template <typename Action>
double Took(Action action) {
  double t = NowMs();
  action();
  return NowMs() - t;
}

// A command, returning once the program has handled it.
void Run(HWND main, int command) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(main, WM_COMMAND, command, 0, SMTO_NORMAL, 60000, &result);
}

// Replace All of "cat" by "dog" through the program's dialog, from the press to the report.
double TimedReplaceAll(App& app, int hits) {
  app.Command(qm::kCmdReplace);
  HWND dialog = app.WaitDialog("Find and Replace :");
  if (!dialog || !SetEditText(dialog, qm::replace_dialog::kSearch, "cat") ||
      !SetEditText(dialog, qm::replace_dialog::kReplacement, "dog"))
    return -1;
  MessageBoxInfo box;
  bool reported = false;
  double ms = Took([&] {
    reported = PressButton(dialog, qm::replace_dialog::kReplaceAll) && app.WaitMessageBox(&box, "Results :", 60000);
  });
  if (!reported) return -1;
  bool counted = box.text == std::to_string(hits) + " changes made.";
  if (!app.Answer(box) || !CloseDialog(dialog, qm::replace_dialog::kClose) || !counted) return -1;
  return ms;
}

// One round on one copy of the program: the long line shown, Replace All in it and in the same
// hits on short lines, each result checked.
void Round(const std::string& exe, const std::string& pad, const std::string& subject, Timings& f) {
  const std::string longLine = CatText(30000, 0), shortLines = CatText(30000, 66);
  auto hits = [](const std::string& text) { return int(std::count(text.begin(), text.end(), 'c')); };
  App app(exe);
  ASSERT_TRUE(app.Start(pad));
  ASSERT_TRUE(Becomes(kNotes, [&] { return app.ListCount(); }));
  ASSERT_TRUE(Becomes(std::string("Work.qmz extracted"), [&] { return app.StatusText(0); }, 10000));
  const HWND main = app.Main(), page = app.Control(qm::kPageId);

  SendMessageA(app.Control(qm::kListId), LB_SETCURSEL, 0, 0);
  double command = Took([&] { Run(main, qm::kCmdViewNote); });
  double paint = Took([&] { RedrawWindow(page, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); });
  ASSERT_TRUE(app.Visible(qm::kPageId));
  ASSERT_EQ(longLine, app.PageText());
  f.Add(subject, "show the long line (command + first paint)", command + paint);
  f.Add(subject, "  of which the first paint", paint);

  double replace = TimedReplaceAll(app, hits(longLine));
  ASSERT_GT(replace, 0);
  ASSERT_EQ(Replaced(longLine, "cat", "dog"), app.PageText());
  f.Add(subject, "Replace All in the long line", replace);

  Run(main, qm::kCmdToc);
  SendMessageA(app.Control(qm::kListId), LB_SETCURSEL, 1, 0);
  Run(main, qm::kCmdViewNote);
  ASSERT_EQ(shortLines, app.PageText());
  replace = TimedReplaceAll(app, hits(shortLines));
  ASSERT_GT(replace, 0);
  ASSERT_EQ(Replaced(shortLines, "cat", "dog"), app.PageText());
  f.Add(subject, "Replace All, the same hits on short lines", replace);
  app.Kill();  // nothing of it is to be kept
}

TEST_F(BenchLongLine, DISABLED_ShowAndReplaceAll) {
  const int rounds = BenchRounds();
  PadImage notes;
  notes.SetText(1, CatText(30000, 0));
  notes.SetText(2, CatText(30000, 66));
  const std::string padfile = MakePadfile("Work.qmz", notes);
  std::string baseline;
  if (const char* b = std::getenv("QM_BENCH_BASELINE")) {
    baseline = Dir() + "Baseline.exe";
    ASSERT_TRUE(CopyFileA(b, baseline.c_str(), FALSE)) << b;
  }
  // Each run on a padfile of its own in a fresh folder: the killed program leaves its working
  // files beside it.
  auto freshPad = [&](const std::string& name) {
    const std::string folder = Dir() + name + "\\";
    EXPECT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    EXPECT_TRUE(WriteFileBytes(folder + "Work.qmz", padfile));
    return folder + "Work.qmz";
  };
  Timings f;
  for (int i = 0; i < rounds; ++i) {
    Round(ExePath(), freshPad("ours" + std::to_string(i)), "ours", f);
    if (HasFatalFailure()) return;
    if (baseline.empty()) continue;
    Round(baseline, freshPad("anchor" + std::to_string(i)), "anchor", f);
    if (HasFatalFailure()) return;
  }
  const std::string report = f.Report();
  std::printf("%s", report.c_str());
  if (const char* out = std::getenv("QM_BENCH_OUT")) WriteFileBytes(std::string(out) + "figures-longline.txt", report);
}

}  // namespace
}  // namespace e2e
