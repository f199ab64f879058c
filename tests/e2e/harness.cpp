// The end-to-end rig: program folders, the program seen from outside, padfile reader/writer.
#include "harness.h"

#include <commctrl.h>
#include <richedit.h>
#include <shlobj.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

// How many milliseconds Send, and the remote thread in ControlFont, may take before the rig gives
// up on the program.
constexpr int kSendTimeoutMs = 5000;

// QM_E2E_TRACE=1 prints the rig's steps with milliseconds since the test program started.
void Trace(const std::string& what) {
  // Both values are fixed by the first call, so the clock really starts with the first traced
  // step. The variable counts as set with a value of 0 too, since just its presence is asked for.
  static const bool on = GetEnvironmentVariableW(L"QM_E2E_TRACE", nullptr, 0) > 0;
  static const ULONGLONG t0 = GetTickCount64();
  if (on) std::printf("  [%6llu ms] %s\n", GetTickCount64() - t0, what.c_str());
}

// SendMessage that gives up when the program hangs instead of hanging the test.
LRESULT Send(HWND w, UINT msg, WPARAM wp, LPARAM lp, bool* ok = nullptr) {
  // Returns 0 both when the message fails and when the program answers 0; a caller that must tell
  // them apart passes ok. The system carries the pointers of standard messages such as WM_SETTEXT
  // across processes, but not those of common-control messages, which need memory inside the
  // program.
  DWORD_PTR result = 0;
  LRESULT sent = SendMessageTimeoutW(w, msg, wp, lp, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
  if (ok) *ok = sent != 0;
  return sent ? static_cast<LRESULT>(result) : 0;
}

// The test program's folder with its final backslash. Without a backslash in the path npos + 1 is
// 0 and the result is empty.
std::wstring ExeFolderW() {
  wchar_t buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  std::wstring s(buf, n);
  return s.substr(0, s.find_last_of(L'\\') + 1);
}

// Low byte first, as ZIP files and the pad records store numbers: 50 4B gives 0x4B50. The casts
// keep bytes from 0x80 up from turning negative. The caller must make sure that both bytes exist.
uint32_t Get16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}
// The low half comes first: the bytes 50 4B 03 04 give 0x04034B50.
uint32_t Get32(const std::string& b, size_t at) {
  return Get16(b, at) | Get16(b, at + 2) << 16;
}
// Appends the low 16 bits, low byte first; higher bits are dropped without notice.
void Put16(std::string& b, uint32_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// zlib's running checksum starts from 0; the result is the CRC-32 that ZIP headers hold.
uint32_t Crc32(const std::string& data) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// These keys share their scan code with other keys, such as those of the numeric pad, and are told
// apart by the extended flag alone.
bool IsExtendedKey(WORD vk) {
  switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
    case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE: case VK_DIVIDE:
    case VK_NUMLOCK: case VK_RCONTROL: case VK_RMENU:
      return true;
    default:
      return false;
  }
}

// The virtual key decides which key is meant; the scan code goes along for programs that look at
// it.
INPUT KeyInput(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
  return in;
}

// Presses Ctrl, Alt, Shift in this order and releases them in reverse, as a hand would. Each press
// needs the matching release with the same mods, or the key stays down for the whole desktop.
void AddModifiers(std::vector<INPUT>& in, int mods, bool up) {
  const std::pair<int, WORD> order[] = {{kCtrl, VK_CONTROL}, {kAlt, VK_MENU}, {kShift, VK_SHIFT}};
  if (!up) {
    for (auto& m : order)
      if (mods & m.first) in.push_back(KeyInput(m.second, false));
  } else {
    for (int i = 2; i >= 0; --i)
      if (mods & order[i].first) in.push_back(KeyInput(order[i].second, true));
  }
}

::testing::AssertionResult Inject(std::vector<INPUT>& in) {
  // One call for the whole batch, so that no other input gets in between its events. A smaller
  // count than asked for means that the system refused part of it.
  UINT sent = SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
  if (sent != in.size())
    return ::testing::AssertionFailure()
           << "SendInput took " << sent << " of " << in.size() << " events";
  return ::testing::AssertionSuccess();
}

// The two ids are those of the file name box, which SubmitFileDialog looks for as well.
bool IsFileDialog(HWND w) { return GetDlgItem(w, 0x47C) || GetDlgItem(w, 0x480); }

bool LooksLikeMessageBox(HWND w) {
  // #32770 is the class of all standard dialogs. File dialogs have an OK button and labels too, so
  // they must be ruled out before the buttons are looked at.
  if (WindowClass(w) != "#32770" || IsFileDialog(w)) return false;
  // One visible standard button is enough, but the box must also show some text.
  for (int id : {IDOK, IDYES, IDNO, IDCANCEL})
    if (HWND b = GetDlgItem(w, id); b && IsWindowVisible(b)) return !StaticTexts(w).empty();
  return false;
}

}  // namespace

// ---- Waiting ------------------------------------------------------------------------------

bool WaitFor(const std::function<bool()>& done, int timeoutMs, int pollMs) {
  // The 64-bit tick count does not wrap in practice, unlike the 32-bit one after some 49 days.
  ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  for (;;) {
    if (done()) return true;
    // One last try at the deadline. The condition therefore runs at least twice before a wait
    // gives up, even with a timeout of 0, and must bear being repeated.
    if (GetTickCount64() >= end) return done();
    Sleep(static_cast<DWORD>(pollMs));
  }
}

// Returns at a moment with forSeconds left before the minute turns. With 10 it waits for a second
// from 2 to 49; the longest wait, from second 50 on, is 12 seconds and fits in the limit of 14. A
// value above 57 can never be met and just uses up the time.
void AwayFromTheMinuteTurn(int forSeconds) {
  WaitFor(
      [&] {
        SYSTEMTIME now;
        GetLocalTime(&now);
        return now.wSecond >= 2 && now.wSecond + forSeconds <= 59;
      },
      (forSeconds + 4) * 1000, 100);
}

// ---- Text and files -----------------------------------------------------------------------

std::string Narrow(const std::wstring& s) {
  // The conversion rejects a length of 0, so empty text is answered here.
  if (s.empty()) return {};
  // The first call measures and the second one writes. The length is passed, so no terminator is
  // counted. Characters outside the ANSI code page are replaced, and such text does not survive
  // the way back through Widen.
  int n = WideCharToMultiByte(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, s.data(), static_cast<int>(s.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

// The counterpart of Narrow, built on the same two calls.
std::wstring Widen(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), &out[0], n);
  return out;
}

bool FileExists(const std::string& path) { return FileExists(Widen(path)); }

// A folder of that name does not count as a file.
bool FileExists(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The path must end in a backslash, because names are appended as they are. Subfolders are emptied
// first. The result tells whether the folder itself went away, so it is false for one that did not
// exist; a file that stays behind shows there too, as its folder is not empty.
bool RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring full = dir + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full + L"\\");
      } else {
        // A read-only file cannot be deleted, so its attributes are reset first.
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(h, &fd));
    // The search keeps the folder open and has to end before the folder can be removed.
    FindClose(h);
  }
  return RemoveDirectoryW(dir.c_str()) != 0;
}

// An unreadable file and an empty one both give empty text; ok tells them apart.
std::string ReadFileBytes(const std::string& path, bool* ok) {
  if (ok) *ok = false;
  // Shares everything, so that a file the program holds open can still be read if the program's
  // own sharing allows it.
  HANDLE f = CreateFileW(Widen(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  std::string out;
  char buf[65536];
  DWORD n = 0;
  // A successful read of 0 bytes is the end of the file. A failed read ends the loop too, leaves
  // good false and keeps the bytes read so far.
  bool good = true;
  while ((good = ReadFile(f, buf, sizeof buf, &n, nullptr) != 0) && n > 0) out.append(buf, n);
  CloseHandle(f);
  if (ok) *ok = good;
  return out;
}

// Replaces an existing file. Success needs the full count written and a clean close.
bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD n = 0;
  bool good = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) &&
              n == bytes.size();
  // CloseHandle stands first, so the handle is closed even after a failed write.
  return CloseHandle(f) && good;
}

// The key stands in brackets in front of the equals sign: {"EnglishLang", "0"} becomes
// "[EnglishLang]=0" and a line break.
std::string IniText(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string text;
  for (const auto& e : entries) text += "[" + e.first + "]=" + e.second + "\r\n";
  return text;
}

namespace {
// Another program may hold the clipboard open for a moment.
bool OpenClipboardSoon() { return WaitFor([] { return OpenClipboard(nullptr) != 0; }, 3000, 20); }
}  // namespace

// Empty text with hasText true means an empty text on the clipboard; with false there was none, or
// the clipboard could not be opened or read.
std::string ClipboardText(bool* hasText) {
  if (hasText) *hasText = false;
  if (!OpenClipboardSoon()) return {};
  std::string text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(data))) {
      // The block may be larger than the text. The search for the terminator stops at the block's
      // end, should there be none.
      text.assign(p, strnlen(p, GlobalSize(data)));
      if (hasText) *hasText = true;
      GlobalUnlock(data);
    }
  }
  // Other programs cannot open the clipboard until this call.
  CloseClipboard();
  return text;
}

