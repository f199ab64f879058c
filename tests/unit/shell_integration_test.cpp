// The padfile association and the autostart shortcut: registry and shortcut sequences,
// questions, and a failure at each call.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fake_platform.h"
#include "settings/settings.h"
#include "settings/options/shell_integration.h"

namespace qm {
namespace {

// The length is given because the text starts with zero bytes: built from the literal alone, the
// string would end at the first one and be empty. 4 + 10 = 14 bytes.
const std::string kIcon = std::string("\0\0\1\0icon bytes", 14);

// A shown box in one line: "text | caption | style".
std::string Box(const test::ShownMessage& m) {
  return m.text + " | " + m.caption + " | " + std::to_string(m.style);
}

class ShellIntegrationTest : public ::testing::Test {
 protected:
  // ToggleAssociation(true) takes the icon from this resource. A test that builds a FakePlatform
  // of its own has to put it there again.
  ShellIntegrationTest() { p.shell.resources[{256, 1010}] = kIcon; }

  // The calls of one op, as "key|name".
  std::vector<std::string> Calls(const std::string& op) const {
    std::vector<std::string> out;
    for (const test::ShellCall& c : p.shell.calls)
      if (c.op == op) out.push_back(c.name.empty() ? c.key : c.key + "|" + c.name);
    return out;
  }
  // The path as the program sees it. LinkHost names the same file for the test's own file calls,
  // with forward slashes under the host folder.
  std::string LinkPath() const { return p.folder + "Startup\\Quillmarks.lnk"; }
  std::string LinkHost() const { return p.hostFolder + "/Startup/Quillmarks.lnk"; }
  void PutShortcut() {
    std::filesystem::create_directories(p.hostFolder + "/Startup");
    test::WriteHostFile(LinkHost(), "made by hand");
  }

