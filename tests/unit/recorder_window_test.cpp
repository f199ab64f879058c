// The recorder: its command strings, names, presets, and what happens to the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fake_platform.h"
#include "settings/settings.h"
#include "base/ids.h"
#include "tools/recorder_window.h"

namespace qm {
namespace {

using namespace recorder_window;

// Every part has a fixed width: ten characters of date, the underscore and eight of time make 19.
// With the leading zeros, names sorted as text are also in order of time.
TEST(RecorderNames, FileTimeStampIsNineteenCharactersWithLeadingZeros) {
  const struct {
    UtcTime t;
    const char* expected;
  } cases[] = {{{2024, 3, 5, 14, 7, 9}, "2024-03-05_14h07m09"},
               {{1999, 12, 31, 23, 59, 59}, "1999-12-31_23h59m59"},
               {{2026, 1, 1, 0, 0, 0}, "2026-01-01_00h00m00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FileTimeStamp(c.t), c.expected);
    EXPECT_EQ(FileTimeStamp(c.t).size(), 19u);
  }
}

// WavFormatIndex turns the stored setting into an index and RecordCommands builds the list from
// it. The order matters: the device must be opened under its alias before the set commands can
// address it, and recording starts last. Only the bits and the rate change with the format; the
// alignment command is the same for all three.
TEST(RecorderCommands, StartCommandsCarryEachFormatAfterTwoBlanks) {
  const struct {
    const char* setting;
    const char* bits;
    const char* rate;
  } cases[] = {{"AudioCD", "16", "44100"}, {"Radio", "8", "22050"}, {"Phone", "8", "11025"}};
  for (const auto& c : cases) {
    std::vector<std::string> commands = RecordCommands(WavFormatIndex(c.setting));
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0], "close all");
    EXPECT_EQ(commands[1], "open new type waveaudio alias capture");
    EXPECT_EQ(commands[2], std::string("set capture time format ms bitspersample  ") + c.bits);
    EXPECT_EQ(commands[3], std::string("set capture channels 1 samplespersec  ") + c.rate);
    EXPECT_EQ(commands[4], "set capture alignment 1 bytespersec 8000");
    EXPECT_EQ(commands[5], "record capture");
  }
}

TEST(RecorderCommands, PathsWithBlanksAreQuoted) {
  // The blank in "My Audio" would otherwise end the path early, both in the save command and on
  // the encoder's command line. The preset is left unquoted since its blank separates an option
  // from its value.
  const std::string wav = R"(C:\My Audio\2024-03-05_14h07m09.wav)";
  EXPECT_EQ(StopCommands(wav), (std::vector<std::string>{"stop capture", "save capture \"" + wav + "\"", "close capture"}));
  EXPECT_EQ(LameArguments("--preset phon+", wav, R"(C:\My Audio\2024-03-05_14h07m09.mp3)"),
            R"(--preset phon+ "C:\My Audio\2024-03-05_14h07m09.wav" "C:\My Audio\2024-03-05_14h07m09.mp3")");
}

TEST(RecorderNames, TheAudioFolderIsAFullPathWithItsTrailingBackslash) {
  test::FakePlatform fake;
  // The expected values rely on fake.folder ending in a backslash. A leading ".\" is replaced by
  // that folder, an absolute path is kept, and a missing trailing backslash is added without
  // doubling one already there.
  const struct {
    std::string setting, expected;
  } cases[] = {{"", fake.folder},
               {".\\", fake.folder},
               {".\\My Audio\\", fake.folder + "My Audio\\"},
               {".\\My Audio", fake.folder + "My Audio\\"},
               {"D:\\Rec", "D:\\Rec\\"},
               {"D:\\Rec\\", "D:\\Rec\\"}};
  for (const auto& c : cases) EXPECT_EQ(AudioFolder(c.setting), c.expected) << c.setting;
}

TEST(RecorderPresets, StepsStopAtBothEndsAndUnknownValuesMeanTheFirst) {
  const struct {
    int index, step, expected;
  } steps[] = {{0, -1, 0}, {0, 1, 1}, {1, 1, 2}, {2, 1, 2}, {2, -1, 1}, {1, -1, 0}};
  // There are three presets, 0 to 2. A step past either end stays put and does not wrap, so -1
  // from 0 gives 0 and +1 from 2 gives 2.
  for (const auto& s : steps) EXPECT_EQ(StepMp3Preset(s.index, s.step), s.expected) << s.index << " " << s.step;
  EXPECT_EQ(Mp3PresetIndex("--preset tape"), 1);
  EXPECT_EQ(Mp3PresetIndex("--preset phon+"), 2);
  // The whole string must match, letter case included: "--preset CD" and "--preset cd --quiet" are
  // both unknown. In the same way "Phone" gives 2 below but "phone" falls back to 0.
  for (const char* other : {"", "--preset insane", "--preset CD", "--preset cd --quiet"}) {
    EXPECT_EQ(Mp3PresetIndex(other), 0) << other;
    EXPECT_EQ(WavFormatIndex(other), 0) << other;
  }
  EXPECT_EQ(WavFormatIndex("Phone"), 2);
  EXPECT_EQ(WavFormatIndex("phone"), 0);
}

// The one wait of a stopped take: right after "stop capture" and long enough for the system's
// recording thread to let go of the device before anything else is sent.
::testing::AssertionResult WaitedOnceAfterTheStop(const test::FakeRecorder& r) {
  if (r.waits.size() != 1) return ::testing::AssertionFailure() << r.waits.size() << " waits";
  // A wait is noted with the number of commands sent before it, so commands[sent - 1] is the one
  // it followed. Since sent is a position in the commands list, a test must check the wait before
  // it clears that list.
  auto [sent, ms] = r.waits[0];
  // The zero test comes first so that sent - 1 cannot wrap around. A wait with no command after it
  // fails too, because then there is nothing it could have held back.
  if (sent == 0 || r.commands[sent - 1] != "stop capture" || sent >= r.commands.size())
    return ::testing::AssertionFailure() << "the wait came after " << sent << " commands";
  if (ms < 100) return ::testing::AssertionFailure() << "only " << ms << " ms";
  return ::testing::AssertionSuccess();
}

// The window on the test platform, with a recording folder in the temporary folder.
class RecorderWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Config().AudioDir = fake.folder + "Rec";  // typed without its trailing "\"
    // The folder is made beforehand so that a save has somewhere to land; one test below removes
    // it during a take to get a save that leaves no file.
    std::filesystem::create_directory(fake.HostPath("Rec"));
    OpenRecorder();
    ASSERT_EQ(fake.window.modeless.size(), 1u);
  }
  // The newest window is meant, so after a test opens the recorder again d() and h() speak of the
  // new window and not of the closed one.
  test::FakeDialog& d() { return *fake.window.modeless.back(); }
  DialogHandler& h() { return *fake.window.modelessHandlers.back(); }
  // What the real window does once it has been closed.
  void Destroyed() {
    // Closing a fake dialog only marks it closed, so the test has to deliver OnDestroy itself.
    // While the window is still open this does nothing.
    if (d().closed) h().OnDestroy(d());
  }
  // The fake platform's clock gives every take the same time stamp, so repeated takes in a test
  // share one name. Wav and Mp3 are the paths as the program writes them; WavHost and Mp3Host name
  // the same files for the test's own file access.
  std::string Wav() const { return fake.folder + "Rec\\2024-03-05_14h07m09.wav"; }
  std::string Mp3() const { return fake.folder + "Rec\\2024-03-05_14h07m09.mp3"; }
  std::string WavHost() const { return fake.HostPath("Rec/2024-03-05_14h07m09.wav"); }
  std::string Mp3Host() const { return fake.HostPath("Rec/2024-03-05_14h07m09.mp3"); }

  test::FakePlatform fake;
};

