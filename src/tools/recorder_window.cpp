// The Recorder window: WAV recording through the multimedia command strings, MP3 through the
// user's lame.exe, and the Options page with the formats and the audio folder.
#include "tools/recorder_window.h"

#include <cstdio>

#include "appearance/theme.h"
#include "pad/pad.h"
#include "platform/dialog_rows.h"
#include "settings/settings.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "ui/shell_state.h"
#include "ui/tool_window.h"

namespace qm {

using namespace recorder_window;

namespace {

// Drives a sound recorder dialog: it sends command strings to the capture device, saves a take
// under a time-stamped name and can hand that take to an encoder. One static Recorder serves each
// window in turn. OnCommand leads the buttons to StartRecording, StopRecording or Convert, and the
// flags recording_ and converting_ decide which of them may run. The free functions near the end
// build the command texts, and lastRecording_ carries the saved path from StopRecording to
// Convert. A device that has recorded must be stopped, given time and then closed, in that order.
constexpr int kTimerElapsed = 1;
// After "stop capture" the system's recording thread still closes its wave device, calling
// back into the driver; closing the device meanwhile unloads that driver under it (a fault in
// waveInClose). Those last steps take a few milliseconds; this leaves them ample time.
constexpr uint32_t kTakeEndsMs = 250;
// ShowPage walks these as number ranges, so the ids of a page must stay consecutive and the main
// page's must come before those of the options page. A control added outside its range would not
// change with the page.
constexpr int kFirstMain = kLog, kLastMain = kTapeIcon;
constexpr int kFirstOptions = kAudioCd, kLastOptions = kFooterLine;

struct WavFormat {
  const char* setting;
  int bitsPerSample, samplesPerSecond;
};
// The order is that of the format buttons: kAudioCd + i stands for entry i here and for case i of
// WavDescription.
const WavFormat kWavFormats[3] = {{"AudioCD", 16, 44100}, {"Radio", 8, 22050}, {"Phone", 8, 11025}};
const char* const kPresets[3] = {"--preset cd", "--preset tape", "--preset phon+"};

const char* WavDescription(int index) {
  switch (index) {
    case 1:
      return Tr("The wave format for radios: PCM, 22.050 kHz, 8 Bits, Mono, 21 KB/sec",
                "Le format WAV pour radios: PCM, 22.050 kHz, 8 Bits, Mono, 21 KB/sec");
    case 2:
      return Tr("The wave format for telephones: PCM, 11.025 kHz, 8 Bits, Mono, 10 KB/sec",
                "Le format WAV pour téléphones: PCM, 11.025 kHz, 8 Bits, Mono, 10 KB/sec");
    default:
      return Tr("The wave format for burning audio CDs: PCM, 44.100 kHz, 16 Bits, Stereo, 172 KB/sec",
                "Le format WAV pour graver les CDs audio: PCM, 44.100 kHz, 16 Bits, Stereo, 172 KB/sec");
  }
}

// The index goes into the array unchecked and must be 0 to 2. Mp3PresetIndex and StepMp3Preset
// keep preset_ in that range.
std::string PresetDescription(int index) {
  const char* texts[3] = {"preset CDs: Stereo, 192 KB/sec", "preset Tape: Stereo, 112 KB/sec",
                          "preset Phone+: Mono, 24 KB/sec"};
  return std::string(texts[index]) + std::string(10, ' ');
}

// A folder of that name counts as absent here. Where any entry at all matters, the callers test
// GetAttributes themselves.
bool Exists(const std::string& path) {
  uint32_t a = Sys().files->GetAttributes(path);
  return a != kInvalidAttributes && !(a & kAttrDirectory);
}

// A saved take of at most a few header chunks: read to see whether it holds any sound.
bool TakeHoldsNoSound(const std::string& wav) {
  constexpr int64_t kMostHeaderBytes = 4096;
  int64_t size = Sys().files->FileSize(wav);
  if (size == 0) return true;
  // A negative size is a failed query and a larger file is taken to hold sound. Both answer false,
  // as does a failed read below, so in doubt the take is kept.
  if (size < 0 || size > kMostHeaderBytes) return false;
  std::string bytes;
  return Sys().files->ReadFile(wav, bytes, uint64_t(kMostHeaderBytes)) && WaveHoldsNoSound(bytes);
}

// recording_ and converting_ are never true together: OnCommand refuses Record during a conversion
// and Convert during a recording. The object outlives its window, so lastRecording_ is still there
// when the window is opened again.
class Recorder : public ToolWindow, public DialogHandler {
 public:
  void OnInit(DialogHost& d) override;
  void OnCommand(DialogHost& d, int id) override;
  void OnClose(DialogHost& d) override { CloseRequest(d); }
  void OnEscape(DialogHost& d) override { CloseRequest(d); }
  void OnTimer(DialogHost& d, int id) override;
  void OnDestroy(DialogHost&) override;
  void ShutDown();
  const std::string& LastRecording() const { return lastRecording_; }

