// Find and replace on the note page, and the status colour after a find.
#include "notebook/find.h"

#include <vector>

#include "appearance/theme.h"
#include "notebook/page.h"
#include "notebook/toc.h"
#include "pad/pad.h"
#include "base/text_rules.h"
#include "base/ids.h"
#include "ui/lang.h"

namespace qm {

constexpr unsigned kFindFlashPeriod = 500;

FindState& Finder() {
  static FindState state;
  return state;
}

std::string Remembered(const std::string& text) { return text.substr(0, kFindTextLimit); }

// An empty text finds nothing, whatever the control would answer.
static int Search(const std::string& text, int from, bool exact) {
  if (text.empty()) return -1;
  return Sys().page->FindText(text, from, exact);
}

// Whether the page text holds the search text at a position, as the control compares.
static bool HitAt(const std::string& page, int at, const std::string& text, bool exact) {
  return at >= 0 && MatchesAt(page, size_t(at), text, exact);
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
  w.SetTimer(kTimerFindFlash, kFindFlashPeriod);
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
  Sys().window->KillTimer(kTimerFindFlash);
  if (Finder().findFlash == 1 && Notebook().view == ViewMode::kPage) SetStatusColorByState();
}

}  // namespace qm