TEST_F(RecorderWindow, ARecordingIsSavedUnderItsTimeStampBesideATypedFolder) {
  fake.kernel.tick = 1000;
  d().Click(h(), kRecord);
  EXPECT_TRUE(d().checked[kRecord]);
  EXPECT_FALSE(d().checked[kStop]);
  EXPECT_EQ(d().timers[1], 1000u);
  // Ticks are milliseconds: 3725 seconds after the start is 1 hour, 2 minutes and 5 seconds. The
  // start is at 1000 and not 0, so a display that forgot to subtract it would show 01:02:06. One
  // timer call suffices because the time comes from the tick difference, not from counting calls.
  fake.kernel.tick = 1000 + 3725 * 1000;
  h().OnTimer(d(), 1);
  EXPECT_EQ(d().texts[kElapsed], "01:02:05");
  EXPECT_EQ(d().caption, "Recorder | 01:02:05");
  d().Click(h(), kStop);
  EXPECT_TRUE(WaitedOnceAfterTheStop(fake.recorder));
  // The missing backslash is written back to the setting itself, not only added while the file
  // name is built.
  EXPECT_EQ(Config().AudioDir, fake.folder + "Rec\\");
  EXPECT_EQ(fake.recorder.commands.back(), "close capture");
  EXPECT_EQ(fake.recorder.commands[fake.recorder.commands.size() - 2], "save capture \"" + Wav() + "\"");
  EXPECT_TRUE(std::filesystem::exists(WavHost()));
  EXPECT_EQ(d().texts[kStatus], "Temp file erased.\r\n WAV file written to disk.");
  EXPECT_EQ(d().caption, "Recorder");
  EXPECT_EQ(d().timers.count(1), 0u);
  EXPECT_EQ(LastRecording(), Wav());
  // Every command sent is in the log, after its heading.
  std::string log = d().texts[kLog];
  // Searching backwards from position 0 can only match at the very start, so this checks that the
  // log begins with its heading. The line break before each command below checks that it starts a
  // line of its own.
  EXPECT_EQ(log.rfind("Log of events :", 0), 0u);
  for (const std::string& c : fake.recorder.commands) EXPECT_NE(log.find("\r\n" + c), std::string::npos) << c;
}

