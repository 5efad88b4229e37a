// MessageBoxW: a message someone may be reading on standard error, and a dialog where there
// is a screen to show it on.
#include "registry.h"
#include "text.h"
#include "thread.h"

#include <win32_qt.h>

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

using namespace win32::detail;

namespace {

bool HasRealDisplay() {
  const QString platform = QGuiApplication::platformName();
  // A plain QCoreApplication, which main makes for a lone --version, fails this cast; the name
  // tests alone would let it through, and widgets need a QApplication.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
         platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

int MessageBoxW(HWND hwnd, LPCWSTR text, LPCWSTR caption, UINT type) {
  const QString message = win32::FromWide(text);
  const QString title = win32::FromWide(caption);
  std::fprintf(stderr, "%s: %s\n", title.toUtf8().constData(), message.toUtf8().constData());
  std::fflush(stderr);
  if (QCoreApplication::instance() == nullptr) return IDOK;
  // Widgets belong to the main thread, so a call from another thread hands over the dialog and
  // takes back its result.
  return RunOnMainThread([&] {
    if (!HasRealDisplay()) return IDOK;
    QMessageBox::Icon icon = QMessageBox::Information;
    // The icon is a number within these four bits, not a flag: 0x30 (warning) also contains the
    // 0x10 of error, so the whole field is compared.
    if ((type & 0xF0) == MB_ICONERROR) icon = QMessageBox::Critical;
    if ((type & 0xF0) == MB_ICONWARNING) icon = QMessageBox::Warning;
    RecordPtr owner = FindRecord(hwnd);
    QMessageBox box(icon, title, message, QMessageBox::Ok,
                    owner && owner->widget ? owner->widget->window() : nullptr);
    // Runs a nested event loop, so window procedures can be entered before this returns.
    box.exec();
    return IDOK;
  });
}
