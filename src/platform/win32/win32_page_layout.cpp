// The page's layout of long lines under Wine. Wine's rich edit lays a paragraph out as one run
// and, for each visual line it breaks off, shapes the whole rest of the run again with
// Uniscribe: a line of 30,000 characters took seconds at every load and every change. The runs
// follow the script items that ScriptItemize gives it, so the page hands it those items cut
// into pieces at word starts where shaping across the cut gives the same glyphs, advances and
// offsets as shaping the two sides apart: the lines break and the glyphs stand where they did,
// and each visual line shapes only the pieces it holds.
#include <usp10.h>

#include <vector>

#include "platform/win32/win32.h"

namespace qm::win32 {
namespace {

using ItemizeFn = decltype(&ScriptItemize);
using ShapeFn = decltype(&ScriptShape);
using PlaceFn = decltype(&ScriptPlace);
using FreeCacheFn = decltype(&ScriptFreeCache);

struct Uniscribe {
  ItemizeFn itemize = nullptr;
  ShapeFn shape = nullptr;
  PlaceFn place = nullptr;
  FreeCacheFn freeCache = nullptr;
  // The page's font in a DC of our own, for the test of a cut.
  HDC dc = nullptr;
  HFONT font = nullptr;
  SCRIPT_CACHE cache = nullptr;
};

Uniscribe& Script() {
  static Uniscribe u;
  return u;
}

constexpr int kPiece = 160;   // characters at least between two cuts
constexpr int kContext = 16;  // characters on each side of a cut that are shaped to test it

struct Shaped {
  std::vector<WORD> glyphs, clusters;
  std::vector<SCRIPT_VISATTR> attributes;
  std::vector<int> advances;
  std::vector<GOFFSET> offsets;
};

bool Shape(const WCHAR* text, int length, SCRIPT_ANALYSIS analysis, Shaped& out) {
  Uniscribe& u = Script();
  int capacity = length * 3 / 2 + 16, count = 0;
  out.glyphs.resize(size_t(capacity));
  out.clusters.resize(size_t(length));
  out.attributes.resize(size_t(capacity));
  if (FAILED(u.shape(u.dc, &u.cache, text, length, capacity, &analysis, out.glyphs.data(), out.clusters.data(),
                     out.attributes.data(), &count)))
    return false;
  out.glyphs.resize(size_t(count));
  out.attributes.resize(size_t(count));
  out.advances.resize(size_t(count));
  out.offsets.resize(size_t(count));
  ABC abc;
  return SUCCEEDED(u.place(u.dc, &u.cache, out.glyphs.data(), count, out.attributes.data(), &analysis,
                           out.advances.data(), out.offsets.data(), &abc));
}

bool SameAttributes(const SCRIPT_VISATTR& a, const SCRIPT_VISATTR& b) {
  return a.uJustification == b.uJustification && a.fClusterStart == b.fClusterStart && a.fDiacritic == b.fDiacritic &&
         a.fZeroWidth == b.fZeroWidth;
}

// Whether the text shapes around the cut at `at` exactly as its two sides shaped apart.
bool CutChangesNothing(const WCHAR* text, int begin, int at, int end, const SCRIPT_ANALYSIS& analysis) {
  int from = std::max(begin, at - kContext), to = std::min(end, at + kContext);
  Shaped whole, left, right;
  if (!Shape(text + from, to - from, analysis, whole) || !Shape(text + from, at - from, analysis, left) ||
      !Shape(text + at, to - at, analysis, right))
    return false;
  size_t split = left.glyphs.size();
  if (whole.glyphs.size() != split + right.glyphs.size()) return false;
  for (size_t g = 0; g < whole.glyphs.size(); ++g) {
    const Shaped& side = g < split ? left : right;
    size_t k = g < split ? g : g - split;
    if (whole.glyphs[g] != side.glyphs[k] || whole.advances[g] != side.advances[k] ||
        whole.offsets[g].du != side.offsets[k].du || whole.offsets[g].dv != side.offsets[k].dv ||
        !SameAttributes(whole.attributes[g], side.attributes[k]))
      return false;
  }
  for (int c = from; c < to; ++c) {
    int k = c - from;
    WORD expected = c < at ? left.clusters[size_t(k)] : WORD(right.clusters[size_t(c - at)] + split);
    if (whole.clusters[size_t(k)] != expected) return false;
  }
  return true;
}

HRESULT WINAPI ItemizeInPieces(const WCHAR* text, int length, int maxItems, const SCRIPT_CONTROL* control,
                               const SCRIPT_STATE* state, SCRIPT_ITEM* items, int* count) {
  Uniscribe& u = Script();
  HRESULT hr = u.itemize(text, length, maxItems, control, state, items, count);
  if (FAILED(hr) || length < 2 * kPiece || !u.font) return hr;
  // Room for every cut that could be made; the rich edit asks again with twice the room, and
  // keeps the items uncut when it cannot give more.
  if (*count + length / kPiece + 1 > maxItems) return maxItems > length ? hr : E_OUTOFMEMORY;
  std::vector<SCRIPT_ITEM> cut;
  for (int i = 0; i < *count; ++i) {
    const SCRIPT_ITEM item = items[i];
    const int end = items[i + 1].iCharPos;
    cut.push_back(item);
    if (item.a.fRTL || item.a.fLayoutRTL || item.a.s.uBidiLevel) continue;
    for (int at = item.iCharPos + kPiece; at < end - kPiece; ++at) {
      if (text[at - 1] != L' ' || text[at] == L' ' || !CutChangesNothing(text, item.iCharPos, at, end, item.a))
        continue;
      SCRIPT_ITEM piece = item;
      piece.iCharPos = at;
      cut.push_back(piece);
      at += kPiece - 1;
    }
  }
  cut.push_back(items[*count]);
  std::copy(cut.begin(), cut.end(), items);
  *count = int(cut.size()) - 1;
  return hr;
}

// The import slot of a function that a module takes from a DLL, or nullptr.
void** ImportSlot(HMODULE module, const char* dll, const char* function) {
  auto* base = reinterpret_cast<BYTE*>(module);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!imports.VirtualAddress) return nullptr;
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
    if (lstrcmpiA(reinterpret_cast<char*>(base + d->Name), dll) || !d->OriginalFirstThunk) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (!lstrcmpA(reinterpret_cast<char*>(byName->Name), function))
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

}  // namespace

void LayOutLongLinesInPieces() {
  // Only Wine's rich edit shapes this way; Windows' own is left as it is.
  if (!GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")) return;
  HMODULE module = GetModuleHandleA("riched20.dll");
  if (!module) return;
  void** itemize = ImportSlot(module, "usp10.dll", "ScriptItemize");
  void** shape = ImportSlot(module, "usp10.dll", "ScriptShape");
  void** place = ImportSlot(module, "usp10.dll", "ScriptPlace");
  void** freeCache = ImportSlot(module, "usp10.dll", "ScriptFreeCache");
  if (!itemize || !shape || !place || !freeCache) return;
  Uniscribe& u = Script();
  u.dc = CreateCompatibleDC(nullptr);
  if (!u.dc) return;
  u.itemize = reinterpret_cast<ItemizeFn>(*itemize);
  u.shape = reinterpret_cast<ShapeFn>(*shape);
  u.place = reinterpret_cast<PlaceFn>(*place);
  u.freeCache = reinterpret_cast<FreeCacheFn>(*freeCache);
  DWORD old = 0;
  if (!VirtualProtect(itemize, sizeof *itemize, PAGE_READWRITE, &old)) return;
  *itemize = reinterpret_cast<void*>(&ItemizeInPieces);
  VirtualProtect(itemize, sizeof *itemize, old, &old);
}

void SetPageLayoutFont(HFONT font) {
  Uniscribe& u = Script();
  if (!u.dc || font == u.font) return;
  // Selected before the old font is deleted (the caller deletes it after the page took the new one).
  SelectObject(u.dc, font ? font : GetStockObject(SYSTEM_FONT));
  u.freeCache(&u.cache);
  u.font = font;
}

}  // namespace qm::win32