TEST_F(RecorderWindow, AFailedCommandIsShownAndNeverReportedAsSaved) {
  // A failed save is told in the program's words: the system's text (for a full disk it
  // speaks of a file that "cannot be played") stays in the log.
  const char* const kNotSaved = "WAV file not written\r\n (see the log below).";
  const struct {
    const char* failing;
    bool recordingStarts;
    const char* status;
  } cases[] = {{"open new", false, "mci error 275"},     {"set capture channels", false, "mci error 275"},
               {"record capture", false, "mci error 275"}, {"stop capture", true, "mci error 275"},
               {"save capture", true, kNotSaved}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing);
    // Each entry pairs the opening words of a command with the error it returns. Assigning the
    // whole list drops the failure of the round before, and clearing the commands makes the last
    // one belong to this round.
    fake.recorder.failing = {{c.failing, 275}};
    fake.recorder.commands.clear();
    d().Click(h(), kRecord);
    EXPECT_EQ(d().checked[kRecord], c.recordingStarts);
    // When the start fails, the take is already over and the Record button is up again, so there
    // is nothing to stop. The checks that follow hold for both paths: no last recording, no ticked
    // button and no timer 1 left running.
    if (c.recordingStarts) d().Click(h(), kStop);
    EXPECT_EQ(d().texts[kStatus], c.status);
    EXPECT_NE(d().texts[kLog].find("mci error 275"), std::string::npos);
    EXPECT_TRUE(LastRecording().empty());
    EXPECT_FALSE(d().checked[kRecord]);
    EXPECT_EQ(d().timers.count(1), 0u);
    // A device that was opened is closed again.
    if (std::string(c.failing) != "open new") {
      EXPECT_EQ(fake.recorder.commands.back(), "close capture");
    }
  }
}