 protected:
  void Create() override;
  void Flash() override {
    if (host_) host_->Frame()->Flash(6, 500);
  }

 private:
  void ShowPage(DialogHost& d, bool options);
  void Log(DialogHost& d, const std::string& line);
  void ShowButtons(DialogHost& d);
  void StartRecording(DialogHost& d);
  void StopRecording(DialogHost& d);
  void Convert(DialogHost& d);
  void CloseRequest(DialogHost& d);
  void CloseNow(DialogHost& d);
  void EndTimer(DialogHost& d);
  void SelectFormat(DialogHost& d, int index);
  void ShowPreset(DialogHost& d);
  // Sends and logs one command; false (with the status showing the system's text) on failure.
  bool Send(DialogHost& d, const std::string& command);

  // Null while no window is open. OnDestroy clears it, which is how Convert learns that its window
  // went away during the wait.
  DialogHost* host_ = nullptr;
  // closeAfterConversion_ remembers a close asked for while the encoder ran; Convert carries it
  // out at its end.
  bool recording_ = false, converting_ = false, closeAfterConversion_ = false;
  uint32_t start_ = 0;
  int format_ = 0, preset_ = 0;
  // The whole text of the log box, which Log extends and writes back in full.
  std::string log_;
  std::string lastRecording_;
};

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

void Recorder::Create() {
  host_ = Sys().window->ShowModelessDialog(RecorderLayout(), *this);
  if (!host_) Closed();
}

// The flags are reset because the same object may have served an earlier window. Stored settings
// are replaced by the values they were understood as, so an unknown format name is written back as
// "AudioCD".
void Recorder::OnInit(DialogHost& d) {
  host_ = &d;
  recording_ = converting_ = closeAfterConversion_ = false;
  // Controls laid out in bold (weight 700) keep their own font; the others take the system's icon
  // title font.
  for (const DialogControl& c : RecorderLayout().controls)
    if (c.font.weight != 700) d.UseIconTitleFont(c.id);
  d.SetIcon(kTapeIcon, "TAPE_ico");
  d.SetIcon(kWavIcon, "WAV_ico");
  d.SetIcon(kLameIcon, "LAME_ico");
  ShowButtons(d);
  d.SetChecked(kMainPage, true);
  d.SetChecked(kOptionsPage, false);

  Settings& s = Config();
  format_ = WavFormatIndex(s.presetWAV);
  s.presetWAV = kWavFormats[format_].setting;
  for (int i = 0; i < 3; ++i) d.SetChecked(kAudioCd + i, i == format_);
  d.SetText(kWavSpec, WavDescription(format_));
  preset_ = Mp3PresetIndex(s.presetMP3);
  s.presetMP3 = kPresets[preset_];
  d.SetText(kPreset, PresetDescription(preset_));
  s.AudioDir = AudioFolder(s.AudioDir);
  d.SetText(kFolder, s.AudioDir);
  // The heading comes from the layout in the interface language, and the first logged line is
  // added below it.
  log_ = d.Text(kLog);
  ShowPage(d, false);
  d.CenterOnScreen();
}

// The two buttons are a latched pair that shows recording_, not the last click. Calling this after
// a refused press puts the right one down again.
void Recorder::ShowButtons(DialogHost& d) {
  d.SetChecked(kRecord, recording_);
  d.SetChecked(kStop, !recording_);
}

void Recorder::ShowPage(DialogHost& d, bool options) {
  for (int id = kFirstMain; id <= kLastOptions; ++id) d.Show(id, false);
  int first = options ? kFirstOptions : kFirstMain, last = options ? kLastOptions : kLastMain;
  for (int id = first; id <= last; ++id) d.Show(id, true);
  d.SetChecked(kMainPage, !options);
  d.SetChecked(kOptionsPage, options);
}

void Recorder::Log(DialogHost& d, const std::string& line) {
  log_ += "\r\n" + line;
  d.SetText(kLog, log_);
  d.ScrollToEnd(kLog);
}

// The command is logged before it is sent, so in the log an error stands right below the command
// that caused it. If the device gives no text of its own, the system's text for the code is used.
bool Recorder::Send(DialogHost& d, const std::string& command) {
  Log(d, command);
  std::string error;
  uint32_t code = Sys().recorder->SendMciCommand(command, error);
  if (code == 0) return true;
  if (error.empty()) error = Sys().kernel->ErrorText(code);
  Log(d, error);
  d.SetText(kStatus, error);
  return false;
}

void Recorder::EndTimer(DialogHost& d) {
  d.KillTimer(kTimerElapsed);
  Sys().window->SetPointer(Pointer::kArrow);
}

// The timer and start_ are set before the device is opened, so the time shown includes the
// opening. Any failure has to undo the timer again.
void Recorder::StartRecording(DialogHost& d) {
  d.SetTimer(kTimerElapsed, 1000);
  start_ = Sys().kernel->TickCount();
  log_ = Tr("Log of events :", "Log des évènements :");
  d.SetText(kLog, log_);
  MainWindow& w = *Sys().window;
  w.SetPointer(Pointer::kWait);
  std::vector<std::string> commands = RecordCommands(format_);
  bool ok = true;
  size_t sent = 0;
  // The loop stops at the first failure but still counts that command. A failed open leaves sent
  // at 2 and there is nothing to close; a failure of the first "set" leaves it at 3 and the device
  // must be closed.
  for (; sent < commands.size() && ok; ++sent) ok = Send(d, commands[sent]);
  w.SetPointer(Pointer::kArrow);
  if (!ok) {
    // The device is given back when it was opened at all (the second command).
    if (sent > 2) {
      std::string ignored;
      Sys().recorder->SendMciCommand("close capture", ignored);
    }
    EndTimer(d);
    d.Frame()->SetCaption("Recorder");
    ShowButtons(d);
    return;
  }
  d.SetText(kStatus, Tr("Recording to temp file...", "Enregistrement vers fichier temporaire..."));
  // Set after the last command has succeeded, so that ShutDown talks to the device only when a
  // take is really running.
  recording_ = true;
  ShowButtons(d);
}

// The folder is read from the edit box, so a typed path takes effect here. With "D:\Takes" in the
// box, the setting becomes "D:\Takes\" and the file "D:\Takes\2024-03-05_14h07m09.wav".
void Recorder::StopRecording(DialogHost& d) {
  Settings& s = Config();
  s.AudioDir = AudioFolder(d.Text(kFolder));
  d.SetText(kFolder, s.AudioDir);
  std::string wav = s.AudioDir + FileTimeStamp(Sys().recorder->UtcNow()) + ".wav";
  std::vector<std::string> commands = StopCommands(wav);
  // Only a file this save made is ever removed again.
  const bool wasThere = Sys().files->GetAttributes(wav) != kInvalidAttributes;
  // The wait must stand between the stop and the close. If the stop fails, the save is skipped,
  // but the close below is still sent.
  bool stopped = Send(d, commands[0]);
  Sys().recorder->Wait(kTakeEndsMs);
  bool saved = stopped && Send(d, commands[1]);
  std::string error;
  // Logged and sent without Send, because a failing close would otherwise put its error in the
  // status over the result of the save.
  Log(d, commands[2]);
  Sys().recorder->SendMciCommand(commands[2], error);  // the device goes back whatever the save did
  // A text here means two things at the end: it replaces the status, and a file left by this save
  // is deleted. When it stays null, the status keeps the error already shown.
  const char* notKept = nullptr;
  if (stopped && !saved) {
    // The system's text for a full disk speaks of a file that "cannot be played"; it stays in the log.
    notKept = Tr("WAV file not written\r\n (see the log below).",
                 "Fichier WAV non écrit\r\n (voir le log ci-dessous).");
  } else if (saved && !Exists(wav)) {
    // The device reported success but there is no file. Clearing saved keeps lastRecording_ on the
    // take before.
    saved = false;
    d.SetText(kStatus, Sys().kernel->ErrorText(kErrorFileNotFound) + "\r\n" + wav);
  } else if (saved && TakeHoldsNoSound(wav)) {
    // Without a capture device the system still saves a take: a header and no sound.
    saved = false;
    notKept = Tr("No sound was captured.\r\n Nothing was kept.",
                 "Aucun son n'a été capté.\r\n Rien n'a été conservé.");
  }
  if (notKept) {
    if (!wasThere && Exists(wav)) Sys().files->DeleteFile(wav);
    d.SetText(kStatus, notKept);
  }
  if (saved) {
    // Reached by a take that exists and holds sound; after any other outcome, Convert still works
    // on the previous one.
    lastRecording_ = wav;
    d.SetText(kStatus, Tr("Temp file erased.\r\n WAV file written to disk.",
                          "Fichier temporaire supprimé.\r\n Fichier WAV enregistré."));
  }
  recording_ = false;
  EndTimer(d);
  d.Frame()->SetCaption("Recorder");
  ShowButtons(d);
}

void Recorder::Convert(DialogHost& d) {
  const std::string wav = lastRecording_;
  if (wav.empty()) return;
  // Beside its WAV, whatever the folder setting says now.
  const std::string mp3 = wav.substr(0, wav.size() - 4) + ".mp3";
  Settings& s = Config();
  const std::string arguments = LameArguments(s.presetMP3, wav, mp3);
  Log(d, "Lame " + arguments);
  // After a successful conversion the WAV is gone while lastRecording_ still names it, so a second
  // press of Convert ends here.
  if (!Exists(wav)) {
    d.SetText(kStatus, Sys().kernel->ErrorText(kErrorFileNotFound) + "\r\n" + wav);
    return;
  }
  // The encoder would write over a file that is not ours to replace.
  if (Sys().files->GetAttributes(mp3) != kInvalidAttributes) {
    d.SetText(kStatus, Tr("The MP3 file exists already:\r\n", "Le fichier MP3 existe déjà :\r\n") + mp3);
    return;
  }
  d.SetTimer(kTimerElapsed, 1000);
  start_ = Sys().kernel->TickCount();
  d.SetText(kStatus, Tr("Converting WAV to MP3...", "Conversion du fichier WAV en MP3..."));
  // The window can still get commands and close requests during the wait below. This flag makes
  // OnCommand refuse them and CloseRequest put them off.
  converting_ = true;
  uint32_t exitCode = 1;
  const std::string lame = Sys().kernel->ProgramFolder() + "lame.exe";
  bool started = Sys().recorder->RunHiddenAndWait(lame, arguments, exitCode);
  // Read at once, before another system call can replace the error code.
  uint32_t startError = started ? 0 : Sys().kernel->LastError();
  converting_ = false;
  // From here on d may refer to a window that no longer exists, so nothing may use it before this
  // test.
  if (!host_) return;  // the program ended meanwhile
  if (!started) {
    d.SetText(kStatus, Sys().kernel->ErrorText(startError) + "\r\n" + lame);
  } else if (exitCode == 0 && Sys().files->FileSize(mp3) > 0) {
    // The WAV is given up only after exit code 0 and an MP3 that is not empty. An encoder that
    // ends well but writes nothing leads to the last branch, and the recording stays.
    if (Sys().files->DeleteFile(wav)) {
      d.SetText(kStatus, Tr("MP3 file written to disk.\r\n WAV file erased.",
                            "Fichier MP3 enregistré.\r\n Fichier WAV supprimé."));
    } else {
      d.SetText(kStatus, Tr("MP3 file written to disk.\r\n WAV file kept: ", "Fichier MP3 enregistré.\r\n Fichier WAV conservé : ") +
                             Sys().kernel->ErrorText(Sys().kernel->LastError()));
    }
  } else {
    char code[16];
    std::snprintf(code, sizeof code, "%lu", static_cast<unsigned long>(exitCode));
    d.SetText(kStatus, Tr("No MP3 file (lame.exe ended with ", "Pas de fichier MP3 (lame.exe a fini avec ") +
                           std::string(code) + Tr(").\r\n WAV file kept.", ").\r\n Fichier WAV conservé."));
  }
  EndTimer(d);
  d.Frame()->SetCaption("Recorder");
  // Must stay last, as the lines above still use the window.
  if (closeAfterConversion_) CloseNow(d);
}

// StartRecording reads format_ when it begins, so a change during a take applies to the next one.
void Recorder::SelectFormat(DialogHost& d, int index) {
  format_ = index;
  for (int i = 0; i < 3; ++i) d.SetChecked(kAudioCd + i, i == index);
  d.SetText(kWavSpec, WavDescription(index));
  Config().presetWAV = kWavFormats[index].setting;
}

// The setting has to be written as well as the label, because Convert takes its preset from the
// settings and not from preset_.
void Recorder::ShowPreset(DialogHost& d) {
  d.SetText(kPreset, PresetDescription(preset_));
  Config().presetMP3 = kPresets[preset_];
}

void Recorder::OnCommand(DialogHost& d, int id) {
  // Changing pages, formats, presets and the folder stays possible during a conversion.
  // ShowButtons undoes the pressed look that the refused click may have left.
  if (converting_ && (id == kRecord || id == kStop || id == kConvert)) {
    // The encoder still runs: nothing starts until it has ended.
    ShowButtons(d);
    return;
  }
  switch (id) {
    case kRecord:
      if (!recording_) StartRecording(d);
      else ShowButtons(d);
      break;
    case kStop:
      if (recording_) StopRecording(d);
      else ShowButtons(d);
      break;
    case kConvert:
      if (!recording_) Convert(d);
      break;
    case kAudioCd:
    case kRadio:
    // The difference is the index into kWavFormats: 0, 1 or 2 as long as the three ids are
    // consecutive.
    case kPhone: SelectFormat(d, id - kAudioCd); break;
    case kPrevious:
    case kNext:
      preset_ = StepMp3Preset(preset_, id == kNext ? 1 : -1);
      ShowPreset(d);
      break;
    case kBrowse: {
      std::string folder = Sys().desktop->BrowseForFolder(
          Tr("Browse for folder", "Sélection dossier"),
          Tr("Select a folder to write Audio files.", "Sélectionner un dossier pour enregistrer les fichiers Audio."),
          AudioFolder(Config().AudioDir));
      // An empty result means that no folder was chosen, and the present one stays.
      if (!folder.empty()) {
        Config().AudioDir = AudioFolder(folder);
        d.SetText(kFolder, Config().AudioDir);
      }
      break;
    }
    case kMainPage:
    case kOptionsPage: ShowPage(d, id == kOptionsPage); break;
    default: break;
  }
}

// Serves both a recording and a conversion, since each sets start_. The unsigned difference stays
// right when the tick count wraps past 32 bits. For 3,725,000 ms, seconds is 3725 and the text
// "01:02:05".
void Recorder::OnTimer(DialogHost& d, int id) {
  if (id != kTimerElapsed) return;
  uint32_t seconds = (Sys().kernel->TickCount() - start_) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned(seconds / 3600), unsigned(seconds / 60 % 60),
                unsigned(seconds % 60));
  d.SetText(kElapsed, text);
  d.Frame()->SetCaption(std::string("Recorder | ") + text);
}

// A conversion is not interrupted: the request is noted and the window closes when the encoder has
// ended. A recording is dropped after a Yes, without being saved.
void Recorder::CloseRequest(DialogHost& d) {
  if (converting_) {
    closeAfterConversion_ = true;
    return;
  }
  if (recording_) {
    int answer = Sys().window->MessageBox(Tr("Cancel current recording ?", "Annuler l'enregistrement ?"),
                                          Tr("Ongoing Recording...", "Enregistrement en cours..."),
                                          kMbQuestionYesNo);
    if (answer != kIdYes) return;
  }
  CloseNow(d);
}

// ShutDown clears recording_, so the call that follows from OnDestroy finds nothing left to stop.
void Recorder::CloseNow(DialogHost& d) {
  if (recording_) {
    // "close all" during a take faults on the system's recording thread: the take is stopped
    // first, and its device closed alone once that thread is done with it, as Stop does.
    ShutDown();
  } else {
    std::string ignored;
    Sys().recorder->SendMciCommand("close all", ignored);
  }
  d.KillTimer(kTimerElapsed);
  d.Close(0);
}

// Also covers a window destroyed without CloseNow. ShutDown has to come before the flags are
// cleared, or it would take the device for idle and leave it open.
void Recorder::OnDestroy(DialogHost&) {
  ShutDown();
  host_ = nullptr;
  recording_ = converting_ = closeAfterConversion_ = false;
  // The main window comes back only when it is shown, not from the notification area.
  Closed(!Shell().inTray);
}

// Needs no window, so the end of the program can call it directly. The flag is cleared first, so a
// second call during the wait returns at once. The take is not saved.
void Recorder::ShutDown() {
  if (!recording_) return;
  recording_ = false;
  std::string ignored;
  Sys().recorder->SendMciCommand("stop capture", ignored);
  Sys().recorder->Wait(kTakeEndsMs);
  Sys().recorder->SendMciCommand("close capture", ignored);
}

}  // namespace

