// Owner-drawn menus: the items' kept texts, the menu font and a drawing surface whose every
// call gives back the brushes and pens it makes and the objects it selects.
#include <deque>

#include "platform/win32/win32.h"

namespace qm::win32 {

namespace {

// Items live as long as the program; a deque keeps their addresses when it grows.
std::deque<OwnerItem> g_items;
HFONT g_menuFont = nullptr, g_boldMenuFont = nullptr;

HFONT MenuFont(bool bold) {
  if (!g_menuFont) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    g_menuFont = CreateFontIndirectA(&metrics.lfMenuFont);
    metrics.lfMenuFont.lfWeight = FW_BOLD;
    g_boldMenuFont = CreateFontIndirectA(&metrics.lfMenuFont);
  }
  return bold ? g_boldMenuFont : g_menuFont;
}

class GdiMenuCanvas : public MenuCanvas {
 public:
  explicit GdiMenuCanvas(HDC dc) : dc_(dc) {}
  void FillRect(int l, int t, int r, int b, Color c) override {
    RECT rect{l, t, r, b};
    HBRUSH brush = CreateSolidBrush(c);
    ::FillRect(dc_, &rect, brush);
    DeleteObject(brush);
  }
  void HorizontalGradient(int l, int t, int r, int b, Color from, Color to) override {
    TRIVERTEX v[2] = {{LONG(l), LONG(t), COLOR16(GetRValue(from) << 8), COLOR16(GetGValue(from) << 8),
                       COLOR16(GetBValue(from) << 8), 0},
                      {LONG(r), LONG(b), COLOR16(GetRValue(to) << 8), COLOR16(GetGValue(to) << 8),
                       COLOR16(GetBValue(to) << 8), 0}};
    GRADIENT_RECT rect{0, 1};
    GradientFill(dc_, v, 2, &rect, 1, GRADIENT_FILL_RECT_H);
  }
  void RoundRect(int l, int t, int r, int b, int corner, Color fill, Color outline) override {
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, outline);
    HGDIOBJ oldBrush = SelectObject(dc_, brush), oldPen = SelectObject(dc_, pen);
    ::RoundRect(dc_, l, t, r, b, corner, corner);
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
  void Line(int x1, int y1, int x2, int y2, Color c) override {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc_, pen);
    MoveToEx(dc_, x1, y1, nullptr);
    LineTo(dc_, x2, y2);
    SelectObject(dc_, old);
    DeleteObject(pen);
  }
  void Text(int l, int t, int r, int b, const std::string& text, Color c, int align, bool bold) override {
    RECT rect{l, t, r, b};
    HGDIOBJ oldFont = SelectObject(dc_, MenuFont(bold));
    int oldMode = SetBkMode(dc_, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc_, c);
    UINT format = DT_SINGLELINE | DT_VCENTER | (align < 0 ? DT_LEFT : align > 0 ? DT_RIGHT : DT_CENTER);
    DrawTextA(dc_, text.c_str(), int(text.size()), &rect, format);
    SetTextColor(dc_, oldColor);
    SetBkMode(dc_, oldMode);
    SelectObject(dc_, oldFont);
  }
  void TextSize(const std::string& text, bool bold, int& width, int& height) override {
    HGDIOBJ old = SelectObject(dc_, MenuFont(bold));
    RECT r{0, 0, 0, 0};
    DrawTextA(dc_, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc_, old);
    width = r.right - r.left, height = r.bottom - r.top;
  }
  bool Icon(const std::string& resource, int x, int y) override {
    HICON icon = HICON(LoadImageA(GetModuleHandleA(nullptr), resource.c_str(), IMAGE_ICON, 16, 16, LR_SHARED));
    return icon && DrawIconEx(dc_, x, y, icon, 16, 16, 0, nullptr, DI_NORMAL);
  }

 private:
  HDC dc_;
};

}  // namespace

void MakeMenuOwnerDrawn(HMENU menu, const std::vector<MenuEntry>& entries) {
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char text[256] = "";
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_STATE;
    info.dwTypeData = text;
    info.cch = sizeof text - 1;
    if (!GetMenuItemInfoA(menu, UINT(i), TRUE, &info) || (info.fType & MFT_BITMAP)) continue;
    // The menu was built from the entries, one item each, in their order.
    const MenuEntry* entry = size_t(i) < entries.size() ? &entries[size_t(i)] : nullptr;
    g_items.push_back({int(info.wID), text, (info.fType & MFT_SEPARATOR) != 0, entry ? entry->icon : "",
                       (info.fState & MFS_DEFAULT) != 0});
    MENUITEMINFOA owner{};
    owner.cbSize = sizeof owner;
    owner.fMask = MIIM_FTYPE | MIIM_DATA;
    owner.fType = (info.fType & MFT_SEPARATOR) | MFT_OWNERDRAW;
    owner.dwItemData = ULONG_PTR(&g_items.back());
    SetMenuItemInfoA(menu, UINT(i), TRUE, &owner);
    static const std::vector<MenuEntry> none;
    if (info.hSubMenu) MakeMenuOwnerDrawn(info.hSubMenu, entry ? entry->items : none);
  }
}

const OwnerItem* OwnerMenuItem(ULONG_PTR data) {
  for (const OwnerItem& item : g_items)
    if (ULONG_PTR(&item) == data) return &item;
  return nullptr;
}

MenuCanvas* NewMenuCanvas(HDC dc) { return new GdiMenuCanvas(dc); }

LRESULT MenuAccessKey(HMENU menu, char key) {
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_STATE;
    if (!GetMenuItemInfoA(menu, UINT(i), TRUE, &info) || !info.dwItemData) continue;
    const OwnerItem* item = OwnerMenuItem(info.dwItemData);
    if (!item || item->separator) continue;
    const std::string& text = item->text;
    size_t amp = text.find('&');
    if (amp != std::string::npos && amp + 1 < text.size() &&
        CharUpperA(LPSTR(UINT_PTR(BYTE(text[amp + 1])))) == CharUpperA(LPSTR(UINT_PTR(BYTE(key)))))
      return MAKELRESULT(i, MNC_EXECUTE);
  }
  return MAKELRESULT(0, MNC_IGNORE);
}

size_t OwnerMenuMark() { return g_items.size(); }

// Drops the newest items until mark remain. Menus converted since the mark must no longer be in
// use, as new items may take the same addresses.
void ForgetOwnerMenuItems(size_t mark) {
  while (g_items.size() > mark) g_items.pop_back();
}

void ReleaseMenuResources() {
  if (g_menuFont) DeleteObject(g_menuFont);
  if (g_boldMenuFont) DeleteObject(g_boldMenuFont);
  g_menuFont = g_boldMenuFont = nullptr;
}

}  // namespace qm::win32
