// The process-level entry points: start-up, the run loop and shutdown.
#include "cef_app.h"

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QLoggingCategory>
#include <QCoreApplication>
#include <QEvent>
#include <QWebEngineProfile>
#include <cstdio>
#include <string>
#include <vector>

#include <win32_qt.h>

#include "browser.h"
#include "command_line.h"
#include "compositing.h"
#include "browser_page.h"
#include "context.h"
#include "engine_options.h"
#include "profile.h"
#include "udp_sessions.h"

namespace {

using cefqt::Context;

constexpr const char* kChromiumFlagsVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr const char* kDisableSandboxVariable = "QTWEBENGINE_DISABLE_SANDBOX";

void Report(const std::string& text) { std::fprintf(stderr, "cef: %s\n", text.c_str()); }

// The process's arguments: from the instance handle when the window layer made one, else as Qt
// has them.
CefRefPtr<cefqt::CommandLine> ProcessCommandLine(const CefMainArgs& args) {
  CefRefPtr<cefqt::CommandLine> line = new cefqt::CommandLine;
  if (args.instance != nullptr && win32::ArgumentCount(args.instance) > 0) {
    line->InitFromArgv(win32::ArgumentCount(args.instance), win32::Arguments(args.instance));
    return line;
  }
  std::vector<std::string> copies;
  for (const QString& arg : QCoreApplication::arguments()) copies.push_back(arg.toStdString());
  std::vector<const char*> argv;
  for (const std::string& arg : copies) argv.push_back(arg.c_str());
  line->InitFromArgv(static_cast<int>(argv.size()), argv.data());
  return line;
}

void CloseEverything() {
  Context& context = Context::Get();
  // Oldest first, each removing itself from the registry as its window goes.
  for (const CefRefPtr<cefqt::BrowserImpl>& browser : context.OpenBrowsers()) {
    browser->CloseNow();
  }
  // A page that was left waiting in a dialog when its view went deletes itself later: now, so
  // that no page outlives its profile.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The pages are gone now, so the profile can go; its render processes end with it, and the
  // engine's remaining helpers when the application object is destroyed.
  delete context.Stop();
}

// The program forgot CefShutdown: close down before Qt destroys the engine under live pages.
void ShutdownAtExit() {
  if (!Context::Get().Running()) return;
  Report(
      "CefShutdown was not called before the application object was destroyed; "
      "shutting down now");
  CloseEverything();
}

}  // namespace

int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> /*application*/,
                      void* /*windows_sandbox_info*/) {
  CefRefPtr<cefqt::CommandLine> line = new cefqt::CommandLine;
  if (args.instance != nullptr) {
    line->InitFromArgv(win32::ArgumentCount(args.instance), win32::Arguments(args.instance));
  }
  if (line->HasSwitch(CefString("type"))) {
    Report("this launch asks for an engine sub-process (--type=" +
           line->GetSwitchValue(CefString("type")).ToString() +
           "); Qt WebEngine runs those as QtWebEngineProcess, never as this program");
    return 1;
  }
  return -1;
}