TEST_F(RecorderWindow, ASaveThatLeavesNoFileIsNotReportedAsWritten) {
  fake.recorder.savedBytes.clear();
  d().Click(h(), kRecord);
  std::filesystem::remove_all(fake.HostPath("Rec"));  // the folder went away meanwhile
  d().Click(h(), kStop);
  // Only the absence of the success text is checked, so the exact wording of the failure may
  // change. The save command itself reports no error here, which means the program has to look for
  // the file before it calls the take written.
  EXPECT_EQ(d().texts[kStatus].find("WAV file written"), std::string::npos);
  EXPECT_TRUE(LastRecording().empty());
}

// A take as the system saves it: the 44-byte header of 16-bit mono PCM, then the sound.
std::string WaveFile(const std::string& sound, const std::string& chunksBeforeData = "") {
  // Writes a number as four bytes, lowest first, as wave files store it: 44100 is AC44 in hex and
  // becomes 44 AC 00 00.
  auto u32 = [](uint32_t v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[size_t(i)] = char(v >> (8 * i) & 0xFF);
    return b;
  };
  // The format chunk has 16 bytes: PCM, one channel, 44100 samples a second, 88200 bytes a second
  // (44100 times 2), 2 bytes a sample, 16 bits. The short pieces are given with their length
  // because their zero bytes would end an ordinary C string.
  std::string fmt = std::string("fmt ") + u32(16) + std::string("\x01\x00\x01\x00", 4) + u32(44100) + u32(88200) +
                    std::string("\x02\x00\x10\x00", 4);
  std::string body = "WAVE" + fmt + chunksBeforeData + "data" + u32(uint32_t(sound.size())) + sound;
  // The RIFF size counts what follows its own field. Without sound the body is 4 + 24 + 8 = 36
  // bytes, which with the 8 bytes in front makes the 44-byte header.
  return "RIFF" + u32(uint32_t(body.size())) + body;
}

TEST(RecorderTakes, OnlyAWaveWithAnEmptyOrMissingDataChunkHoldsNoSound) {
  const std::string list = std::string("LIST") + std::string("\x04\0\0\0", 4) + "INFO";
  // The length field says 3 but four bytes follow. A reader that skips only 3 lands on the padding
  // byte and misses the data chunk behind it.
  const std::string odd = std::string("junk") + std::string("\x03\0\0\0", 4) + "abc" + '\0';  // padded to even
  // 12 bytes of RIFF and WAVE plus 24 of the format chunk make 36, so the cut falls just before
  // "data".
  const std::string header = WaveFile("").substr(0, 36);  // RIFF, WAVE and fmt, no data chunk
  const struct {
    const char* what;
    std::string bytes;
    bool noSound;
  } cases[] = {
      {"header only", WaveFile(""), true},
      {"two bytes of sound", WaveFile("\x01\x02"), false},
      {"a list chunk, then no sound", WaveFile("", list), true},
      {"an odd chunk, then sound", WaveFile("\x7f\x7f", odd), false},
      {"an odd chunk, then no sound", WaveFile("", odd), true},
      {"no data chunk", header, true},
      {"a chunk running past the end", header + "LIST" + std::string("\xf4\xff\xff\xff", 4), false},
      {"empty", "", false},
      {"not RIFF", std::string(44, 'w'), false},
      {"RIFF but not WAVE", "RIFF" + std::string(4, '\0') + "AVI " + std::string(32, '\0'), false},
  };
  // Only a well-formed wave may be called soundless, as that answer leads to the take being
  // removed; broken or foreign bytes give false. In the overrunning chunk the length is FFFFFFF4
  // in hex: added to position 44 in 32 bits it would wrap round to 32, back inside the file, so
  // the sum must not be trusted to stay beyond the end.
  for (const auto& c : cases) EXPECT_EQ(WaveHoldsNoSound(c.bytes), c.noSound) << c.what;
}

