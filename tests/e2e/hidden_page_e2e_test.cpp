// The page behind the table of contents: the note selected in the list is stored at exit with
// its caret line, and opens on it with its text, whatever its line breaks.
#include "harness.h"

namespace e2e {
namespace {

using HiddenPage = ProgramFolder;

struct CaretCase {
  const char* what;
  std::string text;
  int caretLine;  // stored before
  int exitLine;   // stored at an exit with the note selected in the list
  int openLine;   // the caret's line when the note is opened after that
};

std::string Lines(int n, const char* breakText) {
  std::string text;
  for (int i = 0; i < n; ++i) text += (i ? breakText : "") + std::string("line ") + std::to_string(i);
  return text;
}

TEST_F(HiddenPage, ANoteSelectedInTheListKeepsItsCaretLineAtExitAndOpensOnIt) {
  const CaretCase cases[] = {
      {"CR LF lines", Lines(40, "\r\n"), 25, 25, 25},
      {"first line", Lines(5, "\r\n"), 0, 0, 0},
      {"last line, empty", Lines(3, "\r\n") + "\r\n", 3, 3, 3},
      {"past the end", Lines(3, "\r\n"), 99, 99, 2},
      {"lone line feeds", Lines(12, "\n"), 7, 7, 7},
      {"mixed breaks", Lines(6, "\r\n") + "\r" + Lines(6, "\n"), 9, 9, 9},
      {"empty note", "", 4, 4, 0},
  };
  PadImage pad;
  int n = 0;
  for (const CaretCase& c : cases) {
    ++n;
    pad.SetText(n, c.text);
    pad.SetCaretLine(n, c.caretLine);
  }
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].what);
    const std::string path = PutPad("Work.qmz", pad);
    {
      App app(ExePath());
      ASSERT_TRUE(app.Start(path));
      ASSERT_TRUE(Becomes(kNotes, [&] { return app.ListCount(); }));
      ASSERT_TRUE(app.SelectRowWithKeys(i));
      ASSERT_TRUE(app.Exit());
    }
    PadImage saved;
    ASSERT_TRUE(ReadPadfile(path, &saved));
    EXPECT_EQ(cases[i].exitLine, saved.CaretLine(i + 1));
    EXPECT_EQ(cases[i].text, saved.Text(i + 1));
    App app(ExePath());
    ASSERT_TRUE(app.Start(path));
    ASSERT_TRUE(app.SelectRowWithKeys(i));
    ASSERT_TRUE(app.OpenSelectedNote());
    EXPECT_EQ(saved.Text(i + 1), app.PageText());
    EXPECT_TRUE(Becomes(cases[i].openLine, [&] { return app.PageLineFromCaret(); }));
    ASSERT_TRUE(app.Exit());
  }
}

// The page wraps a long line into many visual lines, and the stored caret line counts those:
// the caret comes back to its line through the table, an exit with the note selected in the
// list, and a new start.
TEST_F(HiddenPage, TheCaretLineOfAWrappedNoteComesBackToTheSameLine) {
  std::string longLine;
  while (longLine.size() < 2000) longLine += "wrapping words ";
  const std::string text = "title\r\n" + longLine + "\r\nshort\r\nlast";
  const int shortAt = static_cast<int>(text.find("short"));
  PadImage pad;
  pad.SetText(1, "before");
  pad.SetText(2, text);
  const std::string path = PutPad("Work.qmz", pad);
  int caretLine = 0;
  {
    App app(ExePath());
    ASSERT_TRUE(app.Start(path));
    ASSERT_TRUE(app.SelectRowWithKeys(1));
    ASSERT_TRUE(app.OpenSelectedNote());
    ASSERT_TRUE(app.Key(VK_END, kCtrl));
    ASSERT_TRUE(app.Key(VK_UP));
    ASSERT_TRUE(WaitFor([&] {
      const int at = app.PageSelection().first;
      return at > shortAt && at <= shortAt + 5;  // on "short", past its start
    }));
    caretLine = app.PageLineFromCaret();
    ASSERT_GT(caretLine, 4) << "the long line does not wrap";
    for (bool viaAnotherNote : {false, true}) {
      SCOPED_TRACE(viaAnotherNote ? "back through another note" : "back from the table");
      ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
      ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
      if (!viaAnotherNote) {
        ASSERT_TRUE(app.OpenSelectedNote());
      } else {
        ASSERT_TRUE(app.Key(VK_UP));
        ASSERT_TRUE(Becomes(0, [&] { return app.ListSelection(); }));
        ASSERT_TRUE(app.Key(VK_DOWN));
        ASSERT_TRUE(Becomes(1, [&] { return app.ListSelection(); }));
        ASSERT_TRUE(app.OpenSelectedNote());
      }
      EXPECT_EQ(text, app.PageText());
      EXPECT_TRUE(Becomes(std::make_pair(shortAt, shortAt), [&] { return app.PageSelection(); }));
      EXPECT_EQ(caretLine, app.PageLineFromCaret());
    }
    ASSERT_TRUE(app.Key(VK_BACK, kCtrl | kAlt));
    ASSERT_TRUE(WaitFor([&] { return app.Visible(qm::kListId); }));
    ASSERT_TRUE(app.Exit());
  }
  PadImage saved;
  ASSERT_TRUE(ReadPadfile(path, &saved));
  EXPECT_EQ(caretLine, saved.CaretLine(2));
  for (bool exitFromTheTable : {true, false}) {
    SCOPED_TRACE(exitFromTheTable ? "exit from the table" : "open");
    App app(ExePath());
    ASSERT_TRUE(app.Start(path));
    ASSERT_TRUE(app.SelectRowWithKeys(1));
    if (exitFromTheTable) {
      ASSERT_TRUE(app.Exit());
      ASSERT_TRUE(ReadPadfile(path, &saved));
      EXPECT_EQ(caretLine, saved.CaretLine(2)) << "stored from the hidden page";
      continue;
    }
    ASSERT_TRUE(app.OpenSelectedNote());
    EXPECT_TRUE(Becomes(std::make_pair(shortAt, shortAt), [&] { return app.PageSelection(); }));
    EXPECT_EQ(caretLine, app.PageLineFromCaret());
    ASSERT_TRUE(app.Exit());
  }
}

}  // namespace
}  // namespace e2e
