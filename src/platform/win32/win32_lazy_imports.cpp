// ole32, winmm and comdlg32 take 10-40 ms each to load under Wine, and nothing the first window
// does calls them. The import slots of the functions the program uses from them are defined
// here, so the exe does not import those DLLs: each slot starts at a stub that loads its DLL
// from the system folder at the first call and puts the real function in the slot. A function
// of these DLLs not listed here is imported as usual (the import libraries stay linked).
#include <windows.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <objbase.h>

#include <string>

namespace {

// From the system folder only: a DLL of that name beside the program or in the current folder
// is never loaded.
FARPROC Resolve(const char* dll, const char* name) {
  char folder[MAX_PATH];
  UINT n = GetSystemDirectoryA(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  HMODULE module = LoadLibraryA((std::string(folder, n) + "\\" + dll).c_str());
  return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace

// The slot's assembler name is the one the compiler calls through for a dllimport function.
#define QM_LAZY(dll, ret, name, bytes, params, args, failed)                                  \
  static ret WINAPI Lazy_##name params;                                                        \
  extern "C" ret(WINAPI* qm_imp_##name) params asm("__imp__" #name "@" #bytes);               \
  ret(WINAPI* qm_imp_##name) params = Lazy_##name;                                            \
  static ret WINAPI Lazy_##name params {                                                       \
    auto real = reinterpret_cast<ret(WINAPI*) params>(reinterpret_cast<void*>(Resolve(dll, #name))); \
    if (!real) {                                                                               \
      SetLastError(ERROR_PROC_NOT_FOUND);                                                      \
      return failed;                                                                           \
    }                                                                                          \
    qm_imp_##name = real;                                                                      \
    return real args;                                                                          \
  }

QM_LAZY("comdlg32.dll", BOOL, ChooseColorA, 4, (LPCHOOSECOLORA c), (c), FALSE)
QM_LAZY("comdlg32.dll", BOOL, ChooseFontA, 4, (LPCHOOSEFONTA c), (c), FALSE)
QM_LAZY("comdlg32.dll", BOOL, GetOpenFileNameA, 4, (LPOPENFILENAMEA o), (o), FALSE)
QM_LAZY("comdlg32.dll", BOOL, GetSaveFileNameA, 4, (LPOPENFILENAMEA o), (o), FALSE)
QM_LAZY("comdlg32.dll", BOOL, PrintDlgA, 4, (LPPRINTDLGA p), (p), FALSE)
QM_LAZY("winmm.dll", MCIERROR, mciSendStringA, 16, (LPCSTR c, LPSTR r, UINT n, HWND w), (c, r, n, w),
        MCIERR_CANNOT_LOAD_DRIVER)
QM_LAZY("winmm.dll", BOOL, mciGetErrorStringA, 12, (MCIERROR e, LPSTR t, UINT n), (e, t, n), FALSE)
QM_LAZY("ole32.dll", HRESULT, CoInitializeEx, 8, (LPVOID r, DWORD c), (r, c), E_FAIL)
QM_LAZY("ole32.dll", HRESULT, CoCreateInstance, 20,
        (REFCLSID c, LPUNKNOWN o, DWORD x, REFIID i, LPVOID* p), (c, o, x, i, p),
        (*p = nullptr, E_FAIL))

// Functions without a result: nothing to call means nothing done.
#define QM_LAZY_VOID(dll, name, bytes, params, args)                                        \
  static void WINAPI Lazy_##name params;                                                    \
  extern "C" void(WINAPI* qm_imp_##name) params asm("__imp__" #name "@" #bytes);           \
  void(WINAPI* qm_imp_##name) params = Lazy_##name;                                         \
  static void WINAPI Lazy_##name params {                                                   \
    auto real = reinterpret_cast<void(WINAPI*) params>(reinterpret_cast<void*>(Resolve(dll, #name))); \
    if (!real) return;                                                                      \
    qm_imp_##name = real;                                                                   \
    real args;                                                                              \
  }

QM_LAZY_VOID("ole32.dll", CoTaskMemFree, 4, (LPVOID p), (p))
QM_LAZY_VOID("ole32.dll", CoUninitialize, 0, (), ())