TEST_F(RecorderWindow, ATakeWithoutSoundIsRemovedAndToldAsSuch) {
  struct Case {
    int language;
    std::string saved;
    const char* status;
  } cases[] = {{1, WaveFile(""), "No sound was captured.\r\n Nothing was kept."},
               {0, WaveFile(""), "Aucun son n'a été capté.\r\n Rien n'a été conservé."},
               {1, "", "No sound was captured.\r\n Nothing was kept."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status + std::to_string(c.saved.size()));
    Config().EnglishLang = c.language;
    // The last case saves no bytes at all and must read the same to the user. WaveHoldsNoSound is
    // false for empty bytes, so the window's answer cannot rest on that function alone.
    fake.recorder.savedBytes = c.saved;
    d().Click(h(), kRecord);
    d().Click(h(), kStop);
    EXPECT_EQ(d().texts[kStatus], c.status);
    EXPECT_FALSE(std::filesystem::exists(WavHost()));
    EXPECT_TRUE(LastRecording().empty());
    EXPECT_FALSE(d().checked[kRecord]);
    EXPECT_EQ(d().caption, "Recorder");
    // A take that was thrown away leaves no last recording, so Convert finds nothing to work on
    // and the encoder is not run.
    d().Click(h(), kConvert);
    EXPECT_TRUE(fake.recorder.runs.empty()) << "nothing to convert";
  }
  Config().EnglishLang = 1;
  // The smallest sound is kept as any take.
  fake.recorder.savedBytes = WaveFile("\x01\x00");
  d().Click(h(), kRecord);
  d().Click(h(), kStop);
  EXPECT_EQ(d().texts[kStatus], "Temp file erased.\r\n WAV file written to disk.");
  EXPECT_EQ(test::ReadHostFile(WavHost()), WaveFile("\x01\x00"));
  EXPECT_EQ(LastRecording(), Wav());
}

TEST_F(RecorderWindow, AFailedSaveLeavesNoFileOfItsOwnAndNeverRemovesAnOlderOne) {
  fake.recorder.failing = {{"save capture", 275}};
  fake.recorder.failedSaveLeaves = "";  // what a full disk leaves
  d().Click(h(), kRecord);
  d().Click(h(), kStop);
  EXPECT_EQ(d().texts[kStatus], "WAV file not written\r\n (see the log below).");
  // The failed save left an empty file behind, and it must be gone: nothing of that name existed
  // before the take, so the file can only be this save's own.
  EXPECT_FALSE(std::filesystem::exists(WavHost()));
  EXPECT_TRUE(LastRecording().empty());
  Config().EnglishLang = 0;
  d().Click(h(), kRecord);
  d().Click(h(), kStop);
  EXPECT_EQ(d().texts[kStatus], "Fichier WAV non écrit\r\n (voir le log ci-dessous).");
  EXPECT_FALSE(std::filesystem::exists(WavHost()));
  Config().EnglishLang = 1;
  // A file of the same name that was there before the save is not this save's to remove.
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "failed save" : "take without sound");
    test::WriteHostFile(WavHost(), "an older take");
    fake.recorder.failing.clear();
    if (sound) fake.recorder.failing = {{"save capture", 275}};
    // Without a value the failing save touches no file, so the older take keeps its bytes. In the
    // second round the save succeeds and overwrites it with a bare header; that file stays as
    // well, because the name was already in use before the save.
    fake.recorder.failedSaveLeaves.reset();
    fake.recorder.savedBytes = WaveFile("");
    d().Click(h(), kRecord);
    d().Click(h(), kStop);
    ASSERT_TRUE(std::filesystem::exists(WavHost()));
    EXPECT_EQ(test::ReadHostFile(WavHost()), sound ? "an older take" : WaveFile(""));
    EXPECT_TRUE(LastRecording().empty());
  }
}