bool SetClipboardText(const std::string& text) {
  if (!OpenClipboardSoon()) return false;
  EmptyClipboard();
  bool ok = false;
  // The clipboard takes movable global memory, and CF_TEXT needs the terminator, hence one byte
  // more.
  if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
    GlobalUnlock(data);
    ok = SetClipboardData(CF_TEXT, data) != nullptr;
    // Once SetClipboardData succeeds the block belongs to the system and must not be freed here;
    // after a failure it is still ours.
    if (!ok) GlobalFree(data);
  }
  CloseClipboard();
  return ok;
}

// A line break at the end adds no empty line, one in the middle does: "a\r\n\r\nb\r\n" gives "a",
// "" and "b". Empty text gives no lines at all.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A xorshift generator: the same seed gives the same bytes in each run. A seed of 0 is replaced by
// 1, because a state of zero would stay zero for good.
std::string RandomBytes(size_t n, uint32_t seed) {
  std::string out(n, '\0');
  uint32_t x = seed ? seed : 1;
  for (char& c : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x & 0xFF);
  }
  return out;
}

// ---- Padfiles -----------------------------------------------------------------------------

PadImage::PadImage() : raw_(kRawSize, '\0') {
  // Notes are counted from 1, and the first byte of a record holds that number; everything else
  // starts as zero.
  for (int n = 1; n <= kNotes; ++n) Record(n)[0] = static_cast<char>(n);
}

// The size must match to the byte. The contents are not looked at, and out stays as it was on
// failure.
bool PadImage::FromBytes(const std::string& raw, PadImage* out, std::string* error) {
  if (raw.size() != static_cast<size_t>(kRawSize)) {
    if (error) *error = "raw record image has " + std::to_string(raw.size()) + " bytes, not 1638800";
    return false;
  }
  out->raw_ = raw;
  return true;
}

// A record holds the slot in byte 0, the state in byte 1, two reserved bytes, the caret line in
// bytes 4 to 7, and the text from byte 8. The text ends at its first zero, or with the field if
// there is none.
std::string PadImage::Text(int n) const {
  const char* t = Record(n) + 8;
  return std::string(t, strnlen(t, kTextSize));
}
// The unsigned cast matters for numbers above 127, which a signed char would return as negative.
int PadImage::Slot(int n) const { return static_cast<uint8_t>(Record(n)[0]); }
int PadImage::State(int n) const { return static_cast<uint8_t>(Record(n)[1]); }
// Read through the raw bytes: note 1 has its line at offset 4, note 2 one record further.
int32_t PadImage::CaretLine(int n) const {
  return static_cast<int32_t>(Get32(raw_, (n - 1) * kRecordSize + 4));
}
// The whole field is cleared first, so nothing of a longer old text stays behind. Text that is too
// long is cut so that a final zero remains.
void PadImage::SetText(int n, const std::string& text) {
  char* t = Record(n) + 8;
  memset(t, 0, kTextSize);
  memcpy(t, text.data(), std::min<size_t>(text.size(), kTextSize - 1));
}
void PadImage::SetState(int n, int state) { Record(n)[1] = static_cast<char>(state); }
void PadImage::SetCaretLine(int n, int32_t line) {
  // Low byte first, as Get32 reads it. The shift works on the unsigned value, so -1 is stored as
  // four bytes of FF.
  for (int i = 0; i < 4; ++i) Record(n)[4 + i] = static_cast<char>((static_cast<uint32_t>(line) >> (8 * i)) & 0xFF);
}

// Names the first note that differs and the first difference in it; empty text means equal. Bytes
// behind the end of a text are not compared, so two equal pads may still differ there.
std::string PadDifference(const PadImage& want, const PadImage& got) {
  for (int n = 1; n <= kNotes; ++n) {
    std::ostringstream d;
    if (want.Slot(n) != got.Slot(n)) d << "slot " << want.Slot(n) << " vs " << got.Slot(n);
    else if (want.State(n) != got.State(n)) d << "state " << want.State(n) << " vs " << got.State(n);
    else if (want.CaretLine(n) != got.CaretLine(n))
      d << "caret line " << want.CaretLine(n) << " vs " << got.CaretLine(n);
    else if (want.Text(n) != got.Text(n))
      d << "text \"" << want.Text(n) << "\" vs \"" << got.Text(n) << "\"";
    else if (want.Bytes().compare((n - 1) * kRecordSize + 2, 2, got.Bytes(),
                                  (n - 1) * kRecordSize + 2, 2) != 0)
      d << "reserved bytes";
    if (!d.str().empty()) return "note " + std::to_string(n) + ": " + d.str();
  }
  return {};
}

// Most padfile work needs this form: an archive with a single member.
std::string MakeZip(const std::string& memberName, const std::string& data) {
  return MakeZip(std::vector<ZipMember>{{memberName, data}});
}

// Writes a local header, the name and the packed data for each member, gathers the directory
// entries on the side, and puts the directory and the end record behind them.
std::string MakeZip(const std::vector<ZipMember>& members) {
  // The year counts from 1980 in the top bits, then month and day: 44 stands for 2024. A fixed
  // date makes the same members give the same archive.
  const uint32_t dosTime = 0, dosDate = (44 << 9) | (1 << 5) | 1;  // 2024-01-01
  std::string zip, directory;
  for (const ZipMember& m : members) {
    // Room for the worst case, so that one call with Z_FINISH packs everything.
    std::string packed(compressBound(static_cast<uLong>(m.data.size())) + 64, '\0');
    z_stream zs = {};
    // Negative window bits give raw deflate data without zlib's own header and checksum, which is
    // the form ZIP stores.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m.data.data()));
    zs.avail_in = static_cast<uInt>(m.data.size());
    zs.next_out = reinterpret_cast<Bytef*>(&packed[0]);
    zs.avail_out = static_cast<uInt>(packed.size());
    deflate(&zs, Z_FINISH);
    packed.resize(zs.total_out);
    deflateEnd(&zs);

    // The offset is taken before the local header is appended, as the directory must point at that
    // header's first byte.
    const uint32_t crc = Crc32(m.data), offset = static_cast<uint32_t>(zip.size());
    // The run of fields that the local header and the directory entry share in the same order. The
    // directory adds one field before it and several behind it.
    auto common = [&](std::string& b) {
      Put16(b, 20);  // version needed
      Put16(b, 0);   // flags
      Put16(b, 8);   // deflate
      Put16(b, dosTime);
      Put16(b, dosDate);
      Put32(b, crc);
      Put32(b, static_cast<uint32_t>(packed.size()));
      Put32(b, static_cast<uint32_t>(m.data.size()));
      Put16(b, static_cast<uint32_t>(m.name.size()));
      Put16(b, 0);  // extra
    };
    Put32(zip, 0x04034b50);
    common(zip);
    zip += m.name;
    zip += packed;
    Put32(directory, 0x02014b50);
    Put16(directory, 20);  // version made by
    common(directory);
    Put16(directory, 0);     // comment
    Put16(directory, 0);     // disk
    Put16(directory, 0);     // internal attributes
    Put32(directory, 0x20);  // archive bit
    Put32(directory, offset);
    directory += m.name;
  }
  // Taken before the directory is appended: this is where it begins.
  const uint32_t cdOffset = static_cast<uint32_t>(zip.size());
  zip += directory;
  // The end record: disk numbers, the member count for this disk and in total, the size and place
  // of the directory, and an empty comment.
  Put32(zip, 0x06054b50);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, static_cast<uint32_t>(members.size()));
  Put16(zip, static_cast<uint32_t>(members.size()));
  Put32(zip, static_cast<uint32_t>(directory.size()));
  Put32(zip, cdOffset);
  Put16(zip, 0);
  return zip;
}

