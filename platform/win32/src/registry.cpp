// The window table and the window classes (RegisterClassExW, GetClassInfoExW).
#include "registry.h"

#include "text.h"
#include "thread.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace win32::detail {
namespace {

// Handles start well above the small values that mean something of their own (HWND_BOTTOM is
// 1, MAKEINTRESOURCE values are below 0x10000) and grow by 16 so that they look like pointers.
std::atomic<uintptr_t> g_nextHandle{0x100000};

// The records map holds the owning references; byWidget only leads from a widget back to a handle.
// AddRecord and RemoveRecord change both, and the set of live handles with them.
struct Registry {
  std::map<uintptr_t, RecordPtr> records;  // ordered by handle, that is by creation
  std::unordered_map<const QWidget*, HWND> byWidget;
  std::deque<WindowClass> classes;  // stable addresses: FindClass hands out pointers
  // Windows numbers string atoms from 0xC000. They fit in 16 bits, which lets FindClass tell an
  // atom from a pointer to a name.
  ATOM nextAtom = 0xC000;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Handles that are alive, for the questions other threads may ask.
std::mutex g_liveMutex;
// Call with g_liveMutex held, and keep it while using the returned reference.
std::unordered_set<uintptr_t>& LiveHandles() {
  static std::unordered_set<uintptr_t> live;
  return live;
}

uintptr_t Key(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

// Both lengths are equal once the loop starts, so one index serves both strings. The name b must
// be non-null and terminated.
bool SameClassName(const std::wstring& a, LPCWSTR b) {
  size_t n = std::wcslen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

// Before a QCoreApplication exists there is no main thread to compare with, and any thread passes.
bool OnMainThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

// fetch_add returns the value before the addition: the first handle is 0x100000, the next
// 0x100010.
uintptr_t NewHandleValue() { return g_nextHandle.fetch_add(16); }

// The caller gets a shared reference, so the record outlives a RemoveRecord made while it is in
// use.
RecordPtr FindRecord(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  auto& records = TheRegistry().records;
  auto it = records.find(Key(hwnd));
  return it == records.end() ? nullptr : it->second;
}

RecordPtr FindRecordOrFail(HWND hwnd) {
  RecordPtr record = FindRecord(hwnd);
  if (!record) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return record;
}

RecordPtr FindRecordOfWidget(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  auto& byWidget = TheRegistry().byWidget;
  auto it = byWidget.find(widget);
  return it == byWidget.end() ? nullptr : FindRecord(it->second);
}

// The mutex covers only the live set, which other threads read; the maps above it rely on running
// on the main thread.
void AddRecord(const RecordPtr& record) {
  Registry& registry = TheRegistry();
  registry.records[Key(record->hwnd)] = record;
  if (record->widget) registry.byWidget[record->widget.data()] = record->hwnd;
  std::lock_guard lock(g_liveMutex);
  LiveHandles().insert(Key(record->hwnd));
}

void RemoveRecord(HWND hwnd) {
  Registry& registry = TheRegistry();
  auto it = registry.records.find(Key(hwnd));
  if (it == registry.records.end()) return;
  // Searched by handle and not by widget: the record's weak pointer may already be null, while the
  // entry under the old address is still there.
  for (auto w = registry.byWidget.begin(); w != registry.byWidget.end();) {
    w = (w->second == hwnd) ? registry.byWidget.erase(w) : std::next(w);
  }
  registry.records.erase(it);
  std::lock_guard lock(g_liveMutex);
  LiveHandles().erase(Key(hwnd));
}

// The answer can be out of date as soon as the lock is released, if the main thread is removing
// the window.
bool IsLiveHandle(HWND hwnd) {
  std::lock_guard lock(g_liveMutex);
  return LiveHandles().count(Key(hwnd)) != 0;
}

// A copy, so that callers may add or remove windows while walking it; a record in it may therefore
// belong to a window that is already gone.
std::vector<RecordPtr> AllRecords() {
  std::vector<RecordPtr> all;
  for (auto& [key, record] : TheRegistry().records) all.push_back(record);
  return all;
}

// Direct children only, not their own children.
std::vector<RecordPtr> ChildrenOf(HWND hwnd) {
  std::vector<RecordPtr> children;
  for (auto& [key, record] : TheRegistry().records) {
    if (record->parent == hwnd && record->IsChild()) children.push_back(record);
  }
  return children;
}

std::vector<RecordPtr> OwnedBy(HWND hwnd) {
  std::vector<RecordPtr> owned;
  for (auto& [key, record] : TheRegistry().records) {
    if (record->owner == hwnd && !record->IsChild()) owned.push_back(record);
  }
  return owned;
}

// Climbs parent by parent. When a parent is no longer in the table it stops at the last record
// reached, which is then still a child; a null record gives null.
RecordPtr TopLevelOf(const RecordPtr& record) {
  RecordPtr current = record;
  while (current && current->IsChild()) {
    RecordPtr up = FindRecord(current->parent);
    if (!up) break;
    current = up;
  }
  return current;
}

const WindowClass* FindClass(LPCWSTR name) {
  if (name == nullptr) return nullptr;
  for (const WindowClass& cls : TheRegistry().classes) {
    // The atom test comes first, because an atom passed as a name is a small number and must not
    // be read as a string.
    if (IS_INTRESOURCE(name) ? cls.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                             : SameClassName(cls.name, name))
      return &cls;
  }
  return nullptr;
}

}  // namespace win32::detail

using namespace win32::detail;

// The name must be a real string, not an atom, and the class needs a procedure. Names differing
// only in case count as the same class, so "Viewer" after "VIEWER" fails with
// ERROR_CLASS_ALREADY_EXISTS.
ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  WIN32_ON_MAIN_THREAD(RegisterClassExW(wc));
  if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
      wc->lpszClassName[0] == L'\0' || wc->lpfnWndProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (FindClass(wc->lpszClassName) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  Registry& registry = TheRegistry();
  WindowClass cls;
  cls.name = wc->lpszClassName;
  cls.atom = registry.nextAtom++;
  cls.style = wc->style;
  cls.proc = wc->lpfnWndProc;
  cls.clsExtra = wc->cbClsExtra;
  cls.wndExtra = wc->cbWndExtra;
  cls.instance = wc->hInstance;
  cls.icon = wc->hIcon;
  cls.iconSmall = wc->hIconSm;
  cls.cursor = wc->hCursor;
  cls.background = wc->hbrBackground;
  registry.classes.push_back(cls);
  return cls.atom;
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* wc) {
  WIN32_ON_MAIN_THREAD(GetClassInfoExW(instance, className, wc));
  (void)instance;  // one module: classes are the process's
  const WindowClass* cls = FindClass(className);
  if (cls == nullptr || wc == nullptr) {
    // An unknown class is reported ahead of a null wc.
    SetLastError(cls == nullptr ? ERROR_CANNOT_FIND_WND_CLASS : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  wc->cbSize = sizeof(WNDCLASSEXW);
  wc->style = cls->style;
  wc->lpfnWndProc = cls->proc;
  wc->cbClsExtra = cls->clsExtra;
  wc->cbWndExtra = cls->wndExtra;
  wc->hInstance = cls->instance;
  wc->hIcon = cls->icon;
  wc->hCursor = cls->cursor;
  wc->hbrBackground = cls->background;
  wc->lpszMenuName = nullptr;
  // Points into the registry's own entry, not a copy; adding classes at the end of the deque does
  // not move it.
  wc->lpszClassName = cls->name.c_str();
  wc->hIconSm = cls->iconSmall;
  return TRUE;
}