// The comparison is exact, including case: "Phone" gives 2, but "phone" gives 0.
int WavFormatIndex(const std::string& setting) {
  for (int i = 0; i < 3; ++i)
    if (setting == kWavFormats[i].setting) return i;
  return 0;
}

int Mp3PresetIndex(const std::string& setting) {
  for (int i = 0; i < 3; ++i)
    if (setting == kPresets[i]) return i;
  return 0;
}

// From 2 a step of +1 stays at 2, and from 0 a step of -1 stays at 0; there is no wrapping round.
int StepMp3Preset(int index, int step) {
  int next = index + step;
  return next < 0 ? 0 : next > 2 ? 2 : next;
}

// An index out of range falls back to format 0. The open must stay the second command, since
// StartRecording decides by position whether there is a device to close. Format 1 sets 8 bits and
// 22050 samples per second.
std::vector<std::string> RecordCommands(int format) {
  const WavFormat& f = kWavFormats[format >= 0 && format < 3 ? format : 0];
  return {"close all",
          "open new type waveaudio alias capture",
          "set capture time format ms bitspersample  " + std::to_string(f.bitsPerSample),
          "set capture channels 1 samplespersec  " + std::to_string(f.samplesPerSecond),
          "set capture alignment 1 bytespersec 8000",
          "record capture"};
}

