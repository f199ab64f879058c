// The search over every note and the rows and count of its window.
#include "notebook/find_all.h"

#include <array>

#include "base/text_rules.h"
#include "pad/pad.h"

namespace qm {

namespace {

using FoldTable = std::array<unsigned char, 256>;

// The table is a function-local static, built on the first call and only returned after that, so a
// comparison costs one lookup per byte instead of a folding call.
const FoldTable& Folds() {
  static const FoldTable table = [] {
    FoldTable t{};
    for (int c = 0; c < 256; ++c) t[size_t(c)] = FoldFileNameCase(static_cast<unsigned char>(c));
    return t;
  }();
  return table;
}

constexpr size_t kTitleShown = 16;   // a longer title is cut, so that the hit shows
constexpr size_t kBeforeShown = 16;  // of the line before the hit
constexpr size_t kAfterShown = 60;   // of the line after the hit
constexpr const char* kCut = "...";

bool LineEnd(char c) { return c == '\r' || c == '\n'; }

// The line's bytes as one row shows them: tabs and other control bytes as spaces.
void AppendShown(std::string& out, std::string_view part) {
  for (char c : part) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
}

}  // namespace

// The size test has to come before the subtraction below: with a search longer than the text, the
// unsigned result would wrap to a huge value and the loop would read past the end.
size_t NextHitIn(std::string_view text, std::string_view search, bool matchCase, size_t from) {
  if (search.empty() || search.size() > text.size()) return std::string_view::npos;
  // The last offset where the search still fits: 10 bytes of text and a search of 3 give 7. A from
  // beyond it skips the loop and yields npos.
  const size_t last = text.size() - search.size();
  if (matchCase) {
    size_t at = text.find(search, from);
    return at;
  }
  const FoldTable& fold = Folds();
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const auto* s = reinterpret_cast<const unsigned char*>(search.data());
  const unsigned char first = fold[s[0]];
  for (size_t at = from; at <= last; ++at) {
    if (fold[t[at]] != first) continue;
    // Byte 0 has matched already. Since at is no more than last, at + i stays inside the text.
    size_t i = 1;
    while (i < search.size() && fold[t[at + i]] == fold[s[i]]) ++i;
    if (i == search.size()) return at;
  }
  return std::string_view::npos;
}

// Steps by the search length exactly as FindInNotes does, so an ordinal means the same hit in
// both: "aa" in "aaaa" hits at 0 and 2, and ordinal 1 gives 2. Changing the step in one place
// would open the wrong hit.
size_t NthHitIn(std::string_view text, std::string_view search, bool matchCase, int ordinal) {
  size_t at = NextHitIn(text, search, matchCase, 0);
  for (int k = 0; k < ordinal && at != std::string_view::npos; ++k)
    at = NextHitIn(text, search, matchCase, at + search.size());
  return at;
}

FindAllResult FindInNotes(const std::vector<std::string_view>& texts, std::string_view search, bool matchCase,
                          int cap) {
  FindAllResult result;
  if (search.empty()) return result;
  for (size_t n = 0; n < texts.size(); ++n) {
    int ordinal = 0;
    for (size_t at = NextHitIn(texts[n], search, matchCase, 0); at != std::string_view::npos;
         at = NextHitIn(texts[n], search, matchCase, at + search.size())) {
      // The cap limits only what is stored. The ordinal and the total go on counting, so the
      // caller can work out how many hits have no row.
      if (int(result.hits.size()) < cap) result.hits.push_back({int(n) + 1, int(at), ordinal});
      ++ordinal;
    }
    result.total += ordinal;
    if (ordinal > 0) ++result.notes;
  }
  return result;
}

FindAllRow HitRow(int note, const std::string& title, std::string_view text, size_t at, size_t length) {
  FindAllRow row;
  // A title of 20 bytes keeps its first 13 and gets "...", 16 in all.
  std::string shownTitle = title.size() > kTitleShown ? title.substr(0, kTitleShown - 3) + kCut : title;
  row.text = TocLine(note, "");
  AppendShown(row.text, shownTitle);
  row.text += "  -  ";
  // Keeps the backward and forward scans below within the text, even for an offset past its end.
  at = std::min(at, text.size());
  size_t lineStart = at;
  while (lineStart > 0 && !LineEnd(text[lineStart - 1])) --lineStart;
  size_t lineEnd = at;
  while (lineEnd < text.size() && !LineEnd(text[lineEnd])) ++lineEnd;
  size_t markEnd = std::min(at + length, lineEnd);
  // A hit 40 bytes into its line shows the 16 bytes before it behind a "..."; one exactly 16 bytes
  // in shows the line from its start, with no dots.
  size_t from = at - lineStart > kBeforeShown ? at - kBeforeShown : lineStart;
  size_t to = lineEnd - markEnd > kAfterShown ? markEnd + kAfterShown : lineEnd;
  if (from > lineStart) row.text += kCut;
  AppendShown(row.text, text.substr(from, at - from));
  // Measured in the finished row, after number, title and dots. AppendShown writes one byte for
  // each byte it reads, so the mark stays aligned when tabs become spaces.
  row.markStart = int(row.text.size());
  AppendShown(row.text, text.substr(at, markEnd - at));
  row.markLength = int(row.text.size()) - row.markStart;
  AppendShown(row.text, text.substr(markEnd, to - markEnd));
  if (to < lineEnd) row.text += kCut;
  return row;
}

std::string MoreRowText(int more, bool english) {
  return (english ? "and " : "et ") + std::to_string(more) + (english ? " more" : " autres");
}

std::string CountText(int hits, int notes, bool english) {
  // French takes the singular for 0 and 1, English for 1 alone.
  bool hitsPlural = english ? hits != 1 : hits > 1;
  bool notesPlural = english ? notes != 1 : notes > 1;
  std::string h = std::to_string(hits), n = std::to_string(notes);
  if (english) return h + (hitsPlural ? " hits in " : " hit in ") + n + (notesPlural ? " notes" : " note");
  return h + (hitsPlural ? " résultats dans " : " résultat dans ") + n + (notesPlural ? " notes" : " note");
}

}  // namespace qm
