// Timings of the Contacts window on the real program at 10, 1,000 and 10,000 contacts, for
// tools/bench-exe: opening it to the filled list, Modify, Delete and Save (a new contact),
// each until the window has painted what changed. Disabled: it measures and prints, and checks
// only that each step did what it should. With QM_BENCH_BASELINE the baseline exe takes turns
// with this one, round by round, in its own program folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "contacts_records.h"
#include "bench_support.h"
#include "harness.h"

namespace e2e {
namespace {

namespace cw = qm::contacts_window;

using BenchContacts = ProgramFolder;

constexpr int kSizes[] = {10, 1000, 10000};

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Sends a message, then has every window of the dialog paint what it must; the milliseconds
// of both. What was pending before (the boxes just filled, a tab switch) is painted first.
double TimedAndPainted(HWND target, HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  double t = NowMs();
  DWORD_PTR result = 0;
  SendMessageTimeoutA(target, message, wp, lp, SMTO_NORMAL, 120000, &result);
  RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return NowMs() - t;
}

double Click(HWND dialog, int button) {
  return TimedAndPainted(dialog, dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(dialog, button)));
}

int RowCount(HWND list) {
  DWORD_PTR n = 0;
  SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_NORMAL, 10000, &n);
  return int(LRESULT(n));
}

std::string RowText(HWND list, int row) {
  std::wstring buf(256, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(list, LB_GETTEXT, WPARAM(row), LPARAM(&buf[0]), SMTO_NORMAL, 10000, &got)) return "";
  buf.resize(wcsnlen(buf.c_str(), buf.size()));
  return Narrow(buf);
}

double MedianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string Stats(const std::vector<double>& v) {
  char s[80];
  std::snprintf(s, sizeof s, "%.1f / %.1f / %.1f", *std::min_element(v.begin(), v.end()), MedianOf(v),
                *std::max_element(v.begin(), v.end()));
  return s;
}

// Figures by subject ("ours", "anchor") and step, steps in the order met.
struct Figures {
  std::vector<std::string> steps;
  std::map<std::string, std::map<std::string, std::vector<double>>> runs;
  void Add(const std::string& subject, const std::string& step, double ms) {
    if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
    runs[subject][step].push_back(ms);
  }
  std::string Report() const {
    std::string out = "contacts, min / median / max ms (ours, anchor), ratio of the medians\n";
    char line[300];
    for (const std::string& step : steps) {
      const auto& ours = runs.at("ours").at(step);
      const std::vector<double>* anchor = nullptr;
      if (auto a = runs.find("anchor"); a != runs.end() && a->second.count(step)) anchor = &a->second.at(step);
      if (anchor)
        std::snprintf(line, sizeof line, "%-20s  ours %s ms  anchor %s ms  ratio %.4f\n", step.c_str(), Stats(ours).c_str(),
                      Stats(*anchor).c_str(), MedianOf(ours) / MedianOf(*anchor));
      else
        std::snprintf(line, sizeof line, "%-20s  %s ms\n", step.c_str(), Stats(ours).c_str());
      out += line;
    }
    return out;
  }
};

// One round at one size on one copy of the program in `folder`.
void Round(const std::string& folder, int count, const std::string& subject, Figures& f) {
  const std::string data = folder + "Contacts.dat", size = std::to_string(count);
  ASSERT_TRUE(WriteFileBytes(data, NumberedContacts(count)));
  App app(folder + "Quillmarks.exe");
  ASSERT_TRUE(app.Start());

  double t = NowMs();
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(app.Main(), WM_COMMAND, qm::kCmdContacts, 0, SMTO_NORMAL, 60000, &ignored);
  HWND w = app.WaitDialog("Contacts");
  ASSERT_NE(w, nullptr);
  RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  f.Add(subject, "open " + size, NowMs() - t);
  HWND list = GetDlgItem(w, cw::kList), bar = GetDlgItem(w, cw::kStatus);
  ASSERT_EQ(RowCount(list), count);
  ASSERT_EQ(StatusBarText(app, bar, 0), " " + size + " contacts...");

  ASSERT_TRUE(app.Key(VK_RIGHT, kNone, w));
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(GetDlgItem(w, cw::kModify)) != 0; }));
  auto fill = [&](const ContactRecord& r) { ASSERT_TRUE(FillContactBoxes(w, r)); };
  const int row = count / 2;
  SendMessageTimeoutW(list, LB_SETCURSEL, WPARAM(row), 0, SMTO_NORMAL, 10000, &ignored);
  const ContactRecord changed{"Changed " + size, "1", "changed@example.com", "changed.example"};
  fill(changed);
  f.Add(subject, "Modify " + size, Click(w, cw::kModify));
  ASSERT_EQ(RowText(list, row), changed.name);
  ASSERT_EQ(ReadFileBytes(data).substr(size_t(row) * 316, 316), RecordBytes(changed));

  f.Add(subject, "Delete " + size, Click(w, cw::kDelete));
  ASSERT_EQ(RowCount(list), count - 1);
  ASSERT_EQ(ReadFileBytes(data).size(), size_t(count - 1) * 316);

  const ContactRecord added{"Added " + size, "2", "added@example.com", "added.example"};
  fill(added);
  f.Add(subject, "Save " + size, Click(w, cw::kSave));
  ASSERT_EQ(RowCount(list), count);
  ASSERT_EQ(RowText(list, count - 1), added.name);
  ASSERT_EQ(ReadFileBytes(data).substr(size_t(count - 1) * 316), RecordBytes(added));
  ASSERT_TRUE(app.Exit());
}

// QM_BENCH_BASELINE: the Windows path of another Quillmarks.exe. Its rounds at 10,000 are
// at most 3: each of its Modify and Delete there took tens of seconds.
TEST_F(BenchContacts, DISABLED_OpenModifyDeleteSave) {
  const int rounds = BenchRounds();
  std::string baseline;
  if (const char* b = std::getenv("QM_BENCH_BASELINE")) {
    baseline = Dir() + "before\\";
    ASSERT_TRUE(CreateDirectoryA(baseline.c_str(), nullptr));
    ASSERT_TRUE(CopyFileA(b, (baseline + "Quillmarks.exe").c_str(), FALSE)) << b;
  }
  Figures f;
  for (int count : kSizes) {
    for (int i = 0; i < rounds; ++i) {
      Round(Dir(), count, "ours", f);
      if (HasFatalFailure()) return;
      if (baseline.empty() || (count >= 10000 && i >= 3)) continue;
      Round(baseline, count, "anchor", f);
      if (HasFatalFailure()) return;
    }
  }
  const std::string report = f.Report();
  std::printf("%s", report.c_str());
  if (const char* out = std::getenv("QM_BENCH_OUT")) WriteFileBytes(std::string(out) + "figures-contacts.txt", report);
}

}  // namespace
}  // namespace e2e
