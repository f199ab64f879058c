// The working journal on the real program: typing into a full pad, the program killed at
// random moments, and what the next start gives back after Yes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "harness.h"

namespace e2e {
namespace {

constexpr int kCmdToc = 10025;

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// 50 notes of 28,000 characters: room left in each for what the sweep types.
PadImage FullPad() {
  PadImage pad;
  for (int n = 1; n <= kNotes; ++n) {
    std::string text = "Note " + std::to_string(n);
    for (int line = 1; text.size() < 28000; ++line) text += "\r\n" + std::to_string(line) + ": the quick brown fox";
    text.resize(28000);
    if (text.back() == '\r') text.back() = '.';
    pad.SetText(n, text);
  }
  return pad;
}

class JournalKills : public ProgramFolder {
 protected:
  // Starts the program on the pad; when a journal lies beside it the offer must come, and
  // Yes takes it.
  void StartAndRecover(App& app, const std::string& pad) {
    const bool journal = Has("Work.qmj");
    ASSERT_TRUE(app.Start("\"" + pad + "\""));
    if (journal) {
      MessageBoxInfo box;
      ASSERT_TRUE(app.WaitMessageBox(&box, "Quillmarks")) << app.DescribeWindows();
      ASSERT_EQ(box.text, "Unsaved changes from " + Path("Work.qmj") +
                              " were found.\r\nRecover them?\r\n(No keeps them aside as Work.qmj.old)");
      ASSERT_TRUE(app.Answer(box, IDYES));
    }
    ASSERT_TRUE(Becomes(kNotes, [&] { return app.ListCount(); }));
  }

  // Note n on the page, read back.
  std::string OpenNote(App& app, int n) {
    app.Command(kCmdToc);
    EXPECT_TRUE(WaitFor([&] { return app.Visible(App::kList); }));
    EXPECT_TRUE(app.SelectRowWithKeys(n - 1));
    EXPECT_TRUE(app.OpenSelectedNote());
    return app.PageText();
  }
};

// Bursts of typing with pauses between them, into a random note of a full pad, and a kill at a
// random moment (a fixed seed). Every character typed at least 2 s before the kill must come
// back (the journal is written 1.5 s after the last keystroke and every 1.5 s while typing goes
// on); the rest may, in the order typed. Times are taken once the page shows a burst, so the
// program's own lag counts against it.
TEST_F(JournalKills, WhatWasTypedBeforeTheJournalsTimesIsBackAfterEachKill) {
  // 40 kills take about 6 minutes here, too long for every run of the suite; QM_E2E_KILLS
  // asks for more (tools/run-e2e passes the environment through).
  const char* asked = std::getenv("QM_E2E_KILLS");
  const int kills = std::max(10, std::atoi(asked ? asked : "12"));
  constexpr double kMargin = 700;
  const PadImage original = FullPad();
  const std::string pad = PutPad("Work.qmz", original);
  const std::string padfileBytes = Get("Work.qmz");
  std::vector<std::string> notes(kNotes + 1);
  for (int n = 1; n <= kNotes; ++n) notes[n] = original.Text(n);
  std::mt19937 random(20270103);
  auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
  const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789 ";

  int last = 0;  // the note typed into before the last kill
  std::string lastTyped;
  size_t lastSure = 0;
  int idleKills = 0, burstKills = 0, burstSure = 0;  // the last: rounds the burst timer's rule covered more
  for (int round = 0; round <= kills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    App app(ExePath());
    ASSERT_NO_FATAL_FAILURE(StartAndRecover(app, pad));
    EXPECT_EQ(Get("Work.qmz"), padfileBytes) << "the padfile changed without a save";
    if (last) {
      const std::string text = OpenNote(app, last);
      const std::string& before = notes[last];
      ASSERT_EQ(text.compare(0, before.size(), before), 0) << "note " << last << " lost what it held";
      const std::string back = text.substr(before.size());
      EXPECT_EQ(lastTyped.compare(0, back.size(), back), 0) << "note " << last << " got other text: " << back;
      EXPECT_GE(back.size(), lastSure) << "note " << last << ": typed \"" << lastTyped << "\", sure of \""
                                       << lastTyped.substr(0, lastSure) << "\", got back \"" << back << "\"";
      notes[last] = text;
    }
    if (round == kills) {
      // The user saves at last: every note as recovered, and no journal left.
      ASSERT_TRUE(app.Exit());
      PadImage saved;
      ASSERT_TRUE(ReadPadfile(pad, &saved));
      for (int n = 1; n <= kNotes; ++n) EXPECT_EQ(saved.Text(n), notes[n]) << "note " << n;
      EXPECT_FALSE(Has("Work.qmj"));
      break;
    }

    last = 1 + int(random() % kNotes);
    OpenNote(app, last);
    ASSERT_TRUE(app.Key(VK_END, kCtrl));
    // Every third round types on for 11 s or more without a long pause: only the burst writes
    // keep up with it.
    const bool unbroken = round % 3 == 2;
    const double killAt = NowMs() + (unbroken ? uniform(11000, 14000) : uniform(500, 9000));
    lastTyped.clear();
    lastSure = 0;
    struct Shown {
      double at;      // when the page showed a burst
      size_t length;  // how much of lastTyped it showed
      double quiet;   // from then to the next keystroke or the kill
    };
    std::vector<Shown> shown;
    while (NowMs() < killAt) {
      std::string burst;
      for (int i = 1 + int(random() % 12); i > 0; --i) burst += letters[random() % letters.size()];
      if (!shown.empty()) shown.back().quiet = NowMs() - shown.back().at;
      ASSERT_TRUE(app.Type(burst));
      lastTyped += burst;
      if (NowMs() >= killAt) break;
      const size_t want = notes[last].size() + lastTyped.size();
      if (!WaitFor([&] { return app.PageText().size() == want; }, 5000, 10)) break;
      shown.push_back({NowMs(), lastTyped.size(), 0});
      // Mostly typing on, now and then a pause long enough for the idle write.
      const double pause = unbroken || random() % 4 ? uniform(50, 1200) : uniform(2000 + 2 * kMargin, 3200);
      std::this_thread::sleep_for(std::chrono::milliseconds(int(std::min(pause, std::max(0.0, killAt - NowMs())))));
    }
    const double kill = NowMs();
    if (!shown.empty() && shown.back().quiet == 0) shown.back().quiet = kill - shown.back().at;
    bool idle = false;
    size_t byPauses = 0;
    for (const Shown& s : shown) {
      const bool afterPause = s.quiet >= 2000;
      if (afterPause) byPauses = std::max(byPauses, s.length);
      if (afterPause || kill - s.at >= 2000) lastSure = std::max(lastSure, s.length);
      idle = idle || afterPause;
    }
    burstSure += lastSure > byPauses;
    (idle ? idleKills : burstKills)++;
    app.Kill();
  }
  std::printf("%d kills; %d after an idle write was due, %d in unbroken typing; the burst write was due in %d\n", kills,
              idleKills, burstKills, burstSure);
}

}  // namespace
}  // namespace e2e