// Accepts exactly one member, stored or deflated, and checks each header against the bounds of the
// archive. The result is written at the very end, so out is untouched on failure.
bool ReadSingleMemberZip(const std::string& zip, ZipMember* out, std::string* error,
                         size_t maxSize) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // 22 bytes is the length of an end record without a comment.
  if (zip.size() < 22) return fail("too short for a ZIP archive");
  size_t eocd = std::string::npos;
  // A comment can be 65535 bytes long at most, so the end record cannot begin earlier than this.
  size_t lowest = zip.size() > 22 + 65535 ? zip.size() - 22 - 65535 : 0;
  // The decrement sits in the test, so the body sees size - 22 first and lowest last, and the
  // unsigned counter does not wrap below 0.
  for (size_t at = zip.size() - 22 + 1; at-- > lowest;) {
    // The signature could also turn up inside data or a comment; the true record is the one whose
    // comment ends exactly where the archive does.
    if (Get32(zip, at) == 0x06054b50 && at + 22 + Get16(zip, at + 20) == zip.size()) {
      eocd = at;
      break;
    }
  }
  if (eocd == std::string::npos) return fail("no end of central directory record");
  if (Get16(zip, eocd + 4) != 0 || Get16(zip, eocd + 6) != 0) return fail("multi-disk archive");
  if (Get16(zip, eocd + 8) != 1 || Get16(zip, eocd + 10) != 1)
    return fail("archive holds " + std::to_string(Get16(zip, eocd + 10)) + " members, not 1");
  // 46 bytes is the fixed part of a directory entry, and it has to fit before the end record.
  const size_t cd = Get32(zip, eocd + 16);
  if (cd + 46 > eocd || Get32(zip, cd) != 0x02014b50) return fail("bad central directory");
  // Sizes and checksum come from the directory, since a local header may leave them at zero when
  // an archive is written as a stream.
  const uint32_t flags = Get16(zip, cd + 8), method = Get16(zip, cd + 10);
  const uint32_t crc = Get32(zip, cd + 16), csize = Get32(zip, cd + 20), usize = Get32(zip, cd + 24);
  const size_t nameLen = Get16(zip, cd + 28), local = Get32(zip, cd + 42);
  if (cd + 46 + nameLen > eocd) return fail("bad central directory name");
  std::string name = zip.substr(cd + 46, nameLen);
  if (flags & 1) return fail("encrypted member");
  // Checked before any memory is taken for the content.
  if (usize > maxSize) return fail("member of " + std::to_string(usize) + " bytes is too large");
  // A local header has 30 fixed bytes and must lie in front of the directory.
  if (local + 30 > cd || Get32(zip, local) != 0x04034b50) return fail("bad local header");
  const size_t localName = Get16(zip, local + 26), localExtra = Get16(zip, local + 28);
  if (local + 30 + localName > cd || zip.compare(local + 30, localName, name) != 0)
    return fail("local header name differs from the central directory");
  // The extra field's length comes from the local header, as it may differ from the one in the
  // directory.
  const size_t data = local + 30 + localName + localExtra;
  // The first test makes the subtraction behind it valid; adding csize to data instead could
  // overflow.
  if (data > cd || csize > cd - data) return fail("member data runs past the directory");
  std::string content;
  if (method == 0) {
    if (csize != usize) return fail("stored member with different sizes");
    content = zip.substr(data, csize);
  } else if (method == 8) {
    // The output gets exactly the size the directory states.
    content.assign(usize, '\0');
    z_stream zs = {};
    inflateInit2(&zs, -15);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
    zs.avail_in = csize;
    zs.next_out = reinterpret_cast<Bytef*>(content.empty() ? nullptr : &content[0]);
    zs.avail_out = usize;
    int rc = inflate(&zs, Z_FINISH);
    uLong produced = zs.total_out;
    inflateEnd(&zs);
    // The stream has to end by itself and give the stated size: data that is too short fails the
    // count, data that is too long does not reach the end of the stream.
    if (rc != Z_STREAM_END || produced != usize)
      return fail("deflated data does not give " + std::to_string(usize) + " bytes");
  } else {
    return fail("compression method " + std::to_string(method));
  }
  // Covers both methods, stored and deflated.
  if (Crc32(content) != crc) return fail("CRC-32 mismatch");
  out->name = name;
  out->data = std::move(content);
  return true;
}

// Names the member after the padfile up to its first dot: "Work.qmz" holds "Work.qmn", "a.b.qmz"
// would hold "a.qmn", and a name without a dot gives plain "qmn".
std::string MakePadfile(const std::string& padfileName, const PadImage& image) {
  size_t dot = padfileName.find('.');
  std::string working = dot == std::string::npos ? "" : padfileName.substr(0, dot + 1);
  return MakeZip(working + "qmn", image.Bytes());
}

::testing::AssertionResult ReadPadfile(const std::string& path, PadImage* out,
                                       std::string* member) {
  bool ok = false;
  std::string bytes = ReadFileBytes(path, &ok);
  if (!ok) return ::testing::AssertionFailure() << "cannot read padfile " << path;
  ZipMember m;
  std::string why;
  // The second step runs only if the first one worked, and why holds the reason of the one that
  // failed.
  if (!ReadSingleMemberZip(bytes, &m, &why) || !PadImage::FromBytes(m.data, out, &why))
    return ::testing::AssertionFailure() << "padfile " << path << ": " << why;
  if (member) *member = m.name;
  return ::testing::AssertionSuccess();
}

// ---- Windows of another process -------------------------------------------------------------

std::string WindowTitle(HWND w) {
  // For a window of another process this reads the stored caption without sending a message, so a
  // hanging program cannot block it. The text of a control needs ControlText instead.
  wchar_t buf[1024];
  int n = GetWindowTextW(w, buf, 1024);
  return Narrow(std::wstring(buf, n > 0 ? n : 0));
}

std::string WindowClass(HWND w) {
  wchar_t buf[256];
  int n = GetClassNameW(w, buf, 256);
  return Narrow(std::wstring(buf, n > 0 ? n : 0));
}

// Asks the control itself, first for the length and then for the text. A missing control, a
// hanging program and an empty text all give an empty result.
std::string ControlText(HWND w) {
  if (!w) return {};
  bool ok = false;
  LRESULT len = Send(w, WM_GETTEXTLENGTH, 0, 0, &ok);
  if (!ok || len <= 0) return {};
  std::wstring buf(static_cast<size_t>(len) + 1, L'\0');
  LRESULT got = Send(w, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(&buf[0]), &ok);
  if (!ok) return {};
  // The text may have changed between the two messages, so the count is held between 0 and the
  // length first given.
  buf.resize(static_cast<size_t>(std::max<LRESULT>(0, std::min<LRESULT>(got, len))));
  return Narrow(buf);
}

namespace {
// Carries the question and the answers through EnumWindows, which passes a single value to its
// callback.
struct WindowSearch {
  DWORD pid;
  bool visibleOnly;
  std::vector<HWND> found;
};
BOOL CALLBACK CollectWindow(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<WindowSearch*>(lp);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner == s->pid && (!s->visibleOnly || IsWindowVisible(w))) s->found.push_back(w);
  return TRUE;
}
}  // namespace

// Finds top-level windows, dialogs among them, but not the controls inside them.
std::vector<HWND> ProcessWindows(DWORD pid, bool visibleOnly) {
  WindowSearch search{pid, visibleOnly, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Looks at the direct children in their order; labels without text are left out.
std::vector<std::string> StaticTexts(HWND dialog) {
  std::vector<std::string> texts;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (_stricmp(WindowClass(c).c_str(), "Static") != 0) continue;
    std::string t = ControlText(c);
    if (!t.empty()) texts.push_back(t);
  }
  return texts;
}

::testing::AssertionResult PressButton(HWND dialog, int id) {
  // A user could not press a missing, hidden or disabled button, so each of these is a failure
  // with its own message.
  HWND b = GetDlgItem(dialog, id);
  if (!b) return ::testing::AssertionFailure() << "dialog has no control " << id;
  if (!IsWindowVisible(b)) return ::testing::AssertionFailure() << "button " << id << " is hidden";
  if (!IsWindowEnabled(b))
    return ::testing::AssertionFailure() << "button " << id << " (\"" << ControlText(b)
                                         << "\") is disabled";
  // Posted and not sent: a button that opens a modal dialog would otherwise hold the test until
  // that dialog closes. Success therefore means no more than that the press is on its way.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(b));
  return ::testing::AssertionSuccess();
}

// ---- Program folder ---------------------------------------------------------------------------

void ProgramFolder::SetUp() {
  // Gives each test a folder of its own with a copy of the program in it, so that what the program
  // writes beside itself does not reach the next test.
  static int counter = 0;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // Names of parameterised tests contain a slash, which a folder name cannot: "Shows/0" becomes
  // "Shows_0".
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  // The name is cut to keep the path short; the process id and the counter keep folders apart when
  // tests share their first 40 letters or run side by side.
  name = "qm-" + name.substr(0, 40) + "-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(++counter);
  std::wstring dir = std::wstring(temp) + Widen(name) + L"\\";
  // An earlier process with the same id may have left its folder behind.
  RemoveTree(dir);
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr)) << "cannot create " << Narrow(dir);
  // Set once the folder exists. TearDown takes an empty dir_ as a sign that there is nothing to
  // remove.
  dir_ = Narrow(dir);
  std::wstring source = ExeFolderW() + Widen(exeName_);
  ASSERT_TRUE(CopyFileW(source.c_str(), Widen(ExePath()).c_str(), FALSE))
      << exeName_ << " not found beside the test program: " << Narrow(source);
}

void ProgramFolder::TearDown() {
  if (dir_.empty()) return;
  // With this variable set, to whatever value, the folder stays for a look at it after the run.
  if (GetEnvironmentVariableW(L"QM_E2E_KEEP", nullptr, 0) > 0) {
    std::printf("program folder kept: %s\n", dir_.c_str());
    return;
  }
  Trace("tear down");
  // Files of a program that was just killed may stay locked for a moment.
  WaitFor([&] { return RemoveTree(Widen(dir_)); }, 3000, 50);
}

