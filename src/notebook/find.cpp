// Find and replace on the note page, the two dialogs, and the status colour after a find.
#include "notebook/find.h"

#include <vector>

#include "appearance/theme.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "shell/features.h"
#include "shell/lang.h"

namespace qm {

FindState& Finder() {
  static FindState state;
  return state;
}

static std::string Remembered(const std::string& text) { return text.substr(0, kFindTextLimit); }

// An empty text finds nothing, whatever the control would answer.
static int Search(const std::string& text, int from, bool exact) {
  if (text.empty()) return -1;
  return Sys().page->FindText(text, from, exact);
}

static char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whether the page text holds the search text at a position, as the control compares.
static bool HitAt(const std::string& page, int at, const std::string& text, bool exact) {
  if (at < 0 || size_t(at) + text.size() > page.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char a = page[size_t(at) + i], b = text[i];
    if (exact ? a != b : FoldAscii(a) != FoldAscii(b)) return false;
  }
  return true;
}

static bool Fits(size_t length, size_t removed, size_t inserted) {
  return inserted <= removed || length - removed + inserted <= size_t(kPageLimit);
}

void ResetFindCycle() {
  int start = 0, end = 0;
  Sys().page->GetSelection(start, end);
  Finder().anchor = start;
  Finder().wrapped = 0;
}

void FindNext(const std::string& text, bool exact) {
  FindState& f = Finder();
  Page& page = *Sys().page;
  MainWindow& w = *Sys().window;
  int start = 0, end = 0;
  page.GetSelection(start, end);
  int hit = Search(text, start + 1, exact);
  w.SetTimer(kFindFlashTimer, 500);
  auto cycleOver = [&] { return f.wrapped == 1 && (hit < 0 || hit > f.anchor); };
  if (!cycleOver() && hit < 0) {
    f.wrapped = 1;
    page.SetSelection(0, 0);
    hit = Search(text, 0, exact);
  }
  if (cycleOver()) {
    f.findFlash = 1;
    w.SetStatusBackground(kPassedEndColor);
    w.SetStatusText(0, Tr("Passed end of text", "Fin du texte dépassée"));
    ResetFindCycle();
    return;
  }
  page.SetSelection(hit, hit + int(text.size()));
  w.SetStatusText(0, Tr("Found ", "Trouvé ") + text);
}

void ReplaceNext(const std::string& search, const std::string& replacement, bool exact) {
  Page& page = *Sys().page;
  int start = 0, end = 0;
  page.GetSelection(start, end);
  if (start == end) return;
  // The control would cut an insertion at its limit: a replacement that does not fit is not made.
  if (!Fits(page.Text().size(), size_t(end - start), replacement.size())) return;
  page.ReplaceSelection(replacement);
  Notebook().pageChanged = true;
  int hit = Search(search, start + int(replacement.size()), exact);
  if (hit >= 0) page.SetSelection(hit, hit + int(search.size()));
  Sys().window->SetStatusText(0, Tr("Found ", "Trouvé ") + search);
}

// The replacement loop in the control itself, one edit per hit; returns the count.
static int ReplaceEachInPage(const std::string& search, const std::string& replacement, bool exact, size_t length) {
  Page& page = *Sys().page;
  int count = 0, position = 0, step = 0;
  for (;;) {
    int hit = Search(search, position + step, exact);
    if (hit < position + step || !Fits(length, search.size(), replacement.size())) break;
    page.SetSelection(hit, hit + int(search.size()));
    page.ReplaceSelection(replacement);
    length = length - search.size() + replacement.size();
    position = hit, step = int(replacement.size());
    ++count;
  }
  if (count > 0) page.SetSelection(position, position + step);
  return count;
}

void ReplaceAll(const std::string& search, const std::string& replacement, bool exact) {
  Page& page = *Sys().page;
  const std::string before = page.Text();
  // Searching the unchanged text from just behind each hit finds what searching from just
  // behind each inserted replacement would, so the new text is built here and given to the
  // page in one edit: one undo step, and fast on a full note.
  // For a plain ASCII search the page folds letters exactly as HitAt does, so the hits are
  // found in the text itself (thousands of searches in the control take most of a second);
  // other letters are left to the control's own comparison.
  bool ascii = true;
  for (char c : search) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  std::vector<int> hits;
  bool agrees = true;
  size_t length = before.size();
  for (int from = 0;;) {
    int hit = -1;
    if (ascii) {
      for (size_t at = size_t(from); !search.empty() && at + search.size() <= before.size(); ++at)
        if (HitAt(before, int(at), search, exact)) {
          hit = int(at);
          break;
        }
    } else {
      hit = Search(search, from, exact);
    }
    if (hit < from || !Fits(length, search.size(), replacement.size())) break;
    if (!HitAt(before, hit, search, exact)) {
      agrees = false;  // the control folds letters we do not, or counts positions otherwise
      break;
    }
    hits.push_back(hit);
    length = length - search.size() + replacement.size();
    from = hit + int(search.size());
  }
  int count = int(hits.size());
  bool changes = !agrees || count > 0;
  if (changes) page.SetRedraw(false);
  if (!agrees) {
    count = ReplaceEachInPage(search, replacement, exact, before.size());
  } else if (count > 0) {
    std::string after;
    after.reserve(length);
    size_t done = 0;
    for (int hit : hits) {
      after.append(before, done, size_t(hit) - done);
      after += replacement;
      done = size_t(hit) + search.size();
    }
    after.append(before, done, std::string::npos);
    page.SetSelection(0, -1);
    page.ReplaceSelection(after);
    int last = hits.back() + (count - 1) * (int(replacement.size()) - int(search.size()));
    page.SetSelection(last, last + int(replacement.size()));
  }
  if (changes) page.SetRedraw(true);
  if (count > 0) Notebook().pageChanged = true;
  std::string n = std::to_string(count);
  MainWindow& w = *Sys().window;
  w.SetStatusText(0, Tr("Found ", "Trouvé ") + n + " occurences");
  w.MessageBox(n + Tr(" changes made.", " changements effectués"), "Results :", kMbInfoOk);
}

void FindFlashTick() {
  Sys().window->KillTimer(kFindFlashTimer);
  if (Finder().findFlash == 1 && Notebook().view == ViewMode::kPage) SetStatusColorByState();
}

namespace {

struct FindIds {
  int search, replacement, exact, next, replace, replaceAll, close;
};
constexpr FindIds kFindIds{601, 0, 604, 602, 0, 0, 603};
constexpr FindIds kReplaceIds{701, 706, 704, 702, 707, 708, 703};

// One handler for both dialogs; the Find dialog simply has no replacement controls.
class FindDialog : public DialogHandler {
 public:
  explicit FindDialog(const FindIds& ids) : ids_(ids) {}