// Walks the chunks from byte 12, after "RIFF", a size and "WAVE". With a 16-byte "fmt " chunk
// first, the next one starts at 12 + 8 + 16 = 36; if that is "data" with size 0, the answer is
// true.
bool WaveHoldsNoSound(const std::string& bytes) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
  auto u32 = [&](uint64_t at) {
    uint32_t v = 0;
    // Little-endian, put together from the highest byte down. The cast to uint8_t keeps bytes from
    // 0x80 up from being sign-extended into the upper bits.
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[size_t(at) + size_t(i)]);
    return v;
  };
  // 64-bit offsets: a chunk size near 4 GB must not wrap round to an earlier chunk.
  for (uint64_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = u32(at + 4);
    // The first data chunk decides, by the size it declares and not by the bytes that follow it.
    if (bytes.compare(size_t(at), 4, "data") == 0) return size == 0;
    // Chunks are padded to an even length that their size does not count: a size of 17 moves on by
    // 8 + 17 + 1 = 26 bytes.
    at += 8 + uint64_t(size) + (size & 1);
    if (at > bytes.size()) return false;  // a chunk past the end: not a header to judge
  }
  return true;  // well formed, and no sound chunk at all
}

// StopRecording picks these by position (stop, save, close), so their order is fixed. The quotes
// keep a path with spaces in one piece.
std::vector<std::string> StopCommands(const std::string& wavPath) {
  return {"stop capture", "save capture \"" + wavPath + "\"", "close capture"};
}

