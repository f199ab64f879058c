// Fuzzes the load of a raw record file (Work.qmn beside Work.qmz) into the store, the table
// of contents and the page. The first byte picks how the rest makes the file: F0 makes it
// every one of the 50 records (cut or padded with zeros), F1 repeats it past a whole file,
// any other value takes it as it is. Whole-sized files cost some thirty times more to run,
// so only those two values make them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "appearance/theme.h"
#include "fuzz_platform.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "shell/pad_commands.h"
#include "settings/settings.h"

namespace {

using qm::fuzz::Check;

// Big buffers live across inputs: under ASan every allocation of a megabyte maps fresh pages.
void EveryRecord(std::string_view piece, std::string& out) {
  piece = piece.substr(0, size_t(qm::kRecordSize));
  out.assign(size_t(qm::kRawFileSize), '\0');
  for (size_t at = 0; at < out.size(); at += size_t(qm::kRecordSize))
    out.replace(at, piece.size(), piece);
}

void Repeated(std::string_view piece, size_t length, std::string& out) {
  out.assign(piece.substr(0, length));
  while (out.size() < length) out.append(out, 0, std::min(out.size(), length - out.size()));
}

// Size, change time and file number: a file rewritten since has another.
struct Stamp {
  off_t size;
  timespec changed;
  ino_t inode;
  bool operator==(const Stamp& o) const {
    return size == o.size && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec && inode == o.inode;
  }
};

Stamp StampOf(const std::string& hostPath) {
  struct stat st {};
  if (stat(hostPath.c_str(), &st) != 0) return Stamp{-1, {}, 0};
  return Stamp{st.st_size, st.st_ctim, st.st_ino};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  qm::test::FakePlatform& fake = qm::fuzz::FuzzPlatform::Fresh();
  const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t rawSize = size_t(qm::kRawFileSize), record = size_t(qm::kRecordSize);
  static std::string file;
  if (!body.empty() && data[0] == 0xF0) EveryRecord(body, file);
  else if (!body.empty() && data[0] == 0xF1) Repeated(body, rawSize + body.size(), file);
  else file.assign(body);
  qm::test::WriteHostFile(fake.HostPath("Work.qmn"), file);
  const Stamp written = StampOf(fake.HostPath("Work.qmn"));

  // As an open leaves things just before the load.
  qm::Config().Theme = "Classic";
  qm::PadPaths& pads = qm::Pads();
  pads.padfilePath = fake.Path("Work.qmz");
  pads.folder = fake.folder;
  pads.padfileName = "Work.qmz";
  pads.rawPath = fake.Path("Work.qmn");
  qm::EnterPadState();
  qm::LoadPad(pads.rawPath);

  // What lies past one raw record file is not read; a record not whole is an empty note.
  const std::string_view read = std::string_view(file).substr(0, rawSize);
  const size_t whole = read.size() / record;
  for (size_t n = 0; n < size_t(qm::kNoteCount); ++n) {
    const qm::NoteRecord& r = qm::Store().notes[n];
    Check(r.text[qm::kTextFieldSize - 1] == 0);
    if (n < whole) {
      Check(std::memcmp(&r, read.data() + n * record, record - 1) == 0);
    } else {
      Check(r.Empty());
    }
  }

  // Fifty rows, each the note's number and title, coloured by its state. A file without a
  // whole record may instead be refused as a failed load, with no rows.
  const auto& rows = fake.list.rows;
  Check(rows.size() == size_t(qm::kNoteCount) || (whole == 0 && rows.empty()));
  const qm::ThemeColorSet& c = qm::ThemeColors();
  for (size_t n = 0; n < rows.size(); ++n) {
    const qm::NoteRecord& r = qm::Store().notes[n];
    Check(rows[n].text == qm::TocLine(int(n) + 1, qm::TitleFromStore(r.Text())));
    const qm::Color plain = n % 2 == 0 ? c.ListAlternate : c.ListBack;
    Check(rows[n].color == (r.state == qm::kUrgent      ? c.ListUrgent
                            : r.state == qm::kCompleted ? c.ListCompleted
                                                        : plain));
  }
  if (!rows.empty()) Check(fake.page.text == qm::Store().notes[0].Text());

  // A whole file loads without a word; a short one says so.
  Check(fake.window.messages.empty() == (read.size() == rawSize));
  // The load only reads: the raw record file stays as it was and nothing else appears but
  // the settings that applying the theme writes.
  Check(StampOf(fake.HostPath("Work.qmn")) == written && written.size == off_t(file.size()));
  for (const std::string& name : qm::fuzz::FolderNames(fake.hostFolder))
    Check(name == "Work.qmn" || name == qm::kSettingsFileName);
  return 0;
}