  void OnInit(DialogHost& d) override {
    FindState& f = Finder();
    d.SetOpacity(255);
    std::string selected = Sys().page->SelectedText();
    if (!selected.empty()) f.searchText = Remembered(selected);
    ResetFindCycle();
    d.SetChecked(ids_.exact, f.exact == 1);
    d.LimitText(ids_.search, kFindTextLimit);
    d.SetText(ids_.search, f.searchText);
    if (ids_.replacement) {
      d.LimitText(ids_.replacement, kFindTextLimit);
      d.SetText(ids_.replacement, f.replacementText);
    }
    d.Center();
    d.Focus(ids_.search);
  }

  void OnNotify(DialogHost&, int id, int code) override {
    if (id == ids_.search && code == kEditChange) ResetFindCycle();
  }

  void OnCommand(DialogHost& d, int id) override {
    FindState& f = Finder();
    if (id == ids_.exact) {
      f.exact = d.Checked(ids_.exact) ? 1 : 0;
      ResetFindCycle();
    } else if (id == ids_.next) {
      d.SetOpacity(100);  // the hit shows through the dialog
      f.searchText = Remembered(d.Text(ids_.search));
      FindNext(f.searchText, f.exact == 1);
      Sys().page->ShowSelection();
    } else if (ids_.replace && id == ids_.replace) {
      RememberTexts(d);
      ReplaceNext(f.searchText, f.replacementText, f.exact == 1);
      Sys().page->ShowSelection();
    } else if (ids_.replaceAll && id == ids_.replaceAll) {
      RememberTexts(d);
      ReplaceAll(f.searchText, f.replacementText, f.exact == 1);
      Sys().page->ShowSelection();
    } else if (id == ids_.close || id == 2) {
      RememberTexts(d);
      d.Close(0);
    }
  }