// A failed assertion ends just this function. The test is marked as failed, but its next line
// still runs.
void ProgramFolder::Put(const std::string& name, const std::string& bytes) {
  ASSERT_TRUE(WriteFileBytes(Path(name), bytes)) << "cannot write " << Path(name);
}

// Returns a value, where googletest does not allow a fatal assertion, so a missing helper is
// reported and the path is returned all the same.
std::string ProgramFolder::PutHelper(const std::string& exeName) {
  std::wstring source = ExeFolderW() + Widen(exeName);
  EXPECT_TRUE(CopyFileW(source.c_str(), Widen(Path(exeName)).c_str(), FALSE))
      << exeName << " not found beside the test program";
  return Path(exeName);
}

// A missing file reads as empty text.
std::string ProgramFolder::Get(const std::string& name) const {
  return ReadFileBytes(Path(name));
}

// The file's name also decides the name of the member inside it.
std::string ProgramFolder::PutPad(const std::string& name, const PadImage& image) {
  Put(name, MakePadfile(name, image));
  return Path(name);
}

// ---- The running program ----------------------------------------------------------------------

App::~App() {
  // Ends a program that is still running, so that it cannot hold its folder or disturb the next
  // test, and then closes both handles that CreateProcess gave.
  if (pi_.hProcess) {
    if (Running()) {
      // After an earlier failure this is expected; otherwise the test forgot to end it.
      if (!::testing::Test::HasFailure())
        ADD_FAILURE() << "program still running at the end of the test; killed. Windows: "
                      << DescribeWindows();
      Kill();
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
}

::testing::AssertionResult App::Launch(const std::string& args) { return Launch(Widen(args)); }

::testing::AssertionResult App::Launch(const std::wstring& args) {
  // One App starts one process: the handles stay set after the program has ended, so a second
  // launch is refused.
  if (pi_.hProcess) return ::testing::AssertionFailure() << "already started";
  // The program's path is quoted, as without an application name the command line alone tells what
  // to start.
  std::wstring cmd = L"\"" + exe_ + L"\"";
  if (!args.empty()) cmd += L" " + args;
  // The program starts in its own folder, whatever the test program's current folder is.
  std::wstring folder = exe_.substr(0, exe_.find_last_of(L'\\') + 1);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant.
  if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                      &pi_)) {
    pi_ = {};
    return ::testing::AssertionFailure() << "cannot start " << Narrow(exe_) << " (error " << GetLastError()
                                         << ")";
  }
  Trace("started " + Narrow(exe_) + " " + Narrow(args));
  return ::testing::AssertionSuccess();
}

// False also for a program that was never started.
bool App::WaitEnded(int timeoutMs) const {
  bool ended = pi_.hProcess &&
               WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
  Trace(ended ? "ended by itself" : "still running");
  return ended;
}

::testing::AssertionResult App::Start(const std::string& args, int timeoutMs) {
  return Start(Widen(args), timeoutMs);
}

::testing::AssertionResult App::Start(const std::wstring& args, int timeoutMs) {
  ::testing::AssertionResult launched = Launch(args);
  if (!launched) return launched;
  // The main window, or a dialog that start-up shows before the title is set (a failed open).
  bool found = WaitFor(
      [&] {
        // An ended program ends the wait as well; the checks behind it tell the two cases apart.
        if (!Running()) return true;
        main_ = FindMainWindow();
        if (main_) return true;
        bool dialog = false;
        // While a start-up dialog is open, the main window may not have its full title yet. Then
        // an unowned window that is no dialog and whose title begins with the program's name is
        // enough.
        for (HWND w : ProcessWindows(Pid())) dialog = dialog || WindowClass(w) == "#32770";
        if (!dialog) return false;
        for (HWND w : ProcessWindows(Pid(), false))
          if (!GetWindow(w, GW_OWNER) && WindowClass(w) != "#32770" &&
              WindowTitle(w).rfind("Quillmarks", 0) == 0)
            main_ = w;
        return main_ != nullptr;
      },
      timeoutMs, 20);
  // Has to come before the check of found, which is also true when the program has ended.
  if (!Running())
    return ::testing::AssertionFailure() << "program ended during start-up with code " << ExitCode();
  if (!found)
    return ::testing::AssertionFailure()
           << "no main window titled \"Quillmarks - [...\" within " << timeoutMs
           << " ms; windows: " << DescribeWindows();
  Trace("main window \"" + Title() + "\"");
  // The window exists before the program is ready for input; keys sent too early could get lost.
  WaitForInputIdle(pi_.hProcess, 5000);
  Trace("input idle");
  return ::testing::AssertionSuccess();
}

// rfind with position 0 tests for the beginning of the title. Hidden windows are searched too, and
// owned ones such as dialogs are passed over.
HWND App::FindMainWindow() const {
  for (HWND w : ProcessWindows(Pid(), false))
    if (!GetWindow(w, GW_OWNER) && WindowTitle(w).rfind("Quillmarks - [", 0) == 0) return w;
  return nullptr;
}

::testing::AssertionResult App::Exit(int timeoutMs) {
  if (!pi_.hProcess) return ::testing::AssertionFailure() << "not started";
  if (!Running())
    return ::testing::AssertionFailure() << "program had already ended with code " << ExitCode();
  Trace("exit");
  // Goes through the program's own Exit command, so that it can save what it saves on leaving.
  Command(qm::kCmdExit);
  if (WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0) {
    Trace("ended");
    return ::testing::AssertionSuccess();
  }
  // The windows are described before the kill, because nothing is left to describe after it.
  std::string windows = DescribeWindows();
  Kill();
  return ::testing::AssertionFailure() << "program did not end within " << timeoutMs
                                       << " ms after Exit; killed. Windows: " << windows;
}

// TerminateProcess returns before the process is gone, hence the wait. A killed program has exit
// code 99.
void App::Kill() {
  TerminateProcess(pi_.hProcess, 99);
  WaitForSingleObject(pi_.hProcess, 5000);
}

// A wait of 0 just looks. Comparing the exit code with STILL_ACTIVE would mistake a program that
// ends with that very number for a running one.
bool App::Running() const {
  return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

// Gives STILL_ACTIVE while the program runs and also when it was never started.
DWORD App::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (pi_.hProcess) GetExitCodeProcess(pi_.hProcess, &code);
  return code;
}

// A control inside a hidden parent counts as hidden too.
bool App::Visible(int id) const {
  HWND c = Control(id);
  return c && IsWindowVisible(c);
}

// -1 means no answer; 0 is a list that is really empty.
int App::ListCount() const {
  bool ok = false;
  LRESULT n = Send(Control(qm::kListId), LB_GETCOUNT, 0, 0, &ok);
  return ok && n != LB_ERR ? static_cast<int>(n) : -1;
}

std::string App::ListRow(int row) const {
  // Wine copies the row as long as it is when the list answers, which may be longer than
  // when its length was asked for: the buffer holds the longest row a note can give.
  constexpr size_t kLongestRow = kTextSize + 16;
  std::wstring buf(kLongestRow + 1, L'\0');
  bool ok = false;
  LRESULT got = Send(Control(qm::kListId), LB_GETTEXT, row, reinterpret_cast<LPARAM>(&buf[0]), &ok);
  if (!ok || got == LB_ERR || got < 0) return {};
  // The shorter of the count given and the distance to the terminator, so neither one can run past
  // the other.
  buf.resize(std::min<size_t>(static_cast<size_t>(got), wcsnlen(buf.c_str(), kLongestRow)));
  return Narrow(buf);
}

// Asks row by row, so rows that change meanwhile can come from different moments. With no list the
// count is -1 and the result is empty.
std::vector<std::string> App::ListRows() const {
  std::vector<std::string> rows;
  int n = ListCount();
  for (int i = 0; i < n; ++i) rows.push_back(ListRow(i));
  return rows;
}

// The list answers LB_ERR when no row is selected, so -1 stands for that as well as for no answer.
int App::ListSelection() const {
  bool ok = false;
  LRESULT sel = Send(Control(qm::kListId), LB_GETCURSEL, 0, 0, &ok);
  return ok && sel != LB_ERR ? static_cast<int>(sel) : -1;
}

// The list keeps a row's colour as the row's item data; 0xFFFFFFFF stands for no answer.
uint32_t App::ListRowColor(int row) const {
  bool ok = false;
  LRESULT data = Send(Control(qm::kListId), LB_GETITEMDATA, row, 0, &ok);
  return ok && data != LB_ERR ? static_cast<uint32_t>(data) : 0xFFFFFFFFu;
}

int App::PageFirstVisibleLine() const {
  bool ok = false;
  LRESULT line = Send(Control(qm::kPageId), EM_GETFIRSTVISIBLELINE, 0, 0, &ok);
  return ok ? static_cast<int>(line) : -1;
}

