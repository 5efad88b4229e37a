// LoadIconW and the icon table.
#include "icons.h"

#include <QApplication>

#include "text.h"

#include <win32_qt.h>

#include <QFile>
#include <QIcon>
#include <QString>

#include <map>
#include <memory>
#include <mutex>

namespace win32::detail {
namespace {

// Turns an icon name into a Qt resource path and gives each path one HICON, so loading the same
// icon again returns the same handle. LoadIconW fills two maps under one mutex, path to handle and
// handle to QIcon. IconFromHandle reads the second map, and ApplyWindowIcon goes through it to set
// a widget's icon.
struct IconTable {
  std::mutex mutex;
  std::map<QString, HICON> byPath;
  std::map<uintptr_t, std::unique_ptr<QIcon>> icons;
};

IconTable& Icons() {
  static IconTable table;
  return table;
}

}  // namespace

QString IconResourcePath(LPCWSTR name) {
  QString key;
  if (IS_INTRESOURCE(name)) {
    // The pointer value itself is the number here: 102 gives the key "102" and the path
    // ":/win32/icons/102.png".
    key = QString::number(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
  } else {
    key = FromWide(name);
    if (key.startsWith(u'#')) key.remove(0, 1);  // "#102" names resource 102, as on Windows
  }
  // The order decides: a .png wins over an .svg of the same name.
  for (const char* suffix : {".png", ".svg"}) {
    QString path = QStringLiteral(":/win32/icons/") + key + QLatin1String(suffix);
    if (QFile::exists(path)) return path;
  }
  return QString();
}

void ApplyWindowIcon(const RecordPtr& record) {
  if (!record->widget) return;
  const QIcon* icon =
      IconFromHandle(record->bigIcon != nullptr ? record->bigIcon : record->smallIcon);
  // No icon of its own: the executable's, as Windows shows it (Qt's application icon).
  record->widget->setWindowIcon(icon != nullptr ? *icon : QApplication::windowIcon());
}

// Ends the QIcon pointers that IconFromHandle gave out, so nothing may still hold one.
void ReleaseIcons() {
  IconTable& table = Icons();
  std::lock_guard lock(table.mutex);
  table.icons.clear();
  table.byPath.clear();
}

}  // namespace win32::detail

using namespace win32::detail;

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  (void)instance;  // one module: every icon is the executable's
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const QString path = IconResourcePath(name);
  if (path.isEmpty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  IconTable& table = Icons();
  std::lock_guard lock(table.mutex);
  auto it = table.byPath.find(path);
  // A repeated load, also under another spelling such as "#102" for 102, ends here.
  if (it != table.byPath.end()) return it->second;
  auto handle = reinterpret_cast<HICON>(NewHandleValue());
  table.icons[reinterpret_cast<uintptr_t>(handle)] = std::make_unique<QIcon>(path);
  table.byPath[path] = handle;
  return handle;
}

const QIcon* win32::IconFromHandle(HICON icon) {
  IconTable& table = Icons();
  std::lock_guard lock(table.mutex);
  auto it = table.icons.find(reinterpret_cast<uintptr_t>(icon));
  return it == table.icons.end() ? nullptr : it->second.get();
}
