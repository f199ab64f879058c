// Timings of the real program with a full pad (50 notes of 32 KB), for tools/bench-exe. The
// test is disabled: it measures and prints, and checks only that each step did what it should.
// With a baseline exe the two take turns, round by round, so that both meet the same load.
// Each action is sent (not posted) to the program, so the call returns when it has handled it.
// With QM_BENCH_OUT (a Windows folder ending in "\") the padfile, its raw record file and the
// figures are left there for the script's Info-ZIP comparison.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "bench_support.h"
#include "harness.h"

namespace e2e {

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int BenchRounds() {
  const char* text = std::getenv("QM_BENCH_ROUNDS");
  return std::max(3, std::atoi(text ? text : "9"));
}

void PutBaseline(const std::string& dir, const std::string& pad, std::string* exe, std::string* exePad) {
  exe->clear(), exePad->clear();
  const char* b = std::getenv("QM_BENCH_BASELINE");
  if (!b) return;
  const std::string folder = dir + "before\\";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  *exe = folder + "Quillmarks.exe";
  ASSERT_TRUE(CopyFileA(b, exe->c_str(), FALSE)) << b;
  *exePad = folder + "Work.qmz";
  ASSERT_TRUE(WriteFileBytes(*exePad, ReadFileBytes(pad)));
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string MinMedianMax(const std::vector<double>& v, int decimals) {
  if (v.empty()) return "-";
  char text[80];
  std::snprintf(text, sizeof text, "%.*f / %.*f / %.*f", decimals, *std::min_element(v.begin(), v.end()), decimals,
                Median(v), decimals, *std::max_element(v.begin(), v.end()));
  return text;
}

// Note n: a title line, then numbered lines of words up to a full 32 KB note.
PadImage FullPad() {
  static const char* words[] = {"meeting", "budget", "garden", "invoice", "train", "chapter",
                                "recipe", "client", "report", "weekly", "backup", "library"};
  PadImage pad;
  for (int n = 1; n <= kNotes; ++n) {
    char title[40];
    std::snprintf(title, sizeof title, "Note %02d about the %s", n, words[n % 12]);
    std::string text = title;
    for (int line = 1; text.size() < 32766; ++line) {
      text += "\r\n" + std::to_string(line) + ":";
      for (int w = 0; w < 9; ++w) text += std::string(" ") + words[(n * 7 + line * 3 + w) % 12];
    }
    text.resize(32766);
    if (text.back() == '\r') text.back() = '.';
    pad.SetText(n, text);
  }
  return pad;
}

namespace {

using Bench = ProgramFolder;

// Figures by subject ("after", and "before" with a baseline) and by step, in the order met.
struct Figures {
  std::vector<std::string> steps;
  std::map<std::string, std::map<std::string, std::vector<double>>> runs;
  std::string subject = "after";
  void Add(const std::string& what, double ms) {
    if (std::find(steps.begin(), steps.end(), what) == steps.end()) steps.push_back(what);
    runs[subject][what].push_back(ms);
  }
  std::string Report() const {
    std::string out;
    char line[200];
    bool both = runs.count("before") > 0;
    std::snprintf(line, sizeof line, "%-30s %12s%s  (medians)\n", "", "after", both ? "       before" : "");
    out += line;
    for (const std::string& step : steps) {
      bool ratio = step.find("ratio") != std::string::npos;
      const char* unit = ratio ? " x " : " ms";
      std::snprintf(line, sizeof line, "%-30s %9.*f%s", step.c_str(), ratio ? 2 : 1,
                    Median(runs.at("after").at(step)), unit);
      out += line;
      if (both) {
        std::snprintf(line, sizeof line, " %9.*f%s", ratio ? 2 : 1, Median(runs.at("before").at(step)), unit);
        out += line;
      }
      out += "\n";
    }
    return out;
  }
  // "name  ours  anchor  ratio", each the least, median and most of the rounds: the ratio
  // taken round by round, the two having run one right after the other.
  std::string Against(const std::string& name, const std::string& step, const std::string& anchor,
                      const std::string& anchorName) const {
    const std::vector<double>& a = runs.at(subject).at(step);
    auto b = runs.at(subject).find(anchor);
    if (b == runs.at(subject).end() || b->second.size() != a.size()) return "";
    std::vector<double> ratio;
    for (size_t i = 0; i < a.size(); ++i) ratio.push_back(a[i] / b->second[i]);
    char line[300];
    std::snprintf(line, sizeof line, "%-26s ours %s ms, %s %s ms, ratio %s (min / median / max)\n",
                  name.c_str(), MinMedianMax(a).c_str(), anchorName.c_str(), MinMedianMax(b->second).c_str(),
                  MinMedianMax(ratio, 2).c_str());
    return line;
  }
};

// The wall time of `unzip -p` of the bench's padfile, run by tools/bench-exe on request
// (a file "unzip-request" in QM_BENCH_OUT, answered by "unzip-answer" in microseconds); -1
// without the script.
double UnzipMs() {
  const char* out = std::getenv("QM_BENCH_OUT");
  if (!out) return -1;
  const std::string request = std::string(out) + "unzip-request", answer = std::string(out) + "unzip-answer";
  DeleteFileA(answer.c_str());
  if (!WriteFileBytes(request, "")) return -1;
  std::string micros;
  if (!WaitFor([&] { return FileExists(answer) && !(micros = ReadFileBytes(answer)).empty(); }, 10000, 1))
    return -1;
  return std::atof(micros.c_str()) / 1000;
}

// Sends a message and gives the milliseconds until the program had handled it.
double Timed(HWND w, UINT message, WPARAM wp, LPARAM lp) {
  double t = NowMs();
  DWORD_PTR result = 0;
  SendMessageTimeoutA(w, message, wp, lp, SMTO_NORMAL, 60000, &result);
  return NowMs() - t;
}

// From CreateProcess to the first visible top-level window of the process, waiting for input.
double StartToWindow(const std::wstring& commandLine, PROCESS_INFORMATION* pi) {
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  std::wstring line = commandLine;
  double t = NowMs();
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, pi))
    return -1;
  WaitForInputIdle(pi->hProcess, 30000);
  bool shown = WaitFor([&] { return !ProcessWindows(pi->dwProcessId).empty(); }, 30000, 1);
  double ms = NowMs() - t;
  return shown ? ms : -1;
}

void EndProcess(PROCESS_INFORMATION& pi) {
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// One round of every step on one copy of the program; the padfile it saves must hold `notes`.
void Round(const std::string& exe, const std::string& pad, const PadImage& notes, Figures& f) {
  char system[MAX_PATH];
  GetSystemDirectoryA(system, MAX_PATH);
  const std::wstring notepad = Widen(std::string(system) + "\\notepad.exe");
  PROCESS_INFORMATION pi = {};
  double ours = StartToWindow(L"\"" + Widen(exe) + L"\"", &pi);
  EndProcess(pi);
  double theirs = StartToWindow(L"\"" + notepad + L"\"", &pi);
  EndProcess(pi);
  ASSERT_GT(ours, 0);
  ASSERT_GT(theirs, 0);
  f.Add("start-up", ours);
  f.Add("start-up, notepad", theirs);
  f.Add("start-up ratio to notepad", ours / theirs);

  App app(exe);
  ASSERT_TRUE(app.Start(pad));
  const HWND main = app.Main(), list = app.Control(qm::kListId), search = app.Control(qm::kSearchId);
  ASSERT_TRUE(Becomes(kNotes, [&] { return app.ListCount(); }));
  ASSERT_TRUE(Becomes("Work.qmz extracted", [&] { return app.StatusText(0); }));

  // From the drop in the no-pad state to the filled table of contents.
  Timed(main, WM_COMMAND, qm::kCmdClose, 0);
  ASSERT_TRUE(Becomes(0, [&] { return app.ListCount(); }));
  double t = NowMs();
  ASSERT_TRUE(app.DropFiles({pad}));
  ASSERT_TRUE(WaitFor([&] { return app.ListCount() == kNotes && app.ListRow(kNotes - 1).find("Note 50") != std::string::npos; }, 30000, 1));
  f.Add("open to filled TOC", NowMs() - t);
  const double unzip = UnzipMs();
  if (unzip > 0) f.Add("unzip -p", unzip);

  for (int i = 0; i < 4; ++i) {
    int before = app.ListSelection();
    f.Add("TOC selection move", Timed(list, WM_KEYDOWN, i % 2 ? VK_UP : VK_DOWN, 0));
    ASSERT_NE(before, app.ListSelection());
  }
  f.Add("view note", Timed(main, WM_COMMAND, qm::kCmdViewNote, 0));
  ASSERT_TRUE(app.Visible(qm::kPageId));
  ASSERT_EQ(notes.Text(app.ListSelection() + 1), app.PageText());
  // A keystroke in a nearly full note (a character, then a Backspace; a typed character
  // reaching the limit is reported), and the program's part of the journal's write after
  // each: the page folded into the pad, compared, handed to the workers. An older exe ignores
  // the timer.
  const HWND page = app.Control(qm::kPageId);
  const std::string text = notes.Text(app.ListSelection() + 1);
  ASSERT_TRUE(SetControlText(page, text.substr(0, text.size() - 100)));
  SendMessageA(page, EM_SETSEL, WPARAM(-1), LPARAM(-1));
  for (int i = 0; i < 4; ++i) {
    f.Add("keystroke in a full note", Timed(page, WM_CHAR, 'x', 0));
    f.Add("journal write, one note", Timed(main, WM_TIMER, qm::kTimerJournalIdle, 0));
    f.Add("keystroke in a full note", Timed(page, WM_CHAR, VK_BACK, 0));
    Timed(main, WM_TIMER, qm::kTimerJournalIdle, 0);
  }
  // The note as it was, its caret line too.
  ASSERT_TRUE(SetControlText(page, text));
  SendMessageA(page, EM_SETSEL, 0, 0);
  ASSERT_EQ(text, app.PageText());
  f.Add("back to TOC", Timed(main, WM_COMMAND, qm::kCmdToc, 0));
  ASSERT_TRUE(app.Visible(qm::kListId));
  f.Add("Compact", Timed(main, WM_COMMAND, qm::kCmdCompact, 0));

  Timed(main, WM_COMMAND, qm::kCmdSearchToc, 0);
  ASSERT_TRUE(app.Visible(qm::kSearchId));
  SendMessageA(search, WM_SETTEXT, 0, LPARAM("Note 2"));
  SendMessageA(search, EM_SETSEL, 6, 6);
  for (int i = 0; i < 4; ++i) {
    // "Note 2" + "7" matches note 27; the Backspace matches note 20 again.
    f.Add("search key that matches", Timed(search, WM_CHAR, i % 2 ? VK_BACK : '7', 0));
    ASSERT_EQ(i % 2 ? 19 : 26, app.ListSelection());
  }
  Timed(main, WM_COMMAND, qm::kCmdSearchToc, 0);

  f.Add("Save", Timed(main, WM_COMMAND, qm::kCmdSave, 0));
  PadImage saved;
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  EXPECT_EQ("", PadDifference(notes, saved));
  ASSERT_TRUE(app.Exit());
}

// QM_BENCH_BASELINE: the Windows path of another Quillmarks.exe, timed in turn with this one.
TEST_F(Bench, DISABLED_FullPad) {
  const int rounds = BenchRounds();
  const PadImage notes = FullPad();
  const std::string pad = PutPad("Work.qmz", notes);
  std::string baseline, baselinePad;
  ASSERT_NO_FATAL_FAILURE(PutBaseline(Dir(), pad, &baseline, &baselinePad));
  if (const char* out = std::getenv("QM_BENCH_OUT")) WriteFileBytes(std::string(out) + "Open.qmz", ReadFileBytes(pad));
  Figures f;
  for (int i = 0; i < rounds; ++i) {
    f.subject = "after";
    Round(ExePath(), pad, notes, f);
    if (HasFatalFailure()) return;
    if (baseline.empty()) continue;
    f.subject = "before";
    Round(baseline, baselinePad, notes, f);
    if (HasFatalFailure()) return;
  }

  std::string report = f.Report();
  for (const char* subject : {"after", "before"}) {
    if (!f.runs.count(subject)) continue;
    f.subject = subject;
    report += std::string("goals, ") + subject + ":\n";
    report += f.Against("start-up", "start-up", "start-up, notepad", "notepad");
    report += f.Against("open to filled TOC", "open to filled TOC", "unzip -p", "unzip -p");
  }
  std::printf("%s", report.c_str());
  if (const char* out = std::getenv("QM_BENCH_OUT")) {
    WriteFileBytes(std::string(out) + "Work.qmz", ReadFileBytes(pad));
    WriteFileBytes(std::string(out) + "Work.qmn", notes.Bytes());
    WriteFileBytes(std::string(out) + "figures.txt", report);
  }
}

}  // namespace
}  // namespace e2e