int App::PageLineCount() const {
  bool ok = false;
  LRESULT n = Send(Control(qm::kPageId), EM_GETLINECOUNT, 0, 0, &ok);
  return ok ? static_cast<int>(n) : -1;
}

// -1 as the character asks for the line with the caret, or the one where the selection starts.
int App::PageLineFromCaret() const {
  bool ok = false;
  LRESULT line = Send(Control(qm::kPageId), EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0, &ok);
  return ok ? static_cast<int>(line) : -1;
}

std::pair<int, int> App::PageSelection() const {
  bool ok = false;
  // Without pointers EM_GETSEL answers in its result alone, so it crosses processes.
  LRESULT sel = Send(Control(qm::kPageId), EM_GETSEL, 0, 0, &ok);
  // The start is in the low word and the end in the high word, so positions up to 65535 can be
  // told. No answer gives {-1, -1}, which no real selection equals.
  if (!ok) return {-1, -1};
  return {LOWORD(sel), HIWORD(sel)};
}

// GetFocus knows only the calling thread's windows, so the program's main thread is asked for its
// state.
HWND App::Focus() const {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(pi_.dwThreadId, &info)) return nullptr;
  return info.hwndFocus;
}

RECT App::WindowRect() const {
  RECT r = {};
  GetWindowRect(main_, &r);
  return r;
}