// The encoder expects options, then input, then output; each path is quoted because folders may
// contain spaces.
std::string LameArguments(const std::string& preset, const std::string& wavPath, const std::string& mp3Path) {
  return preset + " \"" + wavPath + "\" \"" + mp3Path + "\"";
}

// "D:\Sound" becomes "D:\Sound\", and ".\takes" becomes the program folder followed by "takes\".
std::string AudioFolder(const std::string& setting) {
  if (setting.empty() || setting == ".\\") return Sys().kernel->ProgramFolder();
  // The settings keep folders inside the program folder as ".\\..."; taken as they stand they
  // would follow the current directory.
  std::string folder = setting.compare(0, 2, ".\\") == 0 ? Sys().kernel->ProgramFolder() + setting.substr(2) : setting;
  // back() needs a text that is not empty. The first test has already returned for an empty
  // setting and for a bare ".\", so at least one character is left.
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

// Both pages share the same area and overlap here; ShowPage keeps one of them visible. The texts
// are starting values, and OnInit replaces those of the format, the preset and the folder.
DialogLayout RecorderLayout() {
  using K = ControlKind;
  // Some French labels are longer, so the boxes beside them move: the line after the folder label
  // starts at 96 in English and at 176 in French.
  const bool en = InterfaceEnglish();
  const RowStyle plain{kTahoma8, ColorRole::kButton};
  const RowStyle bold{kTahoma8Bold, ColorRole::kButton};
  const RowStyle input{kTahoma8, ColorRole::kInput};
  DialogLayout l{"Recorder", 325, 200, true, {}, true, "Recorder"};
  l.inputText = ThemeColors().PageText;
  l.inputBack = ThemeColors().PageBack;
  l.controls = {
      // Main page
      Control(bold, kStatusGroup, K::kGroupBox, TrUi("Status", "Statut"), {5, 5, 210, 85}),
      Control(plain, kTapeIcon, K::kIcon, "TAPE_ico", {10, 50, 32, 32}),
      Control(plain, kStatus, K::kCenteredLabel, TrUi("Iddle...", "En attente..."), {55, 20, 140, 50}, kHover),
      // Kept inside the status box: a wider label paints over its frame and the Convert button.
      Control(plain, kElapsed, K::kLabel, TrUi("Timer", "Chrono"), {100, 70, 110, 16}, kHover),
      Control(plain, kRecord, K::kRadioButton, TrUi("&Record", "&Enregistrer"), {218, 10, 100, 24},
              kGroupStart | kPushLike | kHover),
      Control(plain, kStop, K::kRadioButton, "&Stop", {218, 35, 100, 24}, kPushLike | kHover),
      Control(plain, kConvert, K::kButton, TrUi("&Convert", "&Convertir"), {218, 66, 100, 24}, kGroupStart | kHover),
      Control(input, kLog, K::kMultiLineEdit, TrUi("Log of events :", "Log des évènements :"), {5, 95, 315, 75},
              kReadOnly | kHover),
      // Options page
      Control(bold, kWavGroup, K::kGroupBox, TrUi("WAV Output", "Fichier WAV"), {5, 5, 210, 80}),
      Control(plain, kWavIcon, K::kIcon, "WAV_ico", {10, 35, 32, 32}),
      Control(plain, kWavSpec, K::kCenteredLabel, "Format Spec.", {40, 30, 170, 50}, kHover),
      Control(plain, kAudioCd, K::kRadioButton, "&Audio CD", {218, 10, 100, 24}, kGroupStart | kPushLike | kHover),
      Control(plain, kRadio, K::kRadioButton, "&Radio", {218, 35, 100, 24}, kPushLike | kHover),
      Control(plain, kPhone, K::kRadioButton, "&Phone", {218, 60, 100, 24}, kPushLike | kHover),
      Control(bold, kMp3Group, K::kGroupBox, TrUi("MP3 Compression", "Compression MP3"), {5, 87, 313, 40}),
      Control(plain, kPreset, K::kLabel, "Lame Preset", {15, 105, 225, 20}, kHover),
      Control(plain, kPrevious, K::kButton, "<", en ? Box{240, 100, 20, 22} : Box{240, 100, 22, 22},
              kGroupStart | kHover),
      Control(plain, kNext, K::kButton, ">", en ? Box{264, 100, 20, 22} : Box{264, 100, 22, 22}, kHover),
      Control(plain, kLameIcon, K::kIcon, "LAME_ico", {290, 97, 32, 32}),
      // One line in bold: at 75 pixels "in" wrapped under the folder box.
      Control(bold, kFolderLabel, K::kLabel, TrUi("Write Files in", "Enregistrer les fichiers dans"),
              en ? Box{10, 129, 84, 14} : Box{10, 129, 165, 14}),
      LineRow(kFolderLine, en ? Box{96, 135, 217, 2} : Box{176, 135, 138, 2}),
      Control(input, kFolder, K::kEdit, "", {10, 143, 278, 22}, kGroupStart | kHover),
      Control(plain, kBrowse, K::kButton, "...", {292, 143, 22, 22}, kHover),
      LineRow(kFooterLine, {1, 169, 330, 2}),
      // Both pages
      Control(plain, kMainPage, K::kRadioButton, TrUi("&Main", "&Principal"), {5, 175, 100, 24},
              kGroupStart | kPushLike | kHover),
      Control(plain, kOptionsPage, K::kRadioButton, "&Options", {107, 175, 100, 24}, kPushLike),
  };
  return l;
}

void OpenRecorder() { TheRecorder().Open(); }

void ShutDownRecorder() { TheRecorder().ShutDown(); }

// A reference to the member itself: its text changes with the next saved take, so copy it to keep
// it.
const std::string& LastRecording() { return TheRecorder().LastRecording(); }

// Overwrites the object without sending a command or closing a window. A running take must be
// ended by ShutDownRecorder before, because recording_ is lost here.
void ResetRecorder() { TheRecorder() = Recorder(); }

}  // namespace qm
