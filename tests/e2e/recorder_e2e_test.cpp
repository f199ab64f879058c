// The Recorder window on the real exe: a recording through the system's sound stack (a tone
// played into the run's own sound server comes back in the WAV), conversion by the stand-in
// lame.exe that runs the host's real LAME encoder, and a failing encoder that keeps the WAV.
#include <cmath>
#include <cstdlib>

#include "harness.h"
#include "host_shell.h"

#include <tlhelp32.h>

namespace e2e {
namespace {

using namespace qm::recorder_window;

// Returns bare file names, without the folder. The pattern is appended straight to dir, so dir
// must end in a backslash. No match gives an empty vector, which the tests use to show that no
// file was written.
std::vector<std::string> FilesNamed(const std::string& dir, const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA((dir + pattern).c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileA has already filled in the first match, so the name is stored before the search
  // moves on.
  do names.push_back(data.cFileName);
  while (FindNextFileA(h, &data));
  FindClose(h);
  return names;
}

// samples keeps the raw bytes of the data chunk; bits tells how to read them, one unsigned byte
// per sample at 8 bits and a signed low-byte-first pair otherwise.
struct Wave {
  int channels = 0, rate = 0, bits = 0;
  std::string samples;
};
// Walks the chunks that follow the 12-byte RIFF header and stops at the first data chunk. The
// result is true only if a fmt chunk came before it, so the format fields are filled whenever the
// samples are accepted.
bool ParseWave(const std::string& b, Wave* w) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return false;
  // The cast to uint8_t keeps bytes of 0x80 and above from being sign-extended into the upper
  // bits.
  auto u16 = [&](size_t at) { return int(uint8_t(b[at])) | int(uint8_t(b[at + 1])) << 8; };
  auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
  bool fmt = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = u32(at + 4);
    // 24 is the 8-byte chunk header plus the 16 bytes of format fields, the last of which is read
    // at offset 22.
    if (!b.compare(at, 4, "fmt ") && at + 24 <= b.size()) {
      w->channels = u16(at + 10), w->rate = int(u32(at + 12)), w->bits = u16(at + 22), fmt = true;
    } else if (!b.compare(at, 4, "data")) {
      w->samples = b.substr(at + 8, size);
      return fmt;
    }
    // Chunks are padded to an even length, and the size field leaves the pad byte out: a size of 5
    // moves on by 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  return false;
}

// The strongest tone's frequency from upward crossings of the middle, over the loud part only.
double ToneFrequency(const Wave& w, double* peak) {
  // Both sample widths are scaled to -1..1 around zero, so that one crossing test serves both; at
  // 8 bits the middle is 128.
  std::vector<double> s;
  if (w.bits == 8)
    for (unsigned char c : w.samples) s.push_back((c - 128) / 128.0);
  else
    for (size_t i = 0; i + 1 < w.samples.size(); i += 2)
      s.push_back(int16_t(uint8_t(w.samples[i]) | uint8_t(w.samples[i + 1]) << 8) / 32768.0);
  *peak = 0;
  for (double v : s) *peak = std::max(*peak, std::fabs(v));
  // first starts at s.size() to mean "none yet"; no crossing can have that index.
  size_t first = s.size(), last = 0, crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    // A recording whose peak is 0.05 or less counts no crossings, so near silence gives 0 instead
    // of the frequency of its noise.
    if (s[i - 1] < 0 && s[i] >= 0 && *peak > 0.05) {
      if (first == s.size()) first = i;
      last = i;
      ++crossings;
    }
  }
  if (crossings < 2 || w.rate == 0) return 0;
  // n crossings enclose n - 1 periods. Crossings at samples 10, 32 and 54 at 22050 Hz give 2 *
  // 22050 / 44, about 1002 Hz.
  return double(crossings - 1) * w.rate / double(last - first);
}

// Whether Wine's debugger (started for an unhandled fault in any program of the prefix) runs
// at some moment within timeoutMs.
bool DebuggerStarts(int timeoutMs) {
  return WaitFor(
      [] {
        HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snap == INVALID_HANDLE_VALUE) return false;
        PROCESSENTRY32W e{};
        e.dwSize = sizeof e;
        bool found = false;
        for (BOOL more = Process32FirstW(snap, &e); more && !found; more = Process32NextW(snap, &e))
          found = _wcsicmp(e.szExeFile, L"winedbg.exe") == 0;
        CloseHandle(snap);
        return found;
      },
      timeoutMs, 20);
}