// Part counts from 0. Without a bar, or without an answer, the text is empty.
std::string App::StatusText(int part) const {
  HWND bar = Control(qm::kStatusId);
  if (!bar) return {};
  bool ok = false;
  LRESULT len = Send(bar, SB_GETTEXTLENGTHA, part, 0, &ok);
  if (!ok) return {};
  // The low word is the length and the high word the drawing style; one byte more for the
  // terminator.
  SIZE_T size = LOWORD(len) + 1;
  // The status bar's text messages are not carried across processes: the text lands in
  // memory of the program's own, and is read from there.
  void* remote = VirtualAllocEx(pi_.hProcess, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  if (!remote) return {};
  std::string text;
  Send(bar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(remote), &ok);
  if (ok) {
    std::string buf(size, '\0');
    SIZE_T got = 0;
    if (ReadProcessMemory(pi_.hProcess, remote, &buf[0], size, &got))
      text.assign(buf.c_str(), strnlen(buf.c_str(), got));
  }
  // Releasing a whole block requires a size of 0.
  VirtualFreeEx(pi_.hProcess, remote, 0, MEM_RELEASE);
  return text;
}

// Goes into failure messages: class, title and label texts of the program's windows, so that an
// unexpected dialog can be read in the test log.
std::string App::DescribeWindows() const {
  std::ostringstream out;
  for (HWND w : ProcessWindows(Pid())) {
    out << "[" << WindowClass(w) << " \"" << WindowTitle(w) << "\"";
    for (const std::string& t : StaticTexts(w)) out << " text \"" << t << "\"";
    out << "] ";
  }
  return out.str();
}

// Posted, because a command that opens a modal dialog would not return until that dialog closes.
void App::Command(int id) const {
  PostMessageW(main_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// With no target it picks the window a user would type into: the program's window that is already
// in front, else an enabled window owned by the main one, else the main window.
bool App::Foreground(HWND target) const {
  if (!target) {
    HWND fg = GetForegroundWindow();
    DWORD owner = 0;
    if (fg) GetWindowThreadProcessId(fg, &owner);
    if (fg && owner == Pid() && IsWindowEnabled(fg)) return true;
    target = main_;
    // A modal dialog of the program disables the main window: it is the one to type into.
    for (HWND w : ProcessWindows(Pid()))
      if (w != main_ && IsWindowEnabled(w) && GetWindow(w, GW_OWNER) == main_) {
        target = w;
        break;
      }
  }
  if (GetForegroundWindow() == target) return true;
  // Windows may refuse or delay this call, so its result is ignored and the window in front is
  // watched instead.
  SetForegroundWindow(target);
  return WaitFor([&] { return GetForegroundWindow() == target; }, 3000, 20);
}

::testing::AssertionResult App::Key(WORD vk, int modifiers, HWND target, int times) const {
  if (!Foreground(target))
    return ::testing::AssertionFailure() << "cannot bring the program to the foreground";
  // The modifiers go down once, stay down through all the repeats and come up at the end, all in
  // one batch.
  std::vector<INPUT> in;
  AddModifiers(in, modifiers, false);
  for (int i = 0; i < times; ++i) {
    in.push_back(KeyInput(vk, false));
    in.push_back(KeyInput(vk, true));
  }
  AddModifiers(in, modifiers, true);
  return Inject(in);
}

::testing::AssertionResult App::SelectRowWithKeys(int row) const {
  if (!Visible(qm::kListId)) return ::testing::AssertionFailure() << "the table of contents is not shown";
  // Home is seen to land first: the selection may already be `row` before the keys.
  ::testing::AssertionResult keys = Key(VK_HOME);
  if (!keys) return keys;
  ::testing::AssertionResult home = Becomes(0, [&] { return ListSelection(); });
  // A list that did not reach row 0 is a failure, and for row 0 the work is done.
  if (!home || row == 0) return home;
  // Rows count from 0, so row presses of Down lead from the first row to the wanted one.
  keys = Key(VK_DOWN, kNone, nullptr, row);
  if (!keys) return keys;
  return Becomes(row, [&] { return ListSelection(); });
}

::testing::AssertionResult App::OpenSelectedNote() const {
  // Right after an open the rows may still be on their way.
  if (!WaitFor([&] { return ListSelection() >= 0; }))
    return ::testing::AssertionFailure() << "no row is selected";
  // Remembered before Enter, which hides the list.
  const int row = ListSelection();
  ::testing::AssertionResult key = Key(VK_RETURN);
  if (!key) return key;
  if (!WaitFor([&] { return Visible(qm::kPageId) && !Visible(qm::kListId); }))
    return ::testing::AssertionFailure() << "Enter on row " << row << " did not show the page";
  // Rows count from 0 and notes from 1: row 0 shows "# 1" in the second part of the status bar.
  return Becomes("# " + std::to_string(row + 1), [&] { return StatusText(1); });
}

::testing::AssertionResult App::Type(const std::string& text, HWND target) const {
  if (!Foreground(target))
    return ::testing::AssertionFailure() << "cannot bring the program to the foreground";
  std::vector<INPUT> in;
  for (wchar_t c : Widen(text)) {
    // A line break may be "\r\n" or "\n" alone; both press Enter once.
    if (c == L'\r') continue;
    if (c == L'\n') {
      in.push_back(KeyInput(VK_RETURN, false));
      in.push_back(KeyInput(VK_RETURN, true));
      continue;
    }
    // The low byte is the key and the high byte its modifiers, with 1 for Shift; -1 means that the
    // layout has no such character. On a US keyboard 'A' gives 0x0141, key 0x41 with Shift.
    SHORT scan = VkKeyScanW(c);
    int shifts = scan == -1 ? -1 : (scan >> 8) & 0xFF;
    if (shifts == 0 || shifts == 1) {
      // A key of the keyboard layout, as a user would press it.
      AddModifiers(in, shifts ? kShift : kNone, false);
      in.push_back(KeyInput(LOBYTE(scan), false));
      in.push_back(KeyInput(LOBYTE(scan), true));
      AddModifiers(in, shifts ? kShift : kNone, true);
    } else {
      // Characters that need Ctrl or Alt, or are not on the keyboard at all, are sent as Unicode,
      // since pressing Ctrl+Alt could set off a shortcut of the program.
      for (DWORD up : {0UL, static_cast<unsigned long>(KEYEVENTF_KEYUP)}) {
        INPUT u = {};
        u.type = INPUT_KEYBOARD;
        u.ki.wScan = c;
        u.ki.dwFlags = KEYEVENTF_UNICODE | up;
        in.push_back(u);
      }
    }
  }
  return Inject(in);
}

::testing::AssertionResult App::Click(HWND w, int x, int y, int modifiers, Mouse button) const {
  RECT rc;
  if (!w || !GetClientRect(w, &rc)) return ::testing::AssertionFailure() << "no window to click";
  // A negative coordinate stands for the middle of the window.
  POINT pt = {x < 0 ? rc.right / 2 : x, y < 0 ? rc.bottom / 2 : y};
  ClientToScreen(w, &pt);
  // Brought to the front before the point is tested, as another window could still lie over it.
  if (!Foreground(GetAncestor(w, GA_ROOT)))
    return ::testing::AssertionFailure() << "cannot bring the program to the foreground";
  // The click goes to whatever lies at this point, so another window there is a failure and not a
  // click in the wrong place.
  HWND hit = WindowFromPoint(pt);
  if (hit != w && !IsChild(w, hit))
    return ::testing::AssertionFailure() << "point " << pt.x << "," << pt.y << " of a "
                                         << WindowClass(w) << " is covered by a "
                                         << WindowClass(hit) << " \"" << WindowTitle(hit) << "\"";
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  auto at = [&](DWORD flags) {
    INPUT i = {};
    i.type = INPUT_MOUSE;
    // Absolute positions run over 65536 steps, and rounding up makes them come back to the same
    // pixel. On a width of 1000, x = 333 gives 21824, which maps back to 333; rounded down, 21823
    // would map to 332.
    i.mi.dx = (pt.x * 65536 + sw - 1) / sw;
    i.mi.dy = (pt.y * 65536 + sh - 1) / sh;
    i.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    return i;
  };
  // Under Xvfb the pointer also moves in X, and a late X motion from an earlier position
  // would drag the press elsewhere: the pointer must rest on the point before the press.
  auto resting = [&] {
    POINT now;
    return GetCursorPos(&now) && now.x == pt.x && now.y == pt.y;
  };
  bool rested = false;
  for (int attempt = 0; attempt < 5 && !rested; ++attempt) {
    std::vector<INPUT> move = {at(0)};
    if (!Inject(move)) break;
    // Reaching the point is not enough: the pointer must still be there 100 ms later, or the move
    // is tried again, up to five times.
    rested = WaitFor(resting, 1000, 10) && (Sleep(100), resting());
  }
  if (!rested)
    return ::testing::AssertionFailure() << "the mouse pointer does not stay at " << pt.x << ","
                                         << pt.y;
  const bool left = button == Mouse::kLeft;
  // Press and release go in one batch and repeat the position, with the modifiers held around
  // them.
  std::vector<INPUT> press;
  AddModifiers(press, modifiers, false);
  press.push_back(at(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN));
  press.push_back(at(left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP));
  AddModifiers(press, modifiers, true);
  return Inject(press);
}

::testing::AssertionResult App::ClickRow(int row, Mouse button) const {
  HWND list = Control(qm::kListId);
  if (!list || !IsWindowVisible(list))
    return ::testing::AssertionFailure() << "the table of contents is not shown";
  if (row < 0 || row >= ListCount())
    return ::testing::AssertionFailure() << "no row " << row << " in " << ListCount() << " rows";
  RECT rc;
  GetClientRect(list, &rc);
  // The height of the first row is used for all of them.
  int height = static_cast<int>(Send(list, LB_GETITEMHEIGHT, 0, 0));
  if (height <= 0) return ::testing::AssertionFailure() << "list rows have no height";
  int top = static_cast<int>(Send(list, LB_GETTOPINDEX, 0, 0));
  // Scrolls unless the whole row is in view. With rows of 16 in a height of 100 and the top at 0,
  // row 5 ends at 96 and stays, row 6 ends at 112 and scrolls.
  if (row < top || (row - top + 1) * height > rc.bottom) {
    Send(list, LB_SETTOPINDEX, row, 0);
    // Asked again, because near its end a list does not scroll far enough to put the row on top.
    top = static_cast<int>(Send(list, LB_GETTOPINDEX, 0, 0));
  }
  return Click(list, std::min<int>(20, rc.right / 2), (row - top) * height + height / 2, kNone,
               button);
}

::testing::AssertionResult App::DropFiles(const std::vector<std::string>& paths) const {
  // A drop handle is memory of the program that receives it, so the block is built there.
  std::string block(sizeof(DROPFILES), '\0');
  // pFiles is the distance from the start of the block to the first name, and fWide says that the
  // names are in the ANSI code page.
  DROPFILES header = {};
  header.pFiles = sizeof(DROPFILES);
  header.pt = {20, 80};
  header.fNC = FALSE;
  header.fWide = FALSE;
  memcpy(&block[0], &header, sizeof header);
  // Each path ends with a zero and the list with one more: "a" and "b" are stored as a, 0, b, 0,
  // 0.
  for (const std::string& p : paths) block += p + '\0';
  block += '\0';
  void* remote = VirtualAllocEx(pi_.hProcess, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE,
                                PAGE_READWRITE);
  if (!remote) return ::testing::AssertionFailure() << "no memory in the program for the drop";
  SIZE_T wrote = 0;
  if (!WriteProcessMemory(pi_.hProcess, remote, block.data(), block.size(), &wrote) ||
      wrote != block.size())
    return ::testing::AssertionFailure() << "cannot write the drop block into the program";
  Trace("drop of " + std::to_string(paths.size()) + " files");
  // The block is not freed after the post, since the program reads it when it gets to the message.
  if (!PostMessageW(main_, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0))
    return ::testing::AssertionFailure() << "cannot post WM_DROPFILES";
  return ::testing::AssertionSuccess();
}

// #32768 is the system's class for menu windows. An ended program ends the wait with nullptr.
HWND App::WaitPopupMenu(int timeoutMs) const {
  HWND menu = nullptr;
  WaitFor([&] { return (menu = FindDialog("#32768")) != nullptr || !Running(); }, timeoutMs);
  Trace(menu ? "popup menu open" : "no popup menu");
  return menu;
}

::testing::AssertionResult App::OpenMenuBarMenu(char key, RECT* where) const {
  if (!Foreground()) return ::testing::AssertionFailure() << "the program cannot be brought to the front";
  ::testing::AssertionResult pressed = Key(WORD(key), kAlt);
  if (!pressed) return pressed;
  HWND menu = WaitPopupMenu();
  if (!menu) return ::testing::AssertionFailure() << "no menu opens " << DescribeWindows();
  GetWindowRect(menu, where);
  return ::testing::AssertionSuccess();
}

// A name that begins with '#' is compared with the window class, others with the whole title. The
// main window is never returned.
HWND App::FindDialog(const std::string& titleOrClass) const {
  bool byClass = !titleOrClass.empty() && titleOrClass[0] == '#';
  for (HWND w : ProcessWindows(Pid())) {
    if (w == main_) continue;
    if (byClass ? WindowClass(w) == titleOrClass : WindowTitle(w) == titleOrClass) return w;
  }
  return nullptr;
}

// Ends early when the program has gone; the result is then nullptr, as after a timeout.
HWND App::WaitDialog(const std::string& titleOrClass, int timeoutMs) const {
  HWND found = nullptr;
  WaitFor([&] { return (found = FindDialog(titleOrClass)) != nullptr || !Running(); }, timeoutMs);
  Trace("dialog \"" + titleOrClass + (found ? "\" found" : "\" not found"));
  return found;
}

// Waits for a box that looks like a message box and carries the caption; an empty caption accepts
// whichever comes. A program that ends also ends the wait.
bool App::WaitMessageBox(MessageBoxInfo* out, const std::string& caption, int timeoutMs) const {
  return WaitFor(
      [&] {
        for (HWND w : ProcessWindows(Pid())) {
          if (w == main_ || !LooksLikeMessageBox(w)) continue;
          if (!caption.empty() && WindowTitle(w) != caption) continue;
          out->hwnd = w;
          out->caption = WindowTitle(w);
          Trace("message box \"" + out->caption + "\"");
          // The text is looked for under two known ids, and if neither gives one, the first label
          // with text is taken.
          HWND text = GetDlgItem(w, 0xFFFF);
          if (!text) text = GetDlgItem(w, 100);
          out->text = text ? ControlText(text) : "";
          if (out->text.empty()) {
            std::vector<std::string> all = StaticTexts(w);
            out->text = all.empty() ? "" : all.front();
          }
          return true;
        }
        return !Running();
      },
      timeoutMs) && out->hwnd;
}

::testing::AssertionResult App::Answer(const MessageBoxInfo& box, int button) const {
  ::testing::AssertionResult pressed = PressButton(box.hwnd, button);
  if (!pressed) return pressed;
  if (!WaitFor([&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); }))
    return ::testing::AssertionFailure() << "message box \"" << box.caption << "\" stays open";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult App::SubmitFileDialog(const std::string& title, const std::string& path,
                                                 int timeoutMs) const {
  // Fills in the file name, presses OK and waits until the dialog is gone, with a check after each
  // step, so that a failure names the step that went wrong.
  HWND dlg = WaitDialog(title, timeoutMs);
  if (!dlg)
    return ::testing::AssertionFailure() << "no file dialog \"" << title << "\"; windows: "
                                         << DescribeWindows();
  HWND name = nullptr;
  // The dialog's window can appear before its controls are ready, so the name box must be visible
  // and enabled first.
  WaitFor([&] {
    for (int id : {0x47C, 0x480}) {
      HWND c = GetDlgItem(dlg, id);
      if (c && IsWindowVisible(c) && IsWindowEnabled(c)) {
        name = c;
        return true;
      }
    }
    return false;
  });
  if (!name) return ::testing::AssertionFailure() << "file dialog \"" << title << "\" has no name box";
  std::string cls = WindowClass(name);
  // Comparing the first eight letters also takes in the extended combo box. The text belongs into
  // the edit box inside, if there is one directly below.
  if (_strnicmp(cls.c_str(), "ComboBox", 8) == 0) {
    if (HWND edit = FindWindowExW(name, nullptr, L"Edit", nullptr)) name = edit;
  }
  std::wstring wide = Widen(path);
  Send(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  if (ControlText(name) != path)
    return ::testing::AssertionFailure() << "file name box reads \"" << ControlText(name) << "\"";
  ::testing::AssertionResult pressed = PressButton(dlg, IDOK);
  if (!pressed) return pressed;
  Trace("file name entered: " + path);
  bool closed = WaitFor([&] { return !IsWindow(dlg) || !IsWindowVisible(dlg); }, timeoutMs);
  // A message box owned by the file dialog means that the name was refused; its text goes into the
  // failure.
  if (!closed) {
    for (HWND w : ProcessWindows(Pid()))
      if (GetWindow(w, GW_OWNER) == dlg && LooksLikeMessageBox(w))
        return ::testing::AssertionFailure() << "file dialog \"" << title << "\" answered: "
                                             << DescribeWindows();
    return ::testing::AssertionFailure() << "file dialog \"" << title << "\" stays open";
  }
  return ::testing::AssertionSuccess();
}

// ---- Steps of a user ----------------------------------------------------------------------

void TypeIntoNote(const App& app, int row, const std::string& text) {
  // Selects the row with the mouse and opens it with Enter, then clicks into the page for the
  // focus. The note should be empty, as the whole page is compared with the typed text at the end.
  ASSERT_TRUE(app.ClickRow(row));
  ASSERT_TRUE(Becomes(row, [&] { return app.ListSelection(); }));
  ASSERT_TRUE(app.Key(VK_RETURN));
  ASSERT_TRUE(WaitFor([&] { return app.Visible(App::kPage); })) << "Enter did not open the note";
  EXPECT_TRUE(Becomes(false, [&] { return app.Visible(App::kList); }));
  EXPECT_TRUE(Becomes("# " + std::to_string(row + 1), [&] { return app.StatusText(1); }));
  ASSERT_TRUE(app.Click(app.Control(App::kPage)));
  ASSERT_TRUE(app.Type(text));
  std::string want = text;
  // The page holds "\r\n" where the text has "\n": in "a\nb" the break at 1 gets its "\r", and the
  // search goes on at 3, behind both. The text must therefore use "\n" alone.
  for (size_t at = 0; (at = want.find('\n', at)) != std::string::npos; at += 2) want.insert(at, "\r");
  ASSERT_TRUE(Becomes(want, [&] { return app.PageText(); }));
}

// ---- Dialog boxes, list views and the folder browser ----------------------------------------

::testing::AssertionResult SetEditText(HWND dialog, int id, const std::string& text) {
  HWND edit = GetDlgItem(dialog, id);
  if (!edit) return ::testing::AssertionFailure() << "no edit box " << id;
  std::wstring wide = Widen(text);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_ABORTIFHUNG,
                      5000, &ignored);
  // Read back at once, so a box that cuts or changes the text is a failure here and not later.
  if (ControlText(edit) != text)
    return ::testing::AssertionFailure()
           << "box " << id << " reads \"" << ControlText(edit) << "\"";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CloseDialog(HWND dialog, int closeButton) {
  ::testing::AssertionResult pressed = PressButton(dialog, closeButton);
  if (!pressed) return pressed;
  // The press is only posted, so the dialog needs a moment; a hidden window counts as closed.
  if (!WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }))
    return ::testing::AssertionFailure() << "the dialog stays open";
  return ::testing::AssertionSuccess();
}

namespace {

// A block of memory in another process, for messages whose pointers are not carried across.
class RemoteBlock {
 public:
  // When the process cannot be opened or gives no memory, At is null and Write and Read return
  // false.
  RemoteBlock(DWORD pid, size_t size) : size_(size) {
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_) at_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  // The memory is released first, as that needs the process handle.
  ~RemoteBlock() {
    if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  // A copy would free the same block a second time.
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  // An address in the other process: it can go into messages but must not be read or written
  // through here.
  char* At() const { return static_cast<char*>(at_); }
  // Refuses a range that does not fit the block, and counts a partial write as a failure.
  bool Write(size_t offset, const void* data, size_t n) const {
    SIZE_T done = 0;
    return at_ && offset + n <= size_ && WriteProcessMemory(process_, At() + offset, data, n, &done) && done == n;
  }
  bool Read(size_t offset, void* data, size_t n) const {
    SIZE_T done = 0;
    return at_ && offset + n <= size_ && ReadProcessMemory(process_, At() + offset, data, n, &done) && done == n;
  }

 private:
  HANDLE process_ = nullptr;
  void* at_ = nullptr;
  size_t size_;
};

}  // namespace

// Reads the list cell by cell through one block in the program. A list that cannot be read, even
// in a single cell, gives no rows at all, so half a table is never compared.
std::vector<std::vector<std::string>> ListViewRows(DWORD pid, HWND list) {
  std::vector<std::vector<std::string>> rows;
  DWORD_PTR count = 0, columns = 0;
  if (!SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count)) return rows;
  // Window handles are valid across processes, so the header can be asked directly; its item count
  // is the number of columns.
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  if (!header || !SendMessageTimeoutW(header, HDM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &columns)) return rows;
  constexpr size_t kTextChars = 512;
  // The item structure comes first in the block and the buffer for the text right behind it.
  RemoteBlock block(pid, sizeof(LVITEMW) + kTextChars * sizeof(wchar_t));
  if (!block.At()) return rows;
  for (int row = 0; row < int(count); ++row) {
    std::vector<std::string> cells;
    for (int column = 0; column < int(columns); ++column) {
      LVITEMW item{};
      item.iSubItem = column;
      // The list follows this pointer in its own process, so it has to be the remote address.
      item.pszText = reinterpret_cast<wchar_t*>(block.At() + sizeof(LVITEMW));
      item.cchTextMax = int(kTextChars);
      std::wstring text(kTextChars, L'\0');
      DWORD_PTR length = 0;
      if (!block.Write(0, &item, sizeof item) ||
          !SendMessageTimeoutW(list, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(block.At()),
                               SMTO_ABORTIFHUNG, 5000, &length) ||
          !block.Read(sizeof(LVITEMW), &text[0], kTextChars * sizeof(wchar_t)))
        return {};
      // The answer is the number of characters copied; the rest of the buffer is cut off.
      text.resize(std::min<size_t>(length, kTextChars - 1));
      cells.push_back(Narrow(text));
    }
    rows.push_back(cells);
  }
  return rows;
}

// ---- Tool windows ----------------------------------------------------------------------------

int CountWindows(const App& app, const std::string& title) {
  // Counts exact titles, which shows whether a tool window was opened twice.
  int n = 0;
  for (HWND w : ProcessWindows(app.Pid()))
    if (WindowTitle(w) == title) ++n;
  return n;
}

::testing::AssertionResult StartAnsweringBox(App& app, const std::string& caption, std::string* text,
                                             const std::string& args) {
  text->clear();
  std::thread answer([&] {
    HWND box = nullptr;
    const std::wstring wanted = Widen(caption);
    if (!WaitFor([&] { return (box = FindWindowW(L"#32770", wanted.c_str())) != nullptr; }, 15000)) return;
    HWND label = GetDlgItem(box, 0xFFFF);
    *text = label ? ControlText(label) : "";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  ::testing::AssertionResult started = app.Start(args);
  answer.join();
  return started;
}

void Settle(const App& app) {
  // Posted after everything posted before it; the send returns once the loop got that far.
  PostMessageW(app.Main(), WM_NULL, 0, 0);
  Send(app.Main(), WM_NULL, 0, 0);
}

// Reads a bar that does not belong to the main window, in the way of App::StatusText: the text has
// to land in memory of the program. A process handle is opened here just for that.
std::string StatusBarText(const App& app, HWND bar, int part) {
  if (!bar) return {};
  bool ok = false;
  LRESULT len = Send(bar, SB_GETTEXTLENGTHA, part, 0, &ok);
  if (!ok) return {};
  SIZE_T size = LOWORD(len) + 1;
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, app.Pid());
  if (!process) return {};
  std::string text;
  if (void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {
    Send(bar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(remote), &ok);
    std::string buf(size, '\0');
    SIZE_T got = 0;
    if (ok && ReadProcessMemory(process, remote, &buf[0], size, &got))
      text.assign(buf.c_str(), strnlen(buf.c_str(), got));
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return text;
}

std::vector<std::string> ListBoxRows(HWND list) {
  std::vector<std::string> rows;
  bool ok = false;
  LRESULT n = Send(list, LB_GETCOUNT, 0, 0, &ok);
  for (LRESULT i = 0; ok && i < n; ++i) {
    // Holds rows of up to 1023 characters; the rows are expected to be shorter.
    std::wstring buf(1024, L'\0');
    LRESULT got = Send(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&buf[0]), &ok);
    // A row that gives no answer ends the list, and the rows read before it are returned.
    if (!ok || got < 0) break;
    buf.resize(wcsnlen(buf.c_str(), buf.size()));
    rows.push_back(Narrow(buf));
  }
  return rows;
}

::testing::AssertionResult PickFolder(const App& app, const std::string& title, const std::string& folder) {
  HWND browser = app.WaitDialog(title);
  if (!browser) return ::testing::AssertionFailure() << "no folder browser \"" << title << "\"; " << app.DescribeWindows();
  // The browser's messages do not carry pointers across processes, so the path is placed in the
  // program. The block lives until this function returns, which is after the selection has been
  // answered.
  RemoteBlock path(app.Pid(), folder.size() + 1);
  if (!path.Write(0, folder.c_str(), folder.size() + 1))
    return ::testing::AssertionFailure() << "cannot write the path into the program";
  DWORD_PTR ignored = 0;
  // TRUE says that the pointer is a path and not an item of the shell's tree.
  SendMessageTimeoutA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path.At()), SMTO_ABORTIFHUNG, 5000,
                      &ignored);
  return CloseDialog(browser, IDOK);
}

// The counterpart of App::ListSelection for a list outside the main window; -1 for no selection or
// no answer.
int ListBoxSelection(HWND list) {
  bool ok = false;
  LRESULT sel = Send(list, LB_GETCURSEL, 0, 0, &ok);
  return ok && sel != LB_ERR ? static_cast<int>(sel) : -1;
}

// True means that the control answered, not that it kept the text; SetEditText compares as well.
bool SetControlText(HWND control, const std::string& text) {
  std::wstring w = Widen(text);
  bool ok = false;
  Send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()), &ok);
  return ok;
}

