// The layer's CefCommandLine: program, switches in the order they were first given (Chromium
// keeps the last value of a repeated switch), and arguments. One thread at a time; a read-only
// line refuses changes with a message on standard error.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cef_command_line.h"

namespace cefqt {

class CommandLine : public CefCommandLine {
 public:
  CommandLine() = default;

  // The line becomes read-only: the global line once the engine has read it.
  void Freeze() { read_only_ = true; }

  // The switch name as stored: without its leading "--" or "-".
  static std::u16string NormalizeSwitchName(const std::u16string& name);

  // The switches in their written form, "--name" or "--name=value", in order.
  std::vector<std::string> SwitchesAsFlags() const;

  bool IsValid() override { return true; }
  bool IsReadOnly() override { return read_only_; }
  CefRefPtr<CefCommandLine> Copy() override;
  void InitFromArgv(int argc, const char* const* argv) override;
  void InitFromString(const CefString& command_line) override;
  void Reset() override;
  void GetArgv(std::vector<CefString>& argv) override;
  CefString GetCommandLineString() override;
  CefString GetProgram() override;
  void SetProgram(const CefString& program) override;
  bool HasSwitches() override;
  bool HasSwitch(const CefString& name) override;
  CefString GetSwitchValue(const CefString& name) override;
  void GetSwitches(SwitchMap& switches) override;
  void AppendSwitch(const CefString& name) override;
  void AppendSwitchWithValue(const CefString& name, const CefString& value) override;
  bool HasArguments() override;
  void GetArguments(ArgumentList& arguments) override;
  void AppendArgument(const CefString& argument) override;

 private:
  bool Writable(const char* operation);
  void InitFromTokens(const std::vector<std::u16string>& tokens);
  void SetSwitch(const std::u16string& name, const std::u16string& value);

  bool read_only_ = false;
  std::u16string program_;
  std::vector<std::pair<std::u16string, std::u16string>> switches_;
  std::vector<std::u16string> arguments_;

  IMPLEMENT_REFCOUNTING(CommandLine);
};

}  // namespace cefqt
