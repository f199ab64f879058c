// The Find in All Notes window. The search runs over the store, with the page's text for the
// note on the page, so that unsaved edits are found as they stand.
#include "notebook/find_all_window.h"

#include <string_view>

#include "appearance/theme.h"
#include "base/ids.h"
#include "notebook/find.h"
#include "notebook/find_all.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "platform/dialog_rows.h"
#include "ui/behaviours.h"
#include "ui/lang.h"
#include "ui/tool_window.h"

namespace qm {

namespace {

using namespace find_all_window;

// What the list shows: the hits of the search that made it.
struct FindAllState {
  DialogHost* host = nullptr;
  std::string search;
  bool matchCase = false;
  std::vector<FindAllHit> hits;
};

FindAllState& State() {
  static FindAllState state;
  return state;
}

class FindAllHandler : public DialogHandler {
 public:
  void OnInit(DialogHost& d) override;
  void OnNotify(DialogHost& d, int id, int code) override;
  void OnCommand(DialogHost& d, int id) override;
  void OnDestroy(DialogHost& d) override;
};

DialogToolWindow& Tool() {
  static FindAllHandler handler;
  static DialogToolWindow tool(FindAllLayout, handler);
  return tool;
}

MarkedRowColors ListColors() {
  const ThemeColorSet& c = ThemeColors();
  return {c.ListText, c.ListBack, c.ListHighlightText, c.ListHighlight};
}

// Searches the notes as they stand and fills the list, its first row selected.
void Refresh(DialogHost& d) {
  FindAllState& s = State();
  s.search = d.Text(kSearch);
  s.matchCase = d.Checked(kMatchCase);
  s.hits.clear();
  const NotebookState& nb = Notebook();
  std::vector<std::string_view> texts;
  std::string pageText;
  int pageNote = -1;
  if (!nb.noPad) {
    if (nb.view == ViewMode::kPage) {
      pageText = Sys().page->Text();
      pageNote = nb.currentNote;
    }
    texts.reserve(kNoteCount);
    for (int n = 0; n < kNoteCount; ++n) {
      const NoteRecord& note = Store().notes[n];
      texts.push_back(n == pageNote ? std::string_view(pageText)
                                    : std::string_view(note.text, strnlen(note.text, kTextFieldSize)));
    }
  }
  FindAllResult found = FindInNotes(texts, s.search, s.matchCase);
  std::vector<MarkedRow> rows;
  rows.reserve(found.hits.size() + 1);
  int titled = 0;
  std::string title;
  for (const FindAllHit& hit : found.hits) {
    std::string_view text = texts[size_t(hit.note - 1)];
    if (hit.note != titled) {
      titled = hit.note;
      title = hit.note - 1 == pageNote ? TitleFromPage(pageText) : TitleFromStore(std::string(text));
    }
    FindAllRow row = HitRow(hit.note, title, text, size_t(hit.at), s.search.size());
    rows.push_back({std::move(row.text), row.markStart, row.markLength});
  }
  int more = found.total - int(found.hits.size());
  if (more > 0) rows.push_back({MoreRowText(more, InterfaceEnglish()), 0, 0});
  s.hits = std::move(found.hits);
  if (DialogLists* lists = d.Lists()) {
    bool any = !rows.empty();
    lists->SetMarkedRows(kList, std::move(rows), ListColors());
    if (any) lists->SelectListRow(kList, 0);
  }
  d.SetText(kCount, s.search.empty() ? "" : CountText(found.total, found.notes, InterfaceEnglish()));
}

// Opens the hit's note in the page, the hit selected and scrolled into view. The note is found
// again by the hit's place among its note's hits, which holds however the page counts its text.
void OpenHit(size_t index) {
  FindAllState& s = State();
  NotebookState& nb = Notebook();
  // Under a modal loop (a box of a save, a file dialog) the page belongs to the step that
  // opened it.
  if (nb.noPad || index >= s.hits.size() || ModalDepth() > 0) return;
  const FindAllHit hit = s.hits[index];
  int row = hit.note - 1;
  if (nb.view != ViewMode::kPage || nb.currentNote != row) {
    if (nb.view == ViewMode::kPage) StoreChangedPage();
    nb.searchBoxWanted = false;
    ToggleSearchBox();
    Sys().list->Select(row);
    OpenNote();
  }
  Page& page = *Sys().page;
  size_t at = NthHitIn(page.Text(), s.search, s.matchCase, hit.ordinal);
  ActivateMainWindow();
  if (at != std::string_view::npos) {
    page.SetSelection(int(at), int(at + s.search.size()));
    Sys().window->SetStatusText(0, Tr("Found ", "Trouvé ") + s.search);
  }
  page.ShowSelection();
}

void OpenSelected(DialogHost& d) {
  DialogLists* lists = d.Lists();
  int row = lists ? lists->ListSelected(kList) : -1;
  if (row >= 0) OpenHit(size_t(row));
}

// Up and Down in the box move the list's selection, within the hits.
void Step(DialogHost& d, int by) {
  DialogLists* lists = d.Lists();
  int count = int(State().hits.size());
  if (!lists || count == 0) return;
  int row = lists->ListSelected(kList) + by;
  lists->SelectListRow(kList, row < 0 ? 0 : row >= count ? count - 1 : row);
}

void FindAllHandler::OnInit(DialogHost& d) {
  State().host = &d;
  // Any text a note could hold: a longer one finds nothing.
  d.LimitText(kSearch, kTextFieldSize);
  d.SetChecked(kMatchCase, false);
  // Below its rows too, the list has the table's background.
  d.SetColors(kList, ThemeColors().ListText, ThemeColors().ListBack);
  d.Center();
  Refresh(d);
  d.Focus(kSearch);
}

void FindAllHandler::OnNotify(DialogHost& d, int id, int code) {
  if (id == kSearch && code == kEditChange) Refresh(d);
  else if (id == kSearch && code == kEditLineUp) Step(d, -1);
  else if (id == kSearch && code == kEditLineDown) Step(d, 1);
  else if (id == kList && code == kListDoubleClick) OpenSelected(d);
}

void FindAllHandler::OnCommand(DialogHost& d, int id) {
  if (id == kMatchCase) Refresh(d);
  else if (id == kIdOk) OpenSelected(d);
  else if (id == kIdCancel) d.Close(0);
}

void FindAllHandler::OnDestroy(DialogHost&) {
  State() = FindAllState{};
  Tool().Gone();
}

constexpr RowStyle kPlain{kTahoma8, ColorRole::kButton};
constexpr RowStyle kInput{kTahoma8, ColorRole::kInput};

}  // namespace

DialogLayout FindAllLayout() {
  DialogLayout l;
  l.caption = TrUi("Find in All Notes", "Chercher dans toutes les notes");
  l.pixels = true;
  l.owned = true;
  l.width = 330;
  l.height = 250;
  l.icon = "Find";
  l.inputText = ThemeColors().PageText;
  l.inputBack = ThemeColors().PageBack;
  l.controls = {
      EscapeRow(kIdCancel),
      Control(kPlain, kLabel, ControlKind::kLabel, TrUi("Find this string :", "Trouver ceci :"), {5, 10, 95, 20}),
      Control(kInput, kSearch, ControlKind::kEdit, "", {102, 8, 220, 20}, kListKeys | kGroupStart),
      Control(kPlain, kMatchCase, ControlKind::kCheckBox, TrUi("Match &case", "Respecter la &casse"),
              {102, 33, 150, 20}, kHover),
      Control(kPlain, kCount, ControlKind::kLabel, "", {5, 58, 317, 16}, kNoWrap),
      Control(kPlain, kList, ControlKind::kMarkedList, "", {5, 76, 317, 166}),
  };
  return l;
}

void OpenFindAllWindow() {
  if (Notebook().noPad) return;
  Tool().Open();
}

void CloseFindAllWindow() {
  if (DialogHost* host = State().host) host->Close(0);
}

void FindAllNext() {
  FindAllState& s = State();
  if (!s.host || s.hits.empty()) return;
  DialogLists* lists = s.host->Lists();
  if (!lists) return;
  int row = lists->ListSelected(kList) + 1;
  if (row < 0 || row >= int(s.hits.size())) row = 0;
  lists->SelectListRow(kList, row);
  OpenHit(size_t(row));
}

void ResetFindAll() {
  State() = FindAllState{};
  Tool().Closed(false);
}

}  // namespace qm
