// The Recorder window on the real exe: a recording through the system's sound stack (a tone
// played into the run's own sound server comes back in the WAV), conversion by the stand-in
// lame.exe that runs the host's real LAME encoder, and a failing encoder that keeps the WAV.
#include <cmath>
#include <cstdlib>

#include "harness.h"
#include "host_shell.h"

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

class Recorder : public ProgramFolder {
 protected:
  // A failed ASSERT here leaves only this helper, not the test, so the tests check window_ again
  // after calling it.
  void Open(App& app) {
    ASSERT_TRUE(app.Start());
    app.Command(qm::kCmdRecorder);
    window_ = app.WaitDialog("Recorder");
    ASSERT_NE(window_, nullptr) << app.DescribeWindows();
  }
  // A press as a click does it (a posted WM_COMMAND would not move a radio button).
  void Press(int id) { PostMessageW(GetDlgItem(window_, id), BM_CLICK, 0, 0); }
  std::string Status() const { return ControlText(GetDlgItem(window_, kStatus)); }
  // Needs window_ from Open. The take lasts as long as the tone plays, or until the window title
  // shows the given second; without a tone, seconds must be a single digit to fit the "00:00:0"
  // text.
  void Record(int seconds, bool tone) {
    Press(kRecord);
    ASSERT_TRUE(Becomes(std::string("Recording to temp file..."), [&] { return Status(); }));
    if (tone) {
      // 1000 Hz at an eighth of full scale, for the whole take, into the run's null sink.
      std::string toneFile = Path("tone.wav");
      // The two commands are joined by &&, so 0 means that the tone was both made and played to
      // its end.
      ASSERT_EQ(RunOnHost("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=1000:duration=" +
                            std::to_string(seconds) + " -ac 1 -ar 44100 " + HostPathQuoted(toneFile) + " && paplay " +
                            HostPathQuoted(toneFile),
                        Path("tone.done"), 30000),
                0);
    } else {
      ASSERT_TRUE(Becomes(std::string("Recorder | 00:00:0") + std::to_string(seconds),
                          [&] { return WindowTitle(window_); }, seconds * 1000 + 3000));
    }
    // 11 is the length of "Recorder | ", which leaves the time alone.
    EXPECT_EQ(ControlText(GetDlgItem(window_, kElapsed)), WindowTitle(window_).substr(11));
    Shot("recorder-main-recording");
    Press(kStop);
    // Waiting for this text ensures that the WAV is on disk before a test lists the folder.
    ASSERT_TRUE(Becomes(std::string("Temp file erased.\r\n WAV file written to disk."), [&] { return Status(); }));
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
  std::vector<std::string> wavs = FilesNamed(Dir(), "*.wav");
  // Record puts its tone in the same folder, and it would be counted as a second recording.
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
    // One second at 22050 Hz, one channel and 8 bits is 22050 bytes.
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
  std::vector<std::string> wavs = FilesNamed(audio, "*.wav");
  ASSERT_EQ(wavs.size(), 1u);
  // The full path without its extension, shared by the WAV and the MP3.
  const std::string stem = audio + wavs[0].substr(0, 19);
  // Must exist before Convert is pressed, as that starts the encoder.
  Put("lame-slow.txt", "");
  Press(kConvert);
  ASSERT_TRUE(Becomes(std::string("Converting WAV to MP3..."), [&] { return Status(); }));
  // The window keeps answering: the time runs, and Record waits for the encoder.
  ASSERT_TRUE(Becomes(std::string("Recorder | 00:00:02"), [&] { return WindowTitle(window_); }, 6000));
  Press(kRecord);
  ASSERT_TRUE(Becomes(std::string("MP3 file written to disk.\r\n WAV file erased."), [&] { return Status(); }, 60000))
      << Get("lame-args.txt");
  // The press made during the conversion must not leave the button down.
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
  std::vector<std::string> wavs = FilesNamed(Dir(), "*.wav");
  ASSERT_EQ(wavs.size(), 1u);
  // The bytes are kept to show that the failed conversion leaves the WAV unaltered, not merely
  // present.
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

}  // namespace
}  // namespace e2e
