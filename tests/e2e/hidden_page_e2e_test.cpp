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

}  // namespace
}  // namespace e2e