// The control writes the rectangle into memory of its own process, from where it is copied back.
// An index without a tab gives false.
bool TabItemRect(HWND tab, int index, RECT* out) {
  DWORD pid = 0;
  GetWindowThreadProcessId(tab, &pid);
  RemoteBlock remote(pid, sizeof(RECT));
  bool ok = false;
  LRESULT got = Send(tab, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(remote.At()), &ok);
  return ok && got && remote.Read(0, out, sizeof *out);
}

::testing::AssertionResult ClickTabOf(const App& app, HWND tab, int index) {
  RECT r{};
  if (!TabItemRect(tab, index, &r)) return ::testing::AssertionFailure() << "no rectangle for tab " << index;
  ::testing::AssertionResult clicked = app.Click(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  if (!clicked) return clicked;
  // The click is only input, so the control is asked until it names the tab as selected.
  if (!WaitFor([&] { return Send(tab, TCM_GETCURSEL, 0, 0) == index; }))
    return ::testing::AssertionFailure() << "tab " << index << " is not selected after the click";
  return ::testing::AssertionSuccess();
}

// Writes a small routine and its parameters into the program, runs it as a thread there and copies
// the font description back. The routine is 32-bit x86 code, so both processes have to be 32-bit.
bool ControlFont(HWND control, LOGFONTW* out) {
  DWORD pid = 0;
  GetWindowThreadProcessId(control, &pid);
  // Font handles mean nothing outside their process, and under Wine WM_GETFONT from another
  // process gives none. user32 and gdi32 sit at the same addresses in every process of the
  // prefix, so a few bytes of code written into the program ask there: the thread's parameter
  // points at {HWND, LOGFONTW}, its exit code is GetObjectW's result, or 1 for no font.
  auto address = [](const wchar_t* dll, const char* name) {
    return reinterpret_cast<uint32_t>(GetProcAddress(GetModuleHandleW(dll), name));
  };
  const uint32_t sendMessage = address(L"user32.dll", "SendMessageW");
  const uint32_t getObject = address(L"gdi32.dll", "GetObjectW");
  if (!sendMessage || !getObject) return false;
  // Machine code stores a 32-bit operand low byte first.
  auto bytes = [](uint32_t v) {
    return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  };
  // Arguments are pushed from last to first. After push ebx the stack holds ebx, the return
  // address and then the thread's parameter, hence [esp+8]. ebx must be restored, as the caller
  // relies on it.
  std::vector<uint8_t> code = {
      0x53,                    // push ebx
      0x8B, 0x5C, 0x24, 0x08,  // mov ebx, [esp+8]
      0x6A, 0x00, 0x6A, 0x00,  // push 0; push 0
      0x6A, WM_GETFONT,        // push WM_GETFONT
      0xFF, 0x33,              // push dword [ebx]
      0xB8,                    // mov eax, SendMessageW
  };
  for (uint8_t b : bytes(sendMessage)) code.push_back(b);
  // The jump of 0x10 passes 16 bytes, 3 + 1 + 2 + 1 + 5 for the second call's set-up, 2 for the
  // call and 2 for the jmp, and lands on inc eax, which turns the 0 for no font into 1. A change
  // between them needs a new distance.
  for (uint8_t b : {0xFF, 0xD0,                                // call eax
                    0x85, 0xC0, 0x74, 0x10,                    // test eax, eax; jz none
                    0x8D, 0x4B, 0x04,                          // lea ecx, [ebx+4]
                    0x51,                                      // push ecx
                    0x6A, static_cast<int>(sizeof(LOGFONTW)),  // push sizeof(LOGFONTW)
                    0x50,                                      // push eax
                    0xB8})                                     // mov eax, GetObjectW
    code.push_back(uint8_t(b));
  for (uint8_t b : bytes(getObject)) code.push_back(b);
  for (uint8_t b : {0xFF, 0xD0,         // call eax
                    0xEB, 0x01,         // jmp done
                    0x40,               // none: inc eax (1: the control has no font)
                    0x5B,               // done: pop ebx
                    0xC2, 0x04, 0x00})  // ret 4
    code.push_back(b);
  static_assert(sizeof(LOGFONTW) < 128, "pushed as one signed byte");
  // A thread started while the window's own thread is still setting it up (loading a DLL,
  // say) can wait on it; the window answering WM_NULL is back in its message loop.
  bool idle = false;
  Send(GetAncestor(control, GA_ROOT), WM_NULL, 0, 0, &idle);
  if (!idle) return false;
  HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                   PROCESS_VM_READ | PROCESS_VM_WRITE,
                               FALSE, pid);
  if (!process) return false;
  // The code takes 45 bytes and the parameters start at 128, so the two cannot overlap; the size
  // is checked again before writing.
  const size_t dataAt = 128, size = dataAt + sizeof(HWND) + sizeof(LOGFONTW);
  char* remote = static_cast<char*>(
      VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
  bool read = false;
  if (remote && code.size() <= dataAt && WriteProcessMemory(process, remote, code.data(), code.size(), nullptr) &&
      WriteProcessMemory(process, remote + dataAt, &control, sizeof control, nullptr)) {
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(remote),
                                       remote + dataAt, 0, nullptr);
    DWORD result = 0;
    const bool ended = thread && WaitForSingleObject(thread, kSendTimeoutMs) == WAIT_OBJECT_0;
    if (thread && !ended) remote = nullptr;  // still running there: its code must stay
    // 1 stands for no font of its own, and such a control draws with the system font. The full
    // size of a LOGFONTW means that GetObjectW filled it in; other results are failures.
    if (ended && GetExitCodeThread(thread, &result))
      read = result == 1 ? GetObjectW(GetStockObject(SYSTEM_FONT), sizeof *out, out) == sizeof *out
                         : result == sizeof(LOGFONTW) &&
                               ReadProcessMemory(process, remote + dataAt + sizeof control, out, sizeof *out, nullptr);
    if (thread) CloseHandle(thread);
  }
  // Null after a thread that did not end, so its memory is left in place.
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return read;
}

