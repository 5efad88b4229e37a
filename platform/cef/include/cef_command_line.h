// CefCommandLine: a process command line in Chromium's form (program, switches, arguments),
// handed to CefApp::OnBeforeCommandLineProcessing so that the application can add switches
// before the engine starts.
//
// Switch names may be given with or without their leading "--" (or "-"); they are stored without
// it and written back as "--name" or "--name=value". Each object is for one thread at a time;
// the global command line is read-only once the engine has started.
#pragma once

#include <map>
#include <vector>

#include "cef_base.h"
#include "cef_string.h"

class CefCommandLine : public virtual CefBase {
 public:
  typedef std::vector<CefString> ArgumentList;
  typedef std::map<CefString, CefString> SwitchMap;

  // A new, empty, writable command line.
  static CefRefPtr<CefCommandLine> CreateCommandLine();
  // The browser process's command line as the engine was started with it (argv, then what the
  // application appended). Read-only.
  static CefRefPtr<CefCommandLine> GetGlobalCommandLine();

  virtual bool IsValid() = 0;
  virtual bool IsReadOnly() = 0;
  virtual CefRefPtr<CefCommandLine> Copy() = 0;

  // Parses argv: the first entry is the program; "--name", "--name=value" and "-name" are
  // switches; a lone "--" ends the switches; everything else is an argument.
  virtual void InitFromArgv(int argc, const char* const* argv) = 0;
  // Parses a command line given as one string, split at white space outside double quotes.
  virtual void InitFromString(const CefString& command_line) = 0;
  virtual void Reset() = 0;

  virtual void GetArgv(std::vector<CefString>& argv) = 0;
  virtual CefString GetCommandLineString() = 0;
  virtual CefString GetProgram() = 0;
  virtual void SetProgram(const CefString& program) = 0;

  virtual bool HasSwitches() = 0;
  virtual bool HasSwitch(const CefString& name) = 0;
  virtual CefString GetSwitchValue(const CefString& name) = 0;
  virtual void GetSwitches(SwitchMap& switches) = 0;
  virtual void AppendSwitch(const CefString& name) = 0;
  virtual void AppendSwitchWithValue(const CefString& name, const CefString& value) = 0;

  virtual bool HasArguments() = 0;
  virtual void GetArguments(ArgumentList& arguments) = 0;
  virtual void AppendArgument(const CefString& argument) = 0;
};
