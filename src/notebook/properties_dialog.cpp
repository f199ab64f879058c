// The "PadFile Infos" dialog: what the padfile on disk is, read from the file itself.
#include "notebook/properties_dialog.h"
#include "ui/behaviours.h"

#include <algorithm>
#include <cstdio>

#include "appearance/theme.h"
#include "base/text_rules.h"
#include "pad/pad.h"
#include "pad/padfile.h"
#include "platform/dialog_rows.h"
#include "base/ids.h"
#include "ui/lang.h"
#include "ui/report.h"

namespace qm {

using namespace properties_dialog;

namespace {

constexpr int kTimerFill = 1;
constexpr DialogFont kRatioFont{"Tahoma", 9, 400, false};  // 12 pixels at 96 dpi

// The folder ".\\" stands for the program's own folder and is replaced by its full path. Folder
// and name are joined as they are, so the folder has to end in a backslash.
std::string PadfilePath() {
  std::string folder = Pads().folder;
  if (folder == ".\\") folder = Sys().kernel->ProgramFolder();
  return folder + Pads().padfileName;
}

// OnInit fixes path_ and fills the list, a single timer tick fills the ratio bar, and OnCommand
// handles the buttons. All three use the same path_, so the dialog keeps to one file while it is
// open.
class PropertiesDialog : public DialogHandler {
 public:
  void OnInit(DialogHost& d) override {
    d.Center();
    // The two widths add up to 200, the width of the list in PropertiesLayout.
    d.Lists()->SetListColumns(kFacts, {{TrUi("Property", "Propriété"), 70}, {TrUi("Value", "Valeur"), 130}});
    path_ = PadfilePath();
    uint32_t attributes = Sys().files->GetAttributes(path_);
    // With no padfile name, or a path that is missing or a directory, the list keeps only its
    // headings and the timer never starts, so the bar stays empty too.
    if (Pads().padfileName.empty() || attributes == kInvalidAttributes || (attributes & kAttrDirectory)) return;

    FileFacts& facts = *Sys().facts;
    LocalTime written, accessed;
    bool times = facts.FileTimes(path_, written, accessed);
    std::string unknown = TrUi("(unreadable)", "(illisible)");
    // The time structures are read only if FileTimes succeeded; otherwise both rows show the
    // "unreadable" text.
    std::string writtenText = times ? TimeText(written) : unknown, accessedText = times ? TimeText(accessed) : unknown;
    int64_t size = Sys().files->FileSize(path_);
    d.Lists()->AddListViewRow(kFacts, {TrUi("File Name", "Nom"), facts.DisplayName(path_)});
    d.Lists()->AddListViewRow(kFacts, {TrUi("File Type", "Type"), facts.TypeName(path_)});
    // A negative size means that the size could not be read.
    d.Lists()->AddListViewRow(kFacts, {TrUi("File Size", "Taille"), size < 0 ? unknown : Sys().kernel->ByteSizeText(size)});
    // The two languages list the times in opposite order; each label keeps its own time.
    if (InterfaceEnglish()) {
      d.Lists()->AddListViewRow(kFacts, {"Accessed", accessedText});
      d.Lists()->AddListViewRow(kFacts, {"Modified", writtenText});
    } else {
      d.Lists()->AddListViewRow(kFacts, {"Modifié", writtenText});
      d.Lists()->AddListViewRow(kFacts, {"Accèdé", accessedText});
    }
    d.Lists()->AddListViewRow(kFacts, {TrUi("Attributes", "Attributs"), AttributeText(attributes)});
    d.Ranges()->SetProgressColors(kRatio, ThemeColors().ToolbarColor, Rgb(0, 0, 0));
    d.SetText(kFolder, Pads().folder == ".\\" ? Sys().kernel->ProgramFolder() : Pads().folder);
    d.SetTimer(kTimerFill, 100);
  }

  void OnTimer(DialogHost& d, int id) override {
    if (id != kTimerFill) return;
    // Killed before anything can fail, so that an unreadable file is tried once and not every 100
    // ms.
    d.KillTimer(kTimerFill);
    std::string probe;
    // A file gone or locked since the dialog opened leaves the bar empty.
    if (!Sys().files->ReadFile(path_, probe, 1)) return;
    int64_t size = Sys().files->FileSize(path_);
    if (size < 0) return;
    Compression c = CompressionOf(size);
    d.AttachBalloonTip(kRatio, Tr("Compression ratio is ", "Le taux de compression est de ") + NumberText(c.ratio) + "%",
                       Tr("File size is ", "La taille du fichier vaut ") + NumberText(c.percent) +
                           Tr("% of its original size", "% de sa taille originale"));
    // The bar takes 0 to 100 only, while the text and the tip show the true number. A file at 120%
    // of the raw size has ratio -20: an empty bar labelled "-20%".
    d.Ranges()->SetProgress(kRatio, std::clamp(c.ratio, 0, 100));
    d.Ranges()->SetProgressText(kRatio, NumberText(c.ratio) + "%", kRatioFont);
  }