class Recorder : public ProgramFolder {
 protected:
  void Open(App& app) {
    ASSERT_TRUE(app.Start());
    app.Command(qm::kCmdRecorder);
    window_ = app.WaitDialog("Recorder");
    ASSERT_NE(window_, nullptr) << app.DescribeWindows();
  }
  // A press as a click does it (a posted WM_COMMAND would not move a radio button).
  void Press(int id) { PostMessageW(GetDlgItem(window_, id), BM_CLICK, 0, 0); }
  std::string Status() const { return ControlText(GetDlgItem(window_, kStatus)); }
  void Record(int seconds, bool tone) {
    Press(kRecord);
    ASSERT_TRUE(Becomes(std::string("Recording to temp file..."), [&] { return Status(); }));
    if (tone) {
      // 1000 Hz at an eighth of full scale, for the whole take, into the run's null sink.
      std::string toneFile = Path("tone.wav");
      ASSERT_EQ(RunOnHost("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=1000:duration=" +
                            std::to_string(seconds) + " -ac 1 -ar 44100 " + HostPathQuoted(toneFile) + " && paplay " +
                            HostPathQuoted(toneFile),
                        Path("tone.done"), 30000),
                0);
    } else {
      ASSERT_TRUE(Becomes(std::string("Recorder | 00:00:0") + std::to_string(seconds),
                          [&] { return WindowTitle(window_); }, seconds * 1000 + 3000));
    }
    EXPECT_EQ(ControlText(GetDlgItem(window_, kElapsed)), WindowTitle(window_).substr(11));
    Shot("recorder-main-recording");
    Press(kStop);
    const std::string saved = "Temp file erased.\r\n WAV file written to disk.";
    if (!std::getenv("QM_E2E_PULSE") && !Becomes(saved, [&] { return Status(); }) &&
        Status() == "No sound was captured.\r\n Nothing was kept.")
      GTEST_SKIP() << "no sound server, and the system has no other capture device: no take is kept";
    ASSERT_TRUE(Becomes(saved, [&] { return Status(); }));
  }
  // Opens the recorder, lets a take run two seconds and stops it: the status must become `status`.
  void TwoSecondTake(App& app, const std::string& status) {
    Open(app);
    ASSERT_NE(window_, nullptr);
    Press(kRecord);
    ASSERT_TRUE(Becomes(std::string("Recording to temp file..."), [&] { return Status(); }));
    ASSERT_TRUE(Becomes(std::string("Recorder | 00:00:02"), [&] { return WindowTitle(window_); }, 5000));
    Press(kStop);
    ASSERT_TRUE(Becomes(status, [&] { return Status(); })) << ControlText(GetDlgItem(window_, kLog));
  }
  // With QM_E2E_SHOTS set to a host folder, the screen as a PNG there, for a person to look at.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("QM_E2E_SHOTS");
    if (!dir) return;
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(RunOnHost("import -window root '" + std::string(dir) + "/" + name + ".png'", Path("shot.done")), 0);
  }
  HWND window_ = nullptr;
};

TEST_F(Recorder, ARecordingHasThePresetsFormatAndHoldsThePlayedTone) {
  Put("Quillmarks.ini", IniText({{"presetWAV", "Radio"}}));
  App app(ExePath());
  Open(app);
  ASSERT_NE(window_, nullptr);
  const bool sound = std::getenv("QM_E2E_PULSE") != nullptr;
  Record(3, sound);
  if (IsSkipped()) return (void)app.Exit();
  std::vector<std::string> wavs = FilesNamed(Dir(), "*.wav");
  wavs.erase(std::remove(wavs.begin(), wavs.end(), "tone.wav"), wavs.end());
  ASSERT_EQ(wavs.size(), 1u);
  EXPECT_EQ(wavs[0].size(), 23u) << wavs[0];  // the 19-character time stamp + ".wav"
  Wave w;
  ASSERT_TRUE(ParseWave(Get(wavs[0]), &w)) << Get(wavs[0]).size() << " bytes";
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.rate, 22050);
  EXPECT_EQ(w.bits, 8);
  std::string log = ControlText(GetDlgItem(window_, kLog));
  EXPECT_NE(log.find("set capture channels 1 samplespersec  22050"), std::string::npos) << log;
  if (!sound) {
    std::printf("recorder: no sound server in this run: the tone is not checked (%zu sample bytes)\n",
                w.samples.size());
  } else {
    double peak = 0;
    double f = ToneFrequency(w, &peak);
    std::printf("recorder: %zu sample bytes, peak %.2f, tone %.1f Hz\n", w.samples.size(), peak, f);
    EXPECT_GT(w.samples.size(), 22050u) << "more than a second of sound";
    EXPECT_GT(peak, 0.06);  // the tone is played at an eighth of full scale
    EXPECT_NEAR(f, 1000.0, 30.0);
  }
  EXPECT_TRUE(app.Exit());
}