void LoadPrefixFonts() {
  static bool loaded = false;
  if (loaded) return;
  // Set before the work, so that a failed attempt is not repeated either.
  loaded = true;
  wchar_t windows[MAX_PATH];
  UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
  // A result of MAX_PATH or more means that the buffer was too small and holds no path.
  if (n == 0 || n >= MAX_PATH) return;
  WIN32_FIND_DATAW found;
  const std::wstring fonts = std::wstring(windows) + L"\\Fonts\\";
  HANDLE h = FindFirstFileW((fonts + L"*.ttf").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  // FR_PRIVATE makes the fonts known to this process alone, and they go away with it. A font that
  // cannot be loaded is passed over.
  do AddFontResourceExW((fonts + found.cFileName).c_str(), FR_PRIVATE, nullptr);
  while (FindNextFileW(h, &found));
  FindClose(h);
}

}  // namespace e2e

namespace e2e {

// The test program's own folder, ending in a backslash, in the ANSI code page like the other paths
// of the tests.
std::string BuildFolder() { return Narrow(ExeFolderW()); }

::testing::AssertionResult HoldsNotes(const std::string& padfile, const PadImage& want) {
  PadImage saved;
  ::testing::AssertionResult read = ReadPadfile(padfile, &saved);
  if (!read) return read;
  std::string difference = PadDifference(want, saved);
  if (!difference.empty()) return ::testing::AssertionFailure() << padfile << ": " << difference;
  return ::testing::AssertionSuccess();
}

}  // namespace e2e