  void OnCommand(DialogHost& d, int id) override {
    if (id == kMore) {
      // The error code is fetched directly after the failed call, before another system call can
      // replace it.
      if (!Sys().desktop->ShowFileProperties(path_)) ShowErrorInfo(Sys().kernel->LastError(), path_);
    } else if (id == kClose || id == kIdCancel) {
      // The dialog can be closed within the first 100 ms, while the fill timer is still pending.
      d.KillTimer(kTimerFill);
      d.Close(id);
    }
  }

 private:
  std::string path_;
};

}  // namespace

Compression CompressionOf(int64_t size) {
  // Held below any size a disk gives, so that the percent stays an int.
  const int64_t held = std::clamp<int64_t>(size, 0, int64_t(kRawFileSize) * 1000);
  // Rounds to the nearest percent in whole numbers: the size is taken in half percents, one is
  // added and the sum is halved. 24,582 bytes are 1.5% of the raw file: 3 halves, (3 + 1) / 2 = 2,
  // ratio 98. A quarter, 409,700 bytes, gives 50, then 51 / 2 = 25, ratio 75.
  int percent = int((held * 200 / kRawFileSize + 1) / 2);
  return {percent, 100 - percent};
}

// Each attribute has a fixed place, so the text is five characters long whatever is set: 0x21
// gives "R---A". Bits outside the table leave no trace, so 0x80 alone gives "-----".
std::string AttributeText(uint32_t a) {
  const struct {
    uint32_t bit;
    char letter;
  } marks[] = {{0x1, 'R'}, {0x2, 'H'}, {0x4, 'S'}, {0x10, 'D'}, {0x20, 'A'}};
  std::string text;
  for (const auto& m : marks) text += (a & m.bit) ? m.letter : '-';
  return text;
}

std::string TimeText(const LocalTime& t) {
  char text[40];
  // Zero padding keeps the columns aligned, and snprintf cuts the text at the buffer's size if a
  // field is unexpectedly long.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return text;
}

// Rectangles are left, top, width, height. The buttons are centred in the width of 270: 45 + 80 +
// 20 + 80 + 45. The ids must match those PropertiesDialog uses; Escape arrives as kIdCancel, which
// it treats like Close.
DialogLayout PropertiesLayout() {
  using K = ControlKind;
  const RowStyle bold{kTahoma8Bold, ColorRole::kButton};
  DialogLayout l{TrUi("PadFile Infos", "Infos Bloc-Notes"), 270, 245, true, {}, false, "Properties"};
  l.controls = {
      Control(bold, kIcon, K::kIcon, "PAD_ico", {15, 15, 32, 32}),
      EscapeRow(kIdCancel),
      Control(bold, kFacts, K::kListView, "", {55, 15, 200, 127}, kFlatBorder | kGroupStart),
      Control(bold, kRatio, K::kProgressBar, "", {15, 55, 32, 90}),
      Control(bold, kPathLabel, K::kLabel, TrUi("Path to this File", "Chemin d'Accès"), {17, 158, 95, 14}),
      LineRow(kPathLine, {113, 164, 145, 2}),
      Control(bold, kFolder, K::kMultiLineEdit, "", {15, 172, 242, 33}, kFlatBorder | kReadOnly),
      LineRow(kFooterLine, {0, 209, 275, 2}),
      Control(bold, kMore, K::kButton, TrUi("&More", "&Plus"), {45, 218, 80, 22}, kHover | kGroupStart),
      Control(bold, kClose, K::kButton, TrUi("&Close", "&Fermer"), {145, 218, 80, 22}, kHover),
  };
  return l;
}

void ShowPadProperties() {
  // The handler can live on the stack because the modal call returns only after the dialog has
  // closed.
  PropertiesDialog handler;
  Sys().window->RunModalDialog(PropertiesLayout(), handler);
  ActivateMainWindow();
}

}  // namespace qm