TEST_F(RecorderWindow, ConvertRunsTheProgramFoldersEncoderAndRemovesTheWavOnlyOnSuccess) {
  const struct {
    const char* name;
    bool starts;
    uint32_t exitCode;
    const char* mp3;  // what the encoder leaves; nullptr: nothing
    bool wavRemoved;
  } cases[] = {{"success", true, 0, "ID3 mp3 bytes", true},
               {"failed", true, 1, "partial", false},
               {"no output", true, 0, nullptr, false},
               {"empty output", true, 0, "", false},
               {"not started", false, 0, nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    d().Click(h(), kRecord);
    d().Click(h(), kStop);
    ASSERT_TRUE(std::filesystem::exists(WavHost()));
    // Convert refuses to run when the target exists, so the MP3 of the round before has to go
    // first.
    std::filesystem::remove(Mp3Host());
    fake.recorder.runs.clear();
    // Stands in for the encoder: returning false means it could not be started, otherwise the exit
    // code tells how it ended. The WAV may go only when the program started, ended with 0 and left
    // an MP3 that is not empty; each failing case breaks one of these.
    fake.recorder.encoder = [&](const test::FakeRecorder::Run&, uint32_t& exitCode) {
      if (!c.starts) return false;
      if (c.mp3) test::WriteHostFile(Mp3Host(), c.mp3);
      exitCode = c.exitCode;
      return true;
    };
    // Steps the preset from the first to "tape", and Previous at the end of the round steps back.
    // Without that the next round would encode with "phon+" and the expected arguments would no
    // longer match.
    d().Click(h(), kNext);
    d().Click(h(), kConvert);
    ASSERT_EQ(fake.recorder.runs.size(), 1u);
    EXPECT_EQ(fake.recorder.runs[0].program, fake.folder + "lame.exe");
    EXPECT_EQ(fake.recorder.runs[0].arguments, "--preset tape \"" + Wav() + "\" \"" + Mp3() + "\"");
    EXPECT_EQ(std::filesystem::exists(WavHost()), !c.wavRemoved);
    // Compares two truth values, so the success text must appear exactly when the WAV was removed
    // and in no other case.
    EXPECT_EQ(d().texts[kStatus] == "MP3 file written to disk.\r\n WAV file erased.", c.wavRemoved);
    EXPECT_NE(d().texts[kLog].find("\r\nLame --preset tape"), std::string::npos);
    EXPECT_EQ(d().timers.count(1), 0u);
    d().Click(h(), kPrevious);
  }
}

TEST_F(RecorderWindow, AnMp3ThatExistsAlreadyIsNeverWrittenOver) {
  d().Click(h(), kRecord);
  d().Click(h(), kStop);
  test::WriteHostFile(Mp3Host(), "the user's own");
  d().Click(h(), kConvert);
  EXPECT_TRUE(fake.recorder.runs.empty());
  EXPECT_EQ(test::ReadHostFile(Mp3Host()), "the user's own");
  EXPECT_TRUE(std::filesystem::exists(WavHost()));
}

TEST_F(RecorderWindow, ConvertBeforeAnyRecordingDoesNothing) {
  d().Click(h(), kConvert);
  EXPECT_TRUE(fake.recorder.runs.empty());
  EXPECT_EQ(d().texts[kStatus], "Iddle...");
}

TEST_F(RecorderWindow, WhileConvertingRecordAndClosingWaitForTheEncoder) {
  d().Click(h(), kRecord);
  d().Click(h(), kStop);
  size_t sent = 0;
  // Called while the encoder is running, as if the user clicked during the conversion. Record and
  // the second Convert are ignored, whereas a request to close is remembered and carried out once
  // the run has ended.
  fake.recorder.duringRun = [&] {
    sent = fake.recorder.commands.size();
    d().Click(h(), kRecord);
    d().Click(h(), kConvert);
    h().OnClose(d());
    h().OnEscape(d());
    EXPECT_FALSE(d().closed);
    EXPECT_EQ(fake.recorder.commands.size(), sent);
    EXPECT_FALSE(d().checked[kRecord]);
  };
  d().Click(h(), kConvert);
  EXPECT_EQ(fake.recorder.runs.size(), 1u);
  EXPECT_TRUE(d().closed);  // the close asked for meanwhile
  EXPECT_EQ(fake.recorder.commands.back(), "close all");
}

TEST_F(RecorderWindow, EscAndTheCloseBoxNeverStartARecording) {
  for (bool esc : {true, false}) {
    if (d().closed) OpenRecorder();
    fake.recorder.commands.clear();
    if (esc) h().OnEscape(d());
    else h().OnClose(d());
    // With no take running, closing sends "close all" and nothing else. The exact list also proves
    // that neither way out set off the Record button.
    EXPECT_EQ(fake.recorder.commands, std::vector<std::string>{"close all"});
    EXPECT_TRUE(d().closed);
    Destroyed();
  }
}

TEST_F(RecorderWindow, ClosingWhileRecordingAsksAndNoKeepsRecording) {
  d().Click(h(), kRecord);
  // The first answer is No: the window stays and the take goes on. The second attempt uses Esc
  // with Yes, so both ways of closing are seen to respect a running take.
  fake.window.messageAnswers = {kIdNo};
  h().OnClose(d());
  ASSERT_EQ(fake.window.messages.size(), 1u);
  EXPECT_EQ(fake.window.messages[0].text, "Cancel current recording ?");
  EXPECT_EQ(fake.window.messages[0].caption, "Ongoing Recording...");
  EXPECT_EQ(fake.window.messages[0].style, kMbQuestionYesNo);
  EXPECT_FALSE(d().closed);
  EXPECT_TRUE(d().checked[kRecord]);
  fake.window.messageAnswers = {kIdYes};
  fake.recorder.commands.clear();
  h().OnEscape(d());
  EXPECT_TRUE(d().closed);
  // Never "close all" during a take (it faults on the system's recording thread): the take
  // stops first, then its device is closed alone, and nothing is saved.
  EXPECT_EQ(fake.recorder.commands, (std::vector<std::string>{"stop capture", "close capture"}));
  EXPECT_TRUE(WaitedOnceAfterTheStop(fake.recorder));
  EXPECT_TRUE(LastRecording().empty());
  EXPECT_EQ(d().timers.count(1), 0u);
  fake.recorder.commands.clear();
  // The device was already closed when the window closed, so the destroy step that follows must
  // find nothing left to do.
  Destroyed();
  EXPECT_TRUE(fake.recorder.commands.empty()) << "the device was closed twice";
}

TEST_F(RecorderWindow, TheProgramEndingWhileRecordingStopsAndClosesTheDevice) {
  d().Click(h(), kRecord);
  fake.recorder.commands.clear();
  ShutDownRecorder();
  // The same order as when a take is cancelled by closing the window: stop, wait, close the
  // device, and no save in between.
  EXPECT_EQ(fake.recorder.commands, (std::vector<std::string>{"stop capture", "close capture"}));
  EXPECT_TRUE(WaitedOnceAfterTheStop(fake.recorder));
}

TEST_F(RecorderWindow, OptionsStoreTheirSettingsAndReplaceUnknownOnes) {
  Destroyed();
  // The fixture's window has to be closed and destroyed before the settings change, so that
  // OpenRecorder builds a second one that meets the unknown values. It replaces them in the
  // settings themselves, not just in what it shows.
  h().OnClose(d());
  Destroyed();
  Config().presetWAV = "Tape";
  Config().presetMP3 = "--preset extreme";
  OpenRecorder();
  ASSERT_EQ(fake.window.modeless.size(), 2u);
  EXPECT_EQ(Config().presetWAV, "AudioCD");
  EXPECT_EQ(Config().presetMP3, "--preset cd");
  EXPECT_TRUE(d().checked[kAudioCd]);
  EXPECT_EQ(d().texts[kPreset], "preset CDs: Stereo, 192 KB/sec          ");
  d().Click(h(), kRadio);
  EXPECT_EQ(Config().presetWAV, "Radio");
  EXPECT_FALSE(d().checked[kAudioCd]);
  EXPECT_NE(d().texts[kWavSpec].find("22.050 kHz"), std::string::npos);
  // Two clicks take the preset from "cd" through "tape" to "phon+"; the other two must leave it
  // there.
  for (int i = 0; i < 4; ++i) d().Click(h(), kNext);
  EXPECT_EQ(Config().presetMP3, "--preset phon+");
  d().Click(h(), kRecord);
  // Radio was chosen with the window open, and the very next take already uses its rate of 22050.
  EXPECT_NE(std::find(fake.recorder.commands.begin(), fake.recorder.commands.end(),
                      "set capture channels 1 samplespersec  22050"),
            fake.recorder.commands.end());
}

TEST_F(RecorderWindow, TheFolderBrowserChoiceBecomesTheAudioFolder) {
  // The second answer is empty, as when the browser is cancelled, and must leave the folder chosen
  // first in place.
  fake.desktop.folderAnswers = {R"(C:\Music\)", ""};
  d().Click(h(), kBrowse);
  ASSERT_EQ(fake.desktop.folderBrowsers.size(), 1u);
  EXPECT_EQ(fake.desktop.folderBrowsers[0].caption, "Browse for folder");
  EXPECT_EQ(Config().AudioDir, R"(C:\Music\)");
  EXPECT_EQ(d().texts[kFolder], R"(C:\Music\)");
  d().Click(h(), kBrowse);
  EXPECT_EQ(Config().AudioDir, R"(C:\Music\)");
}

TEST_F(RecorderWindow, PagesShowTheirOwnControls) {
  EXPECT_TRUE(d().Shown(kLog));
  EXPECT_FALSE(d().Shown(kFolder));
  d().Click(h(), kOptionsPage);
  // These loops rely on the ids of each page being consecutive: kAudioCd to kFooterLine for the
  // options, kLog to kTapeIcon for the main page. A new control is covered only if its id falls
  // within its page's range.
  for (int id = kAudioCd; id <= kFooterLine; ++id) EXPECT_TRUE(d().Shown(id)) << id;
  for (int id = kLog; id <= kTapeIcon; ++id) EXPECT_FALSE(d().Shown(id)) << id;
  EXPECT_TRUE(d().checked[kOptionsPage]);
  EXPECT_FALSE(d().checked[kMainPage]);
}

TEST_F(RecorderWindow, ASecondOpenFlashesTheWindow) {
  OpenRecorder();
  EXPECT_EQ(fake.window.modeless.size(), 1u);
  EXPECT_EQ(d().flashes, (std::vector<std::pair<int, int>>{{6, 500}}));
}

// The last recording belongs to its run: the next platform's Convert has nothing to encode.
TEST(RecorderState, TheLastRecordingGoesWithTheProgramState) {
  {
    // The inner block ends this platform, and its dialogs with it, before the second one is built.
    // The test resets nothing itself, so forgetting the last recording has to come from that
    // change of platform.
    test::FakePlatform first;
    Config().AudioDir = first.folder;
    OpenRecorder();
    ASSERT_EQ(first.window.modeless.size(), 1u);
    test::FakeDialog& d = *first.window.modeless.back();
    DialogHandler& h = *first.window.modelessHandlers.back();
    d.Click(h, kRecord);
    d.Click(h, kStop);
    ASSERT_EQ(LastRecording(), first.folder + "2024-03-05_14h07m09.wav");
  }
  test::FakePlatform fake;
  EXPECT_TRUE(LastRecording().empty());
  OpenRecorder();
  ASSERT_EQ(fake.window.modeless.size(), 1u);
  test::FakeDialog& d = *fake.window.modeless.back();
  d.Click(*fake.window.modelessHandlers.back(), kConvert);
  EXPECT_TRUE(fake.recorder.runs.empty());
  EXPECT_EQ(d.texts[kStatus], "Iddle...");
}

}  // namespace
}  // namespace qm