  // While a test holds a further FakePlatform, the functions under test act on that newer one.
  // They are back on this one when it goes out of scope, which is why the trial runs below stand
  // in blocks of their own.
  test::FakePlatform p;
};

// The values written, as the registry would hold them after the association.
std::vector<std::vector<std::string>> ExpectedValues(const std::string& folder) {
  // Both the program and the file argument are quoted, so a blank in either path does not split
  // the command.
  std::string command = "\"" + folder + "Quillmarks.exe\" \"%1\"";
  // An empty name is the key's default value. The order matters beyond this list: the test of
  // failed steps finds the key for a step by its index here.
  return {
      {"Applications\\Quillmarks.exe\\shell\\Open\\Command", "", command},
      {".qmz", "PerceivedType", "archive"},
      {".qmz", "Content Type", "text/plain"},
      {".qmz", "", "qmzFileHandler"},
      {".qmz\\OpenWithProgIDs", "qmzfile", ""},
      {".qmz\\PersistentHandler", "", "{5e941d80-bf96-11cd-b579-08002b30bfeb}"},
      {"qmzFileHandler", "", "padfile"},
      {"qmzFileHandler\\DefaultIcon", "", folder + "QMZ.ico"},
      {"qmzFileHandler\\Shell\\Open\\Command", "", command},
  };
}

TEST_F(ShellIntegrationTest, AssociationWritesTheIconThenTheNineValuesInOrder) {
  // A folder with blanks: the quotes keep the command whole.
  std::filesystem::create_directories(p.hostFolder + "/My Programs");
  // Both the icon file and the commands have to follow this folder.
  p.kernel.programFolder = p.folder + "My Programs\\";

  EXPECT_TRUE(ToggleAssociation(true));

  // The icon resource is read before any value is written.
  auto call = [&](const std::string& op) {
    return std::find_if(p.shell.calls.begin(), p.shell.calls.end(),
                        [&](const test::ShellCall& c) { return c.op == op; });
  };
  // Without this check, a missing resource call would give the end iterator and make the order
  // comparison below meaningless.
  ASSERT_NE(call("resource"), p.shell.calls.end());
  EXPECT_LT(call("resource"), call("set"));
  EXPECT_EQ(test::ReadHostFile(p.hostFolder + "/My Programs/QMZ.ico"), kIcon);
  std::vector<std::vector<std::string>> written;
  for (const test::ShellCall& c : p.shell.calls)
    if (c.op == "set") written.push_back({c.key, c.name, c.data});
  EXPECT_EQ(written, ExpectedValues(p.kernel.programFolder));
  EXPECT_EQ(p.shell.Value("qmzFileHandler\\Shell\\Open\\Command", ""),
            "\"" + p.folder + "My Programs\\Quillmarks.exe\" \"%1\"");
  ASSERT_EQ(p.window.messages.size(), 1u);
  EXPECT_EQ(Box(p.window.messages[0]), "QMZ Filetype registered for Quillmarks ! | Padfiles association | 80");
  EXPECT_TRUE(IsAssociated());
}

TEST_F(ShellIntegrationTest, AssociatingTwiceRewritesTheSameKeys) {
  ToggleAssociation(true);
  // A copy of the whole registry, so the second run may neither add a key nor change a value.
  auto once = p.shell.keys;
  EXPECT_TRUE(ToggleAssociation(true));
  EXPECT_EQ(p.shell.keys, once);
  EXPECT_EQ(p.window.ErrorBoxes(), 0);
}

// Step 1 reads the icon resource, 2 writes the icon file (a file-system call), 3 to 11 set
// the nine values; a failure at any of them is reported, ends the association and takes back
// what this attempt wrote: the registry as it stood (another program's ".qmz" value too), no
// icon file, the box unchecked.
TEST_F(ShellIntegrationTest, AFailedStepTakesBackWhatTheAttemptWroteAndTheBoxShowsTheTruth) {
  // Where each step's call falls in an attempt that succeeds.
  std::vector<int> stepCalls;
  {
    test::FakePlatform r;
    r.shell.resources[{256, 1010}] = kIcon;
    ASSERT_TRUE(ToggleAssociation(true));
    for (size_t i = 0; i < r.shell.calls.size(); ++i) {
      const std::string& op = r.shell.calls[i].op;
      // The zero holds the place of step 2, the icon file, which is no shell call and so has no
      // position in this list. Step n is then found at index n - 1.
      if (op == "resource") stepCalls.push_back(int(i) + 1), stepCalls.push_back(0);
      if (op == "set") stepCalls.push_back(int(i) + 1);
    }
    ASSERT_EQ(stepCalls.size(), 11u);
  }
  for (int failing = 1; failing <= 11; ++failing) {
    SCOPED_TRACE(failing);
    test::FakePlatform q;
    q.shell.resources[{256, 1010}] = kIcon;
    q.shell.SetClassesValue(".qmz", "", "txtfile");
    // A neighbour under "Applications", the parent of one of our keys. Taking back the attempt
    // must not remove it.
    q.shell.SetClassesValue("Applications\\notepad.exe", "", "x");
    const auto before = q.shell.keys;
    // The positions in stepCalls count from the start of an attempt, so the list has to be empty
    // before this one starts.
    q.shell.calls.clear();
    std::string expectedName, expectedText = "Access denied.";
    if (failing == 2) {
      expectedText = "Disk full.";
      q.files.failWrites = 1;
      expectedName = q.folder + "QMZ.ico";
    } else {
      // Step 3 is the first value, so its key has index 0 in ExpectedValues. Step 5 has index 2,
      // the "Content Type" of ".qmz", and the message is searched for that key.
      q.shell.failCall = stepCalls[size_t(failing - 1)];
      expectedName = failing == 1 ? q.folder + "QMZ.ico"
                                  : "HKEY_CLASSES_ROOT\\" + ExpectedValues(q.folder)[size_t(failing - 3)][0];
    }

    EXPECT_FALSE(ToggleAssociation(true));

    ASSERT_EQ(q.window.messages.size(), 1u);
    EXPECT_EQ(q.window.ErrorBoxes(), 1);
    EXPECT_EQ(q.window.messages[0].text.rfind(expectedText, 0), 0u) << q.window.messages[0].text;
    EXPECT_NE(q.window.messages[0].text.find(expectedName), std::string::npos) << q.window.messages[0].text;
    EXPECT_NE(q.window.messages[0].text.find("The padfile association is not complete."), std::string::npos);
    // No value after the failed one is written; those before it are taken back.
    int sets = 0;
    // Putting the old ".qmz" value back is also a "set" call. It is told apart by its data,
    // "txtfile", and left out of the count.
    for (const test::ShellCall& c : q.shell.calls) sets += c.op == "set" && c.data != "txtfile";
    // The failed call is recorded too: step 3 gives one and step 11 gives all nine. Steps 1 and 2
    // fail before any value is written.
    EXPECT_EQ(sets, failing <= 2 ? 0 : failing - 2);
    EXPECT_EQ(q.shell.keys, before);
    EXPECT_FALSE(std::filesystem::exists(q.hostFolder + "/QMZ.ico"));
    // ".qmz" did not have PerceivedType "archive" before, so a complete rollback also makes the
    // association read as absent.
    EXPECT_FALSE(IsAssociated());
  }
}

// An icon file that was there before a failed attempt is left, and a value the attempt wrote
// over gets its previous data back.
TEST_F(ShellIntegrationTest, AFailedAttemptKeepsWhatWasThereBefore) {
  int contentTypeCall = 0;  // the third value's call in an attempt that succeeds
  {
    test::FakePlatform r;
    r.shell.resources[{256, 1010}] = kIcon;
    ToggleAssociation(true);
    int sets = 0;
    // Stops at the third "set" call and keeps its position counted from 1, as failCall expects;
    // the check below turns it into an index again.
    for (size_t i = 0; i < r.shell.calls.size() && !contentTypeCall; ++i)
      if (r.shell.calls[i].op == "set" && ++sets == 3) contentTypeCall = int(i) + 1;
    ASSERT_EQ(r.shell.calls[size_t(contentTypeCall - 1)].name, "Content Type");
  }
  test::WriteHostFile(p.hostFolder + "/QMZ.ico", "an older icon");
  // The second value written replaces this with "archive" before the third one fails. Rollback
  // therefore has to write "text" back, not just delete what the attempt added.
  p.shell.SetClassesValue(".qmz", "PerceivedType", "text");
  const auto before = p.shell.keys;
  p.shell.calls.clear();
  p.shell.failCall = contentTypeCall;

  EXPECT_FALSE(ToggleAssociation(true));

  EXPECT_EQ(p.shell.Value(".qmz", "PerceivedType"), "text");
  EXPECT_EQ(p.shell.keys, before);
  EXPECT_TRUE(std::filesystem::exists(p.hostFolder + "/QMZ.ico"));
}

TEST_F(ShellIntegrationTest, RemovalAsksThenDeletesEveryKeyInOrderAndTheIconFile) {
  ToggleAssociation(true);
  p.shell.calls.clear();
  p.window.messages.clear();

  // The result is the state of the check box afterwards, so false means the removal went through.
  // With no answer set, the fake lets the question pass as agreed.
  EXPECT_FALSE(ToggleAssociation(false));

  ASSERT_EQ(p.window.messages.size(), 1u);
  EXPECT_EQ(Box(p.window.messages[0]), "Remove the registry entries ? | Disable association | 84");
  EXPECT_EQ(Calls("delete"), AssociationKeys());
  // Only the system's own "Applications" is left.
  ASSERT_EQ(p.shell.keys.size(), 1u);
  // In lower case because the fake keeps its keys that way; registry key names do not depend on
  // case.
  EXPECT_EQ(p.shell.keys.begin()->first, "applications");
  EXPECT_FALSE(std::filesystem::exists(p.HostPath("QMZ.ico")));
}

TEST_F(ShellIntegrationTest, NoToTheRemovalKeepsEverythingAndTheBoxChecked) {
  ToggleAssociation(true);
  auto before = p.shell.keys;
  p.window.messageAnswers = {kIdNo};
  // A refused removal returns true, which keeps the box checked.
  EXPECT_TRUE(ToggleAssociation(false));
  EXPECT_EQ(p.shell.keys, before);
  EXPECT_TRUE(Calls("delete").empty());
  EXPECT_TRUE(std::filesystem::exists(p.HostPath("QMZ.ico")));
}

TEST_F(ShellIntegrationTest, RemovalLeavesWhatOtherProgramsKeep) {
  ToggleAssociation(true);
  // Another program added a verb below our handler.
  p.shell.SetClassesValue("qmzFileHandler\\Shell\\Edit\\Command", "", "other.exe");
  EXPECT_FALSE(ToggleAssociation(false));
  EXPECT_EQ(p.window.ErrorBoxes(), 0);
  // Our "Open" branch goes. "Shell" still holds the other program's "Edit", so it stays, and with
  // it the handler key above. Keeping a key that has subkeys is no error.
  EXPECT_FALSE(p.shell.HasKey("qmzFileHandler\\Shell\\Open"));
  EXPECT_TRUE(p.shell.HasKey("qmzFileHandler\\Shell"));
  EXPECT_TRUE(p.shell.HasKey("qmzFileHandler"));
  EXPECT_FALSE(p.shell.HasKey(".qmz"));
  EXPECT_FALSE(p.shell.HasKey("Applications\\Quillmarks.exe"));
}

TEST_F(ShellIntegrationTest, RemovalKeepsTheExtensionOnceAnotherProgramOwnsIt) {
  ToggleAssociation(true);
  // The default value no longer names qmzFileHandler, so the extension now counts as the other
  // program's. PersistentHandler below it stays too, although the association wrote it.
  p.shell.SetClassesValue(".qmz", "", "OtherApp.Document");
  ToggleAssociation(false);
  EXPECT_EQ(p.window.ErrorBoxes(), 0);
  EXPECT_EQ(p.shell.Value(".qmz", ""), "OtherApp.Document");
  EXPECT_TRUE(p.shell.HasKey(".qmz\\PersistentHandler"));
  EXPECT_FALSE(p.shell.HasKey("qmzFileHandler"));
  EXPECT_FALSE(p.shell.HasKey("Applications\\Quillmarks.exe"));
}

TEST_F(ShellIntegrationTest, RemovalWithNothingThereOnlyDeletesTheIconFile) {
  test::WriteHostFile(p.HostPath("QMZ.ico"), kIcon);
  // Absent keys are no failure: the removal goes on to the icon file and shows no error box.
  EXPECT_FALSE(ToggleAssociation(false));
  EXPECT_EQ(p.window.ErrorBoxes(), 0);
  EXPECT_FALSE(std::filesystem::exists(p.HostPath("QMZ.ico")));
}

// The removal's calls: the ".qmz" default value, then per key a count of its subkeys and the
// deletion. A failure at any of them is reported and stops the removal, icon file kept.
TEST_F(ShellIntegrationTest, AFailedCallStopsTheRemoval) {
  // One call reads the ".qmz" default value, then two follow for each key, so n keys give 1 + 2n
  // places to fail.
  int total = 1 + 2 * int(AssociationKeys().size());
  for (int failing = 1; failing <= total; ++failing) {
    SCOPED_TRACE(failing);
    test::FakePlatform q;
    q.shell.resources[{256, 1010}] = kIcon;
    ToggleAssociation(true);
    q.shell.calls.clear();
    q.window.messages.clear();
    q.shell.failCall = failing;

    bool shown = ToggleAssociation(false);

    EXPECT_EQ(q.window.ErrorBoxes(), 1);
    // Calls 2 and 3 belong to key 0 and calls 4 and 5 to key 1, so whole-number division of
    // (failing - 2) by 2 finds the key.
    std::string key = failing == 1 ? ".qmz" : AssociationKeys()[size_t((failing - 2) / 2)];
    EXPECT_NE(q.window.messages.back().text.find("HKEY_CLASSES_ROOT\\" + key), std::string::npos)
        << q.window.messages.back().text;
    EXPECT_EQ(int(q.shell.calls.size()), failing + 1);  // and the probe
    // The box follows what is left in the registry: it stays checked until the removal has deleted
    // ".qmz" itself, and a later failure shows it unchecked.
    EXPECT_EQ(shown, q.shell.Value(".qmz", "PerceivedType") == "archive");
    EXPECT_TRUE(std::filesystem::exists(q.HostPath("QMZ.ico")));
  }
}

TEST_F(ShellIntegrationTest, IsAssociatedReadsPerceivedType) {
  struct Case { const char* value; bool fails; bool associated; };
  // Only the exact value "archive" counts. An absent value and a query that fails, even with the
  // right value stored, both read as not associated.
  for (Case c : {Case{"archive", false, true}, Case{"text", false, false}, Case{nullptr, false, false},
                 Case{"archive", true, false}}) {
    test::FakePlatform q;
    if (c.value) q.shell.SetClassesValue(".qmz", "PerceivedType", c.value);
    if (c.fails) q.shell.failOp = "query";
    EXPECT_EQ(IsAssociated(), c.associated) << (c.value ? c.value : "(none)") << c.fails;
  }
}

TEST_F(ShellIntegrationTest, FrenchTexts) {
  // Switches text and caption of both boxes. The style numbers 80 and 84 stay the same as in
  // English.
  Config().EnglishLang = 0;
  ToggleAssociation(true);
  p.window.messageAnswers = {kIdNo};
  ToggleAssociation(false);
  ASSERT_EQ(p.window.messages.size(), 2u);
  EXPECT_EQ(Box(p.window.messages[0]), "Fichiers de type QMZ associés avec Quillmarks ! | Association bloc-notes | 80");
  EXPECT_EQ(Box(p.window.messages[1]), "Supprimer les entrées du registre ? | Désactiver association | 84");
}

TEST_F(ShellIntegrationTest, AutostartMakesTheStartupFolderAndTheShortcut) {
  // There is no Startup folder yet at this point. That reads as "no shortcut", and ToggleAutostart
  // has to make the folder before it saves the link.
  EXPECT_FALSE(AutostartShortcutExists());

  EXPECT_TRUE(ToggleAutostart());

  EXPECT_EQ(p.shell.savedLinkPath, LinkPath());
  const ShellLink& link = p.shell.savedLink;
  EXPECT_EQ(link.target, p.folder + "Quillmarks.exe");
  EXPECT_EQ(link.workingDirectory, p.folder);
  EXPECT_EQ(link.description, "Quillmarks For Windows !");
  EXPECT_EQ(link.arguments, "");
  EXPECT_EQ(link.hotkey, 0);
  EXPECT_EQ(link.showCommand, 1);
  EXPECT_EQ(link.iconFile, p.folder + "Quillmarks.exe");
  EXPECT_EQ(link.iconIndex, 1);
  ASSERT_EQ(p.window.messages.size(), 1u);
  EXPECT_EQ(Box(p.window.messages[0]), "Okay ! Shortcut has been \r\nadded To your Startup folder. | Autostart enabled. | 80");
  EXPECT_TRUE(AutostartShortcutExists());
}

TEST_F(ShellIntegrationTest, AFailedShellLinkStepIsReportedWithItsText) {
  // Fails each step of making the link in turn. All must give the same message and leave no
  // shortcut file behind.
  for (int step = 0; step < kLinkSteps; ++step) {
    SCOPED_TRACE(step);
    test::FakePlatform q;
    q.shell.failLinkStep = step;
    // An HRESULT that wraps a Windows error: the low 16 bits hold 5, access denied, so the box can
    // show that error's text.
    q.shell.failLinkCode = 0x80070005u;  // E_ACCESSDENIED

    EXPECT_FALSE(ToggleAutostart());

    ASSERT_EQ(q.window.messages.size(), 1u);
    EXPECT_EQ(q.window.ErrorBoxes(), 1);
    EXPECT_EQ(q.window.messages[0].text,
              "Access denied.\r\n" + q.folder + "Startup\\Quillmarks.lnk\r\n\r\nAutostart is not enabled.");
    EXPECT_FALSE(std::filesystem::exists(q.hostFolder + "/Startup/Quillmarks.lnk"));
  }
}

TEST_F(ShellIntegrationTest, AShellLinkFailureOutsideWindowsErrorsKeepsItsCode) {
  p.shell.failLinkStep = int(LinkStep::kCreate);
  // This code does not wrap a Windows error, so there is no number to take out of it. It is shown
  // whole as an unsigned decimal: 0x80040154 is 2147746132.
  p.shell.failLinkCode = 0x80040154u;  // REGDB_E_CLASSNOTREG
  EXPECT_FALSE(ToggleAutostart());
  ASSERT_EQ(p.window.ErrorBoxes(), 1);
  EXPECT_EQ(p.window.messages[0].text.rfind("Error 2147746132.", 0), 0u) << p.window.messages[0].text;
}

TEST_F(ShellIntegrationTest, NoShortcutWithoutAStartupFolder) {
  // The query for the folder itself fails, so there is no path to build a link for, and no "link"
  // call may follow.
  p.shell.failOp = "startup";
  EXPECT_FALSE(ToggleAutostart());
  EXPECT_EQ(p.window.ErrorBoxes(), 1);
  EXPECT_TRUE(Calls("link").empty());
  EXPECT_FALSE(AutostartShortcutExists());
}

TEST_F(ShellIntegrationTest, AFileInPlaceOfTheStartupFolderIsReported) {
  // The file occupies the folder's name, so the folder cannot be made. 267 is the Windows error
  // for an invalid directory name.
  test::WriteHostFile(p.hostFolder + "/Startup", "not a folder");
  EXPECT_FALSE(ToggleAutostart());
  ASSERT_EQ(p.window.ErrorBoxes(), 1);
  EXPECT_EQ(p.window.messages[0].text, "Error 267.\r\nStartup folder\r\n\r\nAutostart is not enabled.");
  EXPECT_TRUE(Calls("link").empty());
}

TEST_F(ShellIntegrationTest, AnExistingShortcutIsOfferedForRemoval) {
  struct Case { int answer; bool exists; size_t boxes; };
  // Yes deletes the file and brings a second box that confirms it. No leaves the file and shows
  // nothing more.
  for (Case c : {Case{kIdYes, false, 2}, Case{kIdNo, true, 1}}) {
    test::FakePlatform q;
    std::filesystem::create_directories(q.hostFolder + "/Startup");
    test::WriteHostFile(q.hostFolder + "/Startup/Quillmarks.lnk", "made by hand");
    q.window.messageAnswers = {c.answer};

    // The result tells whether the shortcut exists afterwards, not whether the call succeeded.
    EXPECT_EQ(ToggleAutostart(), c.exists);

    EXPECT_EQ(std::filesystem::exists(q.hostFolder + "/Startup/Quillmarks.lnk"), c.exists);
    ASSERT_EQ(q.window.messages.size(), c.boxes);
    EXPECT_EQ(Box(q.window.messages[0]), "Remove the Startup shortcut ? | Disable Autostart | 84");
    if (c.boxes == 2) {
      EXPECT_EQ(Box(q.window.messages[1]), "Autostart is disabled. | Shortcut erased ! | 80");
    }
    // An existing shortcut, even one made by hand, leads to the question alone; it is not written
    // again, whatever the answer.
    EXPECT_TRUE(q.shell.calls.end() ==
                std::find_if(q.shell.calls.begin(), q.shell.calls.end(),
                             [](const test::ShellCall& call) { return call.op == "link"; }));
  }
}

TEST_F(ShellIntegrationTest, AFailedShortcutRemovalIsReported) {
  PutShortcut();
  // The read-only attribute makes the deletion fail after the question has been agreed to, hence
  // two boxes, of which the second is the error.
  p.files.SetAttributes(LinkPath(), kAttrReadOnly);

  // True because the shortcut is still there, so the check box goes on showing autostart as
  // enabled.
  EXPECT_TRUE(ToggleAutostart());

  ASSERT_EQ(p.window.messages.size(), 2u);
  EXPECT_EQ(p.window.ErrorBoxes(), 1);
  EXPECT_EQ(p.window.messages[1].text,
            "Access denied.\r\n" + LinkPath() + "\r\n\r\nAutostart stays enabled.");
  EXPECT_TRUE(AutostartShortcutExists());
}

}  // namespace
}  // namespace qm
