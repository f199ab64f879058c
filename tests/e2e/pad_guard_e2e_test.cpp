// Leaving and saving a pad lose nothing, on the real program: Close asks before it discards
// changes, and a save over a padfile replaced on disk keeps the version found there.
#include "harness.h"

namespace e2e {
namespace {

class PadGuard : public ProgramFolder {
 protected:
  PadImage Work() {
    PadImage pad;
    pad.SetText(1, "first note");
    pad.SetText(3, "third note\r\nits second line\r\n");
    return pad;
  }
  // The names in the folder that carry the conflict copy's mark.
  std::vector<std::string> ConflictCopies() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(Path("*changed elsewhere*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
  }
};

TEST_F(PadGuard, CloseWithChangesAsksYesSavesNoDiscardsCancelKeepsThePadOpen) {
  struct Case {
    const char* what;
    int button;
    bool closed;
    bool saved;
  } cases[] = {
      {"Yes", IDYES, true, true},
      {"No", IDNO, true, false},
      {"Cancel", IDCANCEL, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pad = PutPad("Work.qmz", Work());
    const std::string before = Get("Work.qmz");
    App app(ExePath());
    ASSERT_TRUE(app.Start(pad));
    ASSERT_NO_FATAL_FAILURE(TypeIntoNote(app, 1, "typed"));
    app.Command(qm::kCmdToc);
    ASSERT_TRUE(Becomes(" 2 : typed", [&] { return app.ListRow(1); }));
    app.Command(qm::kCmdClose);
    MessageBoxInfo box;
    ASSERT_TRUE(app.WaitMessageBox(&box, "Quillmarks")) << app.DescribeWindows();
    EXPECT_EQ("Save the changes to Work.qmz before closing?", box.text);
    ASSERT_TRUE(app.Answer(box, c.button));
    if (c.closed) {
      EXPECT_TRUE(Becomes("Quillmarks - [ --- ]", [&] { return app.Title(); }));
      EXPECT_TRUE(Becomes(false, [&] { return Has("Work.qmn"); })) << "Close deletes the raw record file";
    } else {
      // Cancel: the pad stays, with what was typed, and the padfile as it was.
      Sleep(500);
      EXPECT_EQ("Quillmarks - [Work.qmz]", app.Title());
      EXPECT_EQ(" 2 : typed", app.ListRow(1));
      EXPECT_TRUE(Get("Work.qmz") == before) << "Cancel wrote the padfile";
    }
    PadImage want = Work(), onDisk;
    if (c.saved) want.SetText(2, "typed");
    if (c.saved) want.SetCaretLine(2, 0);
    if (c.closed) {
      ASSERT_TRUE(ReadPadfile(pad, &onDisk));
      EXPECT_EQ("", PadDifference(want, onDisk));
      if (!c.saved) {
        EXPECT_TRUE(Get("Work.qmz") == before) << "No wrote the padfile";
      }
    }
    ASSERT_TRUE(app.Exit());
  }
}

TEST_F(PadGuard, CloseWithoutChangesAsksNothing) {
  const std::string pad = PutPad("Work.qmz", Work());
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  // Viewing notes and moving the caret in them is no change, in the table or on the page.
  for (bool onPage : {false, true}) {
    SCOPED_TRACE(onPage ? "closed on the page" : "closed in the table");
    ASSERT_TRUE(app.ClickRow(2));
    ASSERT_TRUE(app.Key(VK_RETURN));
    ASSERT_TRUE(WaitFor([&] { return app.Visible(App::kPage); }));
    ASSERT_TRUE(Becomes(std::string("third note\r\nits second line\r\n"), [&] { return app.PageText(); }));
    ASSERT_TRUE(app.Click(app.Control(App::kPage)));
    ASSERT_TRUE(app.Key(VK_DOWN));
    ASSERT_TRUE(app.Key(VK_END));
    if (!onPage) {
      app.Command(qm::kCmdToc);
      ASSERT_TRUE(WaitFor([&] { return app.Visible(App::kList); }));
    }
    app.Command(qm::kCmdClose);
    EXPECT_TRUE(Becomes("Quillmarks - [ --- ]", [&] { return app.Title(); }));
    MessageBoxInfo box;
    EXPECT_FALSE(app.WaitMessageBox(&box, "", 500)) << box.text;
    if (!onPage) {
      app.Command(qm::kCmdOpen);
      ASSERT_TRUE(app.SubmitFileDialog("Load File", pad));
      ASSERT_TRUE(Becomes("Quillmarks - [Work.qmz]", [&] { return app.Title(); }));
    }
  }
  ASSERT_TRUE(app.Exit());
}

TEST_F(PadGuard, APadfileReplacedOnDiskIsKeptBeforeTheSaveAndTheBoxNamesBoth) {
  const std::string pad = PutPad("Work.qmz", Work());
  App app(ExePath());
  ASSERT_TRUE(app.Start(pad));
  ASSERT_NO_FATAL_FAILURE(TypeIntoNote(app, 1, "ours"));
  app.Command(qm::kCmdToc);
  ASSERT_TRUE(Becomes(" 2 : ours", [&] { return app.ListRow(1); }));
  // Another machine's copy, brought by a sync tool.
  PadImage theirs;
  theirs.SetText(1, "the other machine's first note");
  theirs.SetText(9, "written elsewhere");
  PutPad("Work.qmz", theirs);
  const std::string theirBytes = Get("Work.qmz");

  app.Command(qm::kCmdSave);
  MessageBoxInfo box;
  ASSERT_TRUE(app.WaitMessageBox(&box, "Info", 15000)) << app.DescribeWindows();
  const std::vector<std::string> copies = ConflictCopies();
  ASSERT_EQ(1u, copies.size());
  EXPECT_EQ(0u, copies[0].rfind("Work (changed elsewhere ", 0)) << copies[0];
  EXPECT_EQ("Work.qmz was changed by another program since it was last opened or saved.\r\n"
            "That version was kept as:\r\n" +
                Path(copies[0]) + "\r\nYour notes were saved into Work.qmz.",
            box.text);
  ASSERT_TRUE(app.Answer(box));

  // Both versions are on disk, whole.
  EXPECT_TRUE(Get(copies[0]) == theirBytes) << "the kept copy is not the file found there";
  PadImage saved, kept;
  ASSERT_TRUE(ReadPadfile(pad, &saved));
  PadImage ours = Work();
  ours.SetText(2, "ours");
  ours.SetCaretLine(2, 0);
  EXPECT_EQ("", PadDifference(ours, saved));
  ASSERT_TRUE(ReadPadfile(Path(copies[0]), &kept));
  EXPECT_EQ("", PadDifference(theirs, kept));

  // The next save writes over our own file: no second copy, no box.
  app.Command(qm::kCmdSave);
  EXPECT_FALSE(app.WaitMessageBox(&box, "Info", 1500)) << box.text;
  EXPECT_EQ(1u, ConflictCopies().size());
  ASSERT_TRUE(app.Exit());
  EXPECT_EQ(1u, ConflictCopies().size());
}

}  // namespace
}  // namespace e2e
