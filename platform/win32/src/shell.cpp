// ShellExecuteW: URLs go to the desktop's default handler, programs are started from PATH.
// Nothing passes through a shell: every string reaches the started program as one argument.
#include "shell.h"

#include "environment.h"
#include "text.h"

#include <win32_qt.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace win32::detail {

bool IsAbsoluteUrl(const QString& text) {
  const qsizetype colon = text.indexOf(u':');
  if (colon < 2) return false;
  if (!text[0].isLetter() || text[0].unicode() > 0x7F) return false;
  for (qsizetype i = 1; i < colon; ++i) {
    const QChar c = text[i];
    const bool ascii = c.unicode() <= 0x7F;
    if (!ascii || !(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.')) return false;
  }
  return true;
}

}  // namespace win32::detail

using namespace win32::detail;

namespace {

// What ShellExecuteW returns: above 32 means it started something.
HINSTANCE Result(int code) { return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code)); }
constexpr int kStarted = 42;

HINSTANCE StartDetached(const QString& program, const QStringList& arguments,
                        const QString& directory) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setWorkingDirectory(directory);
  process.setProcessEnvironment(EnvironmentForStartedPrograms());
  return process.startDetached() ? Result(kStarted) : Result(SE_ERR_ACCESSDENIED);
}

// Documents and URLs: the desktop's handler, looked up when asked so that PATH counts as it is
// now.
HINSTANCE OpenWithDesktop(const QString& target, const QString& directory) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return Result(SE_ERR_NOASSOC);
  return StartDetached(opener, QStringList{target}, directory);
}

}  // namespace

HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters,
                        LPCWSTR directory, INT showCmd) {
  (void)hwnd;
  (void)showCmd;  // the started program shows itself as it likes
  const QString verb = win32::FromWide(operation);
  if (!verb.isEmpty() && verb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
    return Result(SE_ERR_NOASSOC);  // "open" (or the default verb) is the one verb here
  const QString target = win32::FromWide(file);
  if (target.isEmpty()) return Result(SE_ERR_FNF);
  const QString arguments = win32::FromWide(parameters);
  const QString workingDirectory = win32::FromWide(directory);
  if (!workingDirectory.isEmpty() && !QFileInfo(workingDirectory).isDir())
    return Result(SE_ERR_PNF);

  if (IsAbsoluteUrl(target) && arguments.isEmpty())
    return OpenWithDesktop(target, workingDirectory);

  QString program;
  if (target.contains(u'/')) {
    const QFileInfo info(target);
    if (!info.exists()) return Result(SE_ERR_FNF);
    if (!info.isFile() || !info.isExecutable()) {
      // A document or a folder opens in its application, as Explorer would open it.
      if (!arguments.isEmpty()) return Result(SE_ERR_NOASSOC);
      return OpenWithDesktop(info.absoluteFilePath(), workingDirectory);
    }
    program = info.absoluteFilePath();
  } else {
    program = QStandardPaths::findExecutable(target);
    if (program.isEmpty()) return Result(SE_ERR_FNF);
  }
  // The parameters are one argument: they are never split, so nothing in them is interpreted.
  return StartDetached(program, arguments.isEmpty() ? QStringList() : QStringList{arguments},
                       workingDirectory);
}