  void OnMouseMove(DialogHost& d) override { d.SetOpacity(255); }

 private:
  void RememberTexts(DialogHost& d) {
    Finder().searchText = Remembered(d.Text(ids_.search));
    if (ids_.replacement) Finder().replacementText = Remembered(d.Text(ids_.replacement));
  }

  FindIds ids_;
};

DialogLayout FindStyle(DialogLayout layout) {
  layout.pixels = true;
  layout.icon = "Find";
  layout.inputText = ThemeColors().PageText;
  layout.inputBack = ThemeColors().PageBack;
  return layout;
}

constexpr auto kHidden = ControlKind::kHiddenButton;
constexpr auto kButtonColors = ColorRole::kButton;
constexpr auto kInputColors = ColorRole::kInput;

}  // namespace

DialogLayout FindLayout() {
  bool en = InterfaceEnglish();
  return FindStyle(
      {TrUi("Find :", "Chercher :"),
       245,
       90,
       true,
       {{2, kHidden, "Escape Close", 0, 0, 0, 0},
        {600, ControlKind::kLabel, TrUi("Find this string :", "Trouver ceci :"), 5, 10, 80, 20, kTahoma8,
         kButtonColors, true},
        {601, ControlKind::kEdit, "", 85, 10, 150, 20, kTahoma8, kInputColors, true},
        {604, ControlKind::kCheckBox, TrUi("&Exactly", "&Exactement"), en ? 85 : 75, 35, en ? 70 : 75, 20, kTahoma8,
         kButtonColors, true},
        {602, ControlKind::kDefaultButton, TrUi("&Find", "&Chercher"), 155, 35, 80, 20, kTahoma8, kButtonColors, true},
        {603, ControlKind::kButton, TrUi("&Close", "&Fermer"), 155, 60, 80, 20, kTahoma8, kButtonColors, true},
        {1, ControlKind::kIcon, "FIND_ico", 15, 40, 44, 41, kTahoma8, kButtonColors}}});
}

DialogLayout ReplaceLayout() {
  bool en = InterfaceEnglish();
  return FindStyle(
      {TrUi("Find and Replace :", "Chercher et Remplacer :"),
       330,
       95,
       true,
       {{2, kHidden, "Escape Close", 0, 0, 0, 0},
        {700, ControlKind::kLabel, TrUi("Find this string :", "Trouver ceci :"), 5, 10, 80, 20, kTahoma8,
         kButtonColors, false},
        {701, ControlKind::kEdit, "", 85, 10, 150, 20, kTahoma8, kInputColors, true},
        {705, ControlKind::kLabel, TrUi("Replace it with :", "Remplacer par :"), 5, 35, 80, 20, kTahoma8, kButtonColors,
         true},
        {706, ControlKind::kEdit, "", 85, 35, 150, 20, kTahoma8, kInputColors, true},
        {704, ControlKind::kCheckBox, TrUi("&Exactly", "&Exactement"), en ? 85 : 75, 60, en ? 70 : 75, 20, kTahoma8,
         kButtonColors, true},
        {702, ControlKind::kDefaultButton, TrUi("&Next", "&Suivant"), 242, 10, 80, 20, kTahoma8, kButtonColors, true},
        {707, ControlKind::kButton, TrUi("&Replace", "&Remplacer"), 242, 35, 80, 20, kTahoma8, kButtonColors, true},
        {708, ControlKind::kButton, TrUi("Replace all", "Remplacer tout"), 157, 62, 80, 20, kTahoma8, kButtonColors,
         true},
        {703, ControlKind::kButton, TrUi("&Close", "&Fermer"), 242, 62, 80, 20, kTahoma8, kButtonColors, true},
        {1, ControlKind::kIcon, "REPLACE_ico", 15, 55, 44, 41, kTahoma8, kButtonColors}}});
}

void ShowFindDialog() {
  FindDialog handler(kFindIds);
  Sys().window->RunModalDialog(FindLayout(), handler);
  ActivateMainWindow();
}

void ShowReplaceDialog() {
  FindDialog handler(kReplaceIds);
  Sys().window->RunModalDialog(ReplaceLayout(), handler);
  ActivateMainWindow();
}

}  // namespace qm
