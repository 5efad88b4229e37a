// Tray icons.
#include "tray.h"

#include "registry.h"
#include "text.h"
#include "thread.h"

#include <win32_qt.h>

#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <iterator>
#include <map>
#include <memory>
#include <utility>

namespace win32::detail {
namespace {

struct TrayIcon {
  // Owned by the table entry until Discard hands it to Qt for deletion.
  std::unique_ptr<QSystemTrayIcon> icon;
  UINT callbackMessage = 0;  // 0: the window asked for no notifications
};

using TrayKey = std::pair<uintptr_t, UINT>;

std::map<TrayKey, TrayIcon>& TrayIcons() {
  static std::map<TrayKey, TrayIcon> icons;
  return icons;
}

// A tray shows nothing for an icon-less QSystemTrayIcon; Windows shows an empty slot, and so
// does this transparent picture.
QIcon EmptyIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  return QIcon(pixmap);
}

// Changes only what uFlags names: a NIM_MODIFY with NIF_TIP alone leaves the picture and the
// callback message as they were.
void Apply(QSystemTrayIcon& icon, UINT& callbackMessage, const NOTIFYICONDATAW& data) {
  if (data.uFlags & NIF_MESSAGE) callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) {
    const QIcon* qicon = IconFromHandle(data.hIcon);
    icon.setIcon(qicon != nullptr && !qicon->isNull() ? *qicon : EmptyIcon());
  }
  if (data.uFlags & NIF_TIP) icon.setToolTip(FromWideBounded(data.szTip, std::size(data.szTip)));
}

// The mouse message Windows puts into lParam for each way of clicking an icon.
UINT MouseMessageOf(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return WM_LBUTTONUP;
    case QSystemTrayIcon::DoubleClick:
      return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context:
      return WM_RBUTTONUP;
    default:
      // The activated handler in Add posts nothing for 0, so other kinds of click are ignored.
      return 0;
  }
}

BOOL Add(const NOTIFYICONDATAW& data) {
  const TrayKey key{reinterpret_cast<uintptr_t>(data.hWnd), data.uID};
  if (TrayIcons().count(key) != 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (!FindRecordOrFail(data.hWnd)) return FALSE;
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    SetLastError(ERROR_NOT_SUPPORTED);  // the desktop has no notification area
    return FALSE;
  }
  TrayIcon entry;
  entry.icon = std::make_unique<QSystemTrayIcon>();
  // Stays in place when the caller gives no NIF_ICON; Apply replaces it otherwise.
  entry.icon->setIcon(EmptyIcon());
  Apply(*entry.icon, entry.callbackMessage, data);
  // Copied for the handler below, which runs long after the caller's structure may be gone.
  const HWND hwnd = data.hWnd;
  const UINT id = data.uID;
  QObject::connect(entry.icon.get(), &QSystemTrayIcon::activated,
                   [hwnd, id](QSystemTrayIcon::ActivationReason reason) {
                     // Looked up at each click, because NIM_MODIFY may have changed the callback
                     // message since, or the icon may have been removed.
                     auto it = TrayIcons().find(TrayKey{reinterpret_cast<uintptr_t>(hwnd), id});
                     const UINT mouse = MouseMessageOf(reason);
                     // The id goes in wParam and the mouse message in lParam: a right click on
                     // icon 7 posts the callback message with 7 and WM_RBUTTONUP.
                     if (it != TrayIcons().end() && it->second.callbackMessage != 0 && mouse != 0)
                       PostMessageW(hwnd, it->second.callbackMessage, id, mouse);
                   });
  entry.icon->show();
  // Moving the entry moves only the pointer; the QSystemTrayIcon stays where it is, with its
  // connection intact.
  TrayIcons()[key] = std::move(entry);
  return TRUE;
}

// QSystemTrayIcon is deleted later: its own signal may be what led here.
void Discard(TrayIcon& entry) {
  // Deletion waits for the event loop, so the icon is hidden now to leave the tray at once.
  entry.icon->hide();
  // Giving up ownership first keeps the erase that follows from deleting the object immediately.
  // The entry's pointer is null from here on, so callers must take the entry out of the table.
  entry.icon.release()->deleteLater();
}

}  // namespace

void RemoveWindowTrayIcons(HWND hwnd) {
  auto& icons = TrayIcons();
  for (auto it = icons.begin(); it != icons.end();) {
    if (it->first.first == reinterpret_cast<uintptr_t>(hwnd)) {
      Discard(it->second);
      it = icons.erase(it);
    } else {
      ++it;
    }
  }
}

void RemoveAllTrayIcons() {
  // Clearing the table alone would delete the icons on the spot, so each is discarded first.
  for (auto& [key, entry] : TrayIcons()) Discard(entry);
  TrayIcons().clear();
}

size_t TrayIconCount() { return TrayIcons().size(); }

QRect TrayIconGeometry(HWND hwnd, UINT id) {
  auto it = TrayIcons().find(TrayKey{reinterpret_cast<uintptr_t>(hwnd), id});
  return it == TrayIcons().end() ? QRect() : it->second.icon->geometry();
}

}  // namespace win32::detail

using namespace win32::detail;

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
  // From another thread the caller's pointer is used as it is; the caller waits until the call is
  // done, so the structure stays alive.
  WIN32_ON_MAIN_THREAD(Shell_NotifyIconW(message, data));
  if (data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const TrayKey key{reinterpret_cast<uintptr_t>(data->hWnd), data->uID};
  auto it = TrayIcons().find(key);
  switch (message) {
    case NIM_ADD:
      return Add(*data);
    case NIM_MODIFY:
      // An unknown icon leaves the switch for the shared ERROR_FILE_NOT_FOUND below, here and for
      // NIM_DELETE.
      if (it == TrayIcons().end()) break;
      Apply(*it->second.icon, it->second.callbackMessage, *data);
      return TRUE;
    case NIM_DELETE:
      if (it == TrayIcons().end()) break;
      Discard(it->second);
      TrayIcons().erase(it);
      return TRUE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);  // no such icon
  return FALSE;
}