TEST_F(Recorder, ConvertGivesTheChosenPresetsMp3BesideTheWavAndRemovesIt) {
  PutHelper("lame.exe");
  // A folder with blanks, typed without its trailing "\\".
  const std::string audio = Path("My Audio\\");
  ASSERT_TRUE(CreateDirectoryA(audio.c_str(), nullptr));
  Put("Quillmarks.ini", IniText({{"AudioDir", Path("My Audio")}}));
  App app(ExePath());
  Open(app);
  ASSERT_NE(window_, nullptr);
  Press(kOptionsPage);
  Press(kNext);
  Press(kNext);
  ASSERT_TRUE(Becomes(std::string("preset Phone+: Mono, 24 KB/sec          "),
                      [&] { return ControlText(GetDlgItem(window_, kPreset)); }));
  Shot("recorder-options");
  Press(kMainPage);
  Record(2, false);
  if (IsSkipped()) return (void)app.Exit();
  std::vector<std::string> wavs = FilesNamed(audio, "*.wav");
  ASSERT_EQ(wavs.size(), 1u);
  const std::string stem = audio + wavs[0].substr(0, 19);
  Put("lame-slow.txt", "");
  Press(kConvert);
  ASSERT_TRUE(Becomes(std::string("Converting WAV to MP3..."), [&] { return Status(); }));
  // The window keeps answering: the time runs, and Record waits for the encoder.
  ASSERT_TRUE(Becomes(std::string("Recorder | 00:00:02"), [&] { return WindowTitle(window_); }, 6000));
  Press(kRecord);
  ASSERT_TRUE(Becomes(std::string("MP3 file written to disk.\r\n WAV file erased."), [&] { return Status(); }, 60000))
      << Get("lame-args.txt");
  EXPECT_EQ(SendMessageW(GetDlgItem(window_, kRecord), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(Get("lame-args.txt"), "--preset\tphon+\t" + stem + ".wav\t" + stem + ".mp3");
  EXPECT_FALSE(FileExists(stem + ".wav"));
  ASSERT_TRUE(FileExists(stem + ".mp3"));
  ASSERT_EQ(RunOnHost("ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels "
                      "-of default=noprint_wrappers=1 " +
                          HostPathQuoted(stem + ".mp3") + " > " + HostPathQuoted(Path("probe.txt")),
                      Path("probe.done")),
            0);
  std::string probe = Get("probe.txt");
  EXPECT_NE(probe.find("codec_name=mp3"), std::string::npos) << probe;
  EXPECT_NE(probe.find("sample_rate=16000"), std::string::npos) << probe;  // what "phon+" gives
  EXPECT_NE(probe.find("channels=1"), std::string::npos) << probe;
  EXPECT_TRUE(app.Exit());
}

TEST_F(Recorder, AFailingEncoderKeepsTheWav) {
  PutHelper("lame.exe");
  Put("lame-fail.txt", "");
  App app(ExePath());
  Open(app);
  ASSERT_NE(window_, nullptr);
  Record(1, false);
  if (IsSkipped()) return (void)app.Exit();
  std::vector<std::string> wavs = FilesNamed(Dir(), "*.wav");
  ASSERT_EQ(wavs.size(), 1u);
  const std::string before = Get(wavs[0]);
  Press(kConvert);
  ASSERT_TRUE(Becomes(true, [&] { return Status().find("WAV file kept.") != std::string::npos; }, 60000)) << Status();
  EXPECT_EQ(Get(wavs[0]), before);
  EXPECT_TRUE(FilesNamed(Dir(), "*.mp3").empty());
  EXPECT_TRUE(app.Exit());
}

TEST_F(Recorder, EscAndTheCloseBoxCloseTheWindowWithoutRecording) {
  App app(ExePath());
  // The first round starts the program through Open; the second reopens the Recorder in the same
  // running program.
  for (bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "close box");
    if (!app.Running()) Open(app);
    else {
      app.Command(qm::kCmdRecorder);
      window_ = app.WaitDialog("Recorder");
    }
    ASSERT_NE(window_, nullptr);
    if (esc) {
      ASSERT_TRUE(app.Key(VK_ESCAPE, kNone, window_));
    } else {
      PostMessageW(window_, WM_CLOSE, 0, 0);
    }
    // Waits until the window is destroyed, not just hidden, so that the next round cannot find the
    // old one.
    ASSERT_TRUE(Becomes(false, [&] { return IsWindow(window_) != 0; }));
    EXPECT_TRUE(FilesNamed(Dir(), "*.wav").empty());
  }
  EXPECT_TRUE(app.Exit());
}

// Yes to "Cancel current recording ?" ends the take and the window; ten times in a row, the
// program keeps answering, keeps no recording and, at Exit, saves the notes typed before.
TEST_F(Recorder, CancellingARecordingTenTimesKeepsTheProgramAndItsNotes) {
  PutPad("Work.qmz", PadImage());
  App app(ExePath());
  ASSERT_TRUE(app.Start(Path("Work.qmz")));
  ASSERT_NO_FATAL_FAILURE(TypeIntoNote(app, 2, "typed before recording"));
  for (int take = 1; take <= 10; ++take) {
    SCOPED_TRACE("take " + std::to_string(take));
    app.Command(qm::kCmdRecorder);
    window_ = app.WaitDialog("Recorder");
    ASSERT_NE(window_, nullptr) << app.DescribeWindows();
    Press(kRecord);
    ASSERT_TRUE(Becomes(std::string("Recording to temp file..."), [&] { return Status(); }));
    // The take has really run (the device delivers) before it is cancelled.
    ASSERT_TRUE(Becomes(std::string("Recorder | 00:00:01"), [&] { return WindowTitle(window_); }, 4000));
    PostMessageW(window_, WM_CLOSE, 0, 0);
    MessageBoxInfo box;
    ASSERT_TRUE(app.WaitMessageBox(&box, "Ongoing Recording...")) << app.DescribeWindows();
    EXPECT_EQ(box.text, "Cancel current recording ?");
    ASSERT_TRUE(app.Answer(box, IDYES));
    ASSERT_TRUE(Becomes(false, [&] { return IsWindow(window_) != 0; }));
    // A fault on the recording thread ends the process soon after, through the debugger.
    ASSERT_FALSE(app.WaitEnded(1000)) << "the program ended";
    ASSERT_FALSE(DebuggerStarts(0)) << "a fault";
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutW(app.Main(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result))
        << "the program no longer answers";
  }
  EXPECT_TRUE(FilesNamed(Dir(), "*.wav").empty()) << "a cancelled take was saved";
  ASSERT_TRUE(app.Exit());
  EXPECT_EQ(app.ExitCode(), 0u);
  PadImage want;
  want.SetText(3, "typed before recording");
  EXPECT_TRUE(HoldsNotes(Path("Work.qmz"), want));
}

// Exit during a take stops it and closes the device the same way: the program ends cleanly,
// its notes saved, and keeps no recording.
TEST_F(Recorder, ExitDuringATakeEndsCleanlyAndSavesTheNotes) {
  PutPad("Work.qmz", PadImage());
  App app(ExePath());
  ASSERT_TRUE(app.Start(Path("Work.qmz")));
  ASSERT_NO_FATAL_FAILURE(TypeIntoNote(app, 0, "typed during a take"));
  app.Command(qm::kCmdRecorder);
  window_ = app.WaitDialog("Recorder");
  ASSERT_NE(window_, nullptr) << app.DescribeWindows();
  Press(kRecord);
  ASSERT_TRUE(Becomes(std::string("Recorder | 00:00:01"), [&] { return WindowTitle(window_); }, 4000));
  ASSERT_TRUE(app.Exit());
  // A fault on the recording thread while the process ends leaves its exit code alone.
  EXPECT_FALSE(DebuggerStarts(2000)) << "a fault at the end";
  EXPECT_EQ(app.ExitCode(), 0u);
  EXPECT_TRUE(FilesNamed(Dir(), "*.wav").empty());
  PadImage want;
  want.SetText(1, "typed during a take");
  EXPECT_TRUE(HoldsNotes(Path("Work.qmz"), want));
}

// Wine's audio drivers, none while this lives (for the programs started meanwhile): the
// system then has no capture device at all. The prefix is this run's own.
class NoAudioDriver {
 public:
  NoAudioDriver() {
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Drivers", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &key_, nullptr) != ERROR_SUCCESS)
      return;
    char value[256];
    DWORD size = sizeof value, type = 0;
    if (RegQueryValueExA(key_, "Audio", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
        type == REG_SZ)
      before_.assign(value, size && value[size - 1] == 0 ? size - 1 : size), had_ = true;
    set_ = RegSetValueExA(key_, "Audio", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1) == ERROR_SUCCESS;
  }
  ~NoAudioDriver() {
    if (!key_) return;
    if (had_)
      RegSetValueExA(key_, "Audio", 0, REG_SZ, reinterpret_cast<const BYTE*>(before_.c_str()), DWORD(before_.size() + 1));
    else
      RegDeleteValueA(key_, "Audio");
    RegCloseKey(key_);
  }
  bool Set() const { return set_; }

 private:
  HKEY key_ = nullptr;
  std::string before_;
  bool had_ = false, set_ = false;
};

// Without a capture device the system still saves a take, with no sound in it: the window
// says so instead of "WAV file written", and leaves no file behind.
TEST_F(Recorder, ATakeWithoutACaptureDeviceIsNotSavedAndSaysSo) {
  PutHelper("lame.exe");
  NoAudioDriver noDevice;
  ASSERT_TRUE(noDevice.Set());
  App app(ExePath());
  ASSERT_NO_FATAL_FAILURE(TwoSecondTake(app, "No sound was captured.\r\n Nothing was kept."));
  EXPECT_TRUE(FilesNamed(Dir(), "*.wav").empty());
  Shot("recorder-no-sound");
  // Nothing was saved, so there is nothing to convert.
  Press(kConvert);
  Sleep(500);
  EXPECT_FALSE(Has("lame-args.txt")) << "the encoder ran";
  EXPECT_EQ(Status(), "No sound was captured.\r\n Nothing was kept.");
  EXPECT_TRUE(app.Exit());
}

// The audio folder on the small tmpfs of tools/run-e2e, filled up: the save fails, the window
// says so, and no empty file is left there.
TEST_F(Recorder, ASaveOnAFullDiskLeavesNoFileAndSaysSo) {
  char root[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("QM_E2E_SMALL_DISK", root, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) GTEST_SKIP() << "QM_E2E_SMALL_DISK is not set: tools/run-e2e mounts it as root";
  if (!std::getenv("QM_E2E_PULSE")) GTEST_SKIP() << "no sound server: a take would hold no sound";
  const std::string audio = std::string(root, n) + "recorder-full\\";
  CreateDirectoryA(audio.c_str(), nullptr);
  struct Cleanup {
    std::string folder;
    ~Cleanup() {
      DeleteFileA((folder + "filler").c_str());
      for (const std::string& name : FilesNamed(folder, "*")) DeleteFileA((folder + name).c_str());
      RemoveDirectoryA(folder.c_str());
    }
  } cleanup{audio};
  ASSERT_EQ(RunOnHost("dd if=/dev/zero of=" + HostPathQuoted(audio + "filler") + " bs=4096 2>/dev/null; true",
                      Path("fill.done")),
            0);
  ULARGE_INTEGER free = {};
  ASSERT_TRUE(GetDiskFreeSpaceExA(audio.c_str(), &free, nullptr, nullptr));
  ASSERT_LT(free.QuadPart, 4096u) << "the disk is not full";
  Put("Quillmarks.ini", IniText({{"AudioDir", audio}}));
  App app(ExePath());
  ASSERT_NO_FATAL_FAILURE(TwoSecondTake(app, "WAV file not written\r\n (see the log below)."));
  Shot("recorder-disk-full");
  EXPECT_EQ(FilesNamed(audio, "*.wav"), std::vector<std::string>{}) << "a file was left";
  EXPECT_TRUE(app.Exit());
}

}  // namespace
}  // namespace e2e