bool CefInitialize(const CefMainArgs& args, const CefSettings& settings,
                   CefRefPtr<CefApp> application, void* /*windows_sandbox_info*/) {
  Context& context = Context::Get();
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    Report("CefInitialize needs a QApplication, made before it on the main thread");
    return false;
  }
  if (!cefqt::OnMainThread()) {
    Report("CefInitialize must be called on the main thread");
    return false;
  }
  if (context.Running()) {
    Report("CefInitialize was already called; this call is ignored");
    return false;
  }
  if (context.ShutDown()) {
    Report("CefInitialize after CefShutdown: Qt WebEngine cannot start twice in one process");
    return false;
  }

  CefRefPtr<cefqt::CommandLine> line = ProcessCommandLine(args);
  if (settings.command_line_args_disabled) {
    const CefString program = line->GetProgram();
    line->Reset();
    line->SetProgram(program);
  }
  if (application) {
    Context::CallbackScope scope;
    application->OnBeforeCommandLineProcessing(CefString(), line.get());
  }

  cefqt::EngineOptions options = cefqt::DeriveEngineOptions(*line, settings);
  for (const std::string& problem : options.problems) Report(problem);
  if (options.stop_udp_sessions && !cefqt::StopUdpSessions()) {
    Report(
        "WebTransport stays on: the program does not export connect(), so its sessions "
        "cannot be stopped");
  }
  std::vector<std::string> problems;
  // Before the first profile: Qt WebEngine reads the scene-graph backend and the switches when
  // it starts.
  cefqt::ChooseCompositing(!win32::QtWithoutOpenGl(), options.flags, problems);
  // Qt reads this when the first profile is made, just below, and never again.
  const std::string flags =
      cefqt::MergeChromiumFlags(qgetenv(kChromiumFlagsVariable).toStdString(), options.flags);
  win32::SetForThisProcessOnly(kChromiumFlagsVariable, flags);
  // Chromium refuses to start its sandbox as root; users are not root and keep it.
  if (geteuid() == 0 && !qEnvironmentVariableIsSet(kDisableSandboxVariable)) {
    win32::SetForThisProcessOnly(kDisableSandboxVariable, "1");
  }
  line->Freeze();
  context.SetGlobalCommandLine(line);

  // Qt WebEngine reports its whole set-up on every start (some thirty lines of
  // "qt.webenginecontext:"); the framework says nothing of the kind. Whoever wants the report
  // asks Qt for it: QT_LOGGING_RULES outranks rules set here, and a rules file of the user's
  // own (QT_LOGGING_CONF) is left to say what it says.
  if (!qEnvironmentVariableIsSet("QT_LOGGING_CONF")) {
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
  }
  QWebEngineProfile* profile = cefqt::MakeProfile(settings, options.accept_language, problems);
  for (const std::string& problem : problems) Report(problem);
  context.Start(application, settings, profile);
  // Runs before the engine's own clean-up, which Qt registered when the profile was made.
  qAddPostRoutine(ShutdownAtExit);

  cefqt::PostToMain([] {
    Context& current = Context::Get();
    if (!current.Running() || !current.App()) return;
    if (CefRefPtr<CefBrowserProcessHandler> handler = current.App()->GetBrowserProcessHandler()) {
      Context::CallbackScope scope;
      handler->OnContextInitialized();
    }
  });
  return true;
}

void CefRunMessageLoop() {
  Context& context = Context::Get();
  if (!cefqt::OnMainThread()) {
    Report("CefRunMessageLoop must be called on the main thread; refused");
    return;
  }
  if (!context.Running()) {
    Report(context.ShutDown() ? "CefRunMessageLoop after CefShutdown; refused"
                              : "CefRunMessageLoop before CefInitialize; refused");
    return;
  }
  if (context.Settings().multi_threaded_message_loop) {
    Report(
        "CefRunMessageLoop with multi_threaded_message_loop set; refused (that mode leaves the "
        "message loop to the program)");
    return;
  }
  if (context.LoopRunning()) {
    Report("CefRunMessageLoop is already running; refused");
    return;
  }
  context.RunLoop();
}

void CefQuitMessageLoop() {
  Context& context = Context::Get();
  if (!cefqt::OnMainThread()) {
    Report("CefQuitMessageLoop must be called on the main thread; refused");
    return;
  }
  if (!context.LoopRunning()) {
    Report(context.Running() && context.Settings().multi_threaded_message_loop
               ? "CefQuitMessageLoop with multi_threaded_message_loop set; refused (there is no "
                 "CefRunMessageLoop to end)"
               : "CefQuitMessageLoop while no CefRunMessageLoop runs; refused");
    return;
  }
  context.RequestQuit();
}

void CefShutdown() {
  Context& context = Context::Get();
  if (!cefqt::OnMainThread()) {
    Report("CefShutdown must be called on the main thread; refused");
    return;
  }
  if (!context.Running()) {
    Report(context.ShutDown() ? "CefShutdown was already called; refused"
                              : "CefShutdown before CefInitialize; refused");
    return;
  }
  if (context.LoopRunning() || context.InCallback()) {
    Report(
        "CefShutdown inside CefRunMessageLoop or a browser callback; refused (call it after the "
        "loop has returned)");
    return;
  }
  if (const size_t open = context.OpenBrowsers().size(); open > 0) {
    Report("CefShutdown with " + std::to_string(open) +
           " browser(s) still open; refused (close them and wait for OnBeforeClose first)");
    return;
  }
  // No page gets a JavaScript dialog from here on.
  context.BeginEnding();
  CloseEverything();
}

void CefDoMessageLoopWork() {
  if (cefqt::OnMainThread()) QCoreApplication::processEvents();
}
