/*
 * Keeps a command line as a program, a list of switches and a list of arguments, and converts it
 * from and to argv arrays and single strings. Both public Init methods cut their input into tokens
 * and pass them to InitFromTokens, which sorts them into the three parts; GetArgv puts the parts
 * together again, switches before arguments, and GetCommandLineString quotes and joins its result.
 * Switch names are stored without their leading dashes, so lookups strip them too. Public methods
 * that change the object ask Writable first and do nothing when it is read-only.
 */
#include "command_line.h"

#include <cstdio>

#include "context.h"

namespace cefqt {

namespace {

// What a command-line token is: a switch ("--name", "--name=value", "-name") or not.
bool IsSwitchToken(const std::u16string& token) {
  // A lone "-" is too short to count and is therefore an argument.
  return token.size() > 1 && token[0] == u'-' && token != u"--";
}

// An empty token becomes a pair of quotes, as it would otherwise vanish between the spaces. Quotes
// inside are escaped: say "hi" becomes "say \"hi\"".
std::u16string Quoted(const std::u16string& token) {
  if (!token.empty() && token.find_first_of(u" \t\"") == std::u16string::npos) return token;
  std::u16string out = u"\"";
  for (char16_t c : token) {
    if (c == u'"') out += u'\\';
    out += c;
  }
  return out + u"\"";
}

}  // namespace

// Takes off one prefix at most: "--name" and "-name" both give "name", "---name" gives "-name".
// The longer prefix is tested first because "--" also starts with "-".
std::u16string CommandLine::NormalizeSwitchName(const std::u16string& name) {
  size_t start = 0;
  if (name.rfind(u"--", 0) == 0) {
    start = 2;
  } else if (name.rfind(u"-", 0) == 0) {
    start = 1;
  }
  return name.substr(start);
}

bool CommandLine::Writable(const char* operation) {
  if (!read_only_) return true;
  std::fprintf(stderr, "cef: %s on a read-only command line is ignored\n", operation);
  return false;
}

// Sets a switch without asking Writable, which is the caller's part. A repeated name keeps its
// first place in the order and takes the latest value.
void CommandLine::SetSwitch(const std::u16string& name, const std::u16string& value) {
  for (auto& entry : switches_) {
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  }
  switches_.emplace_back(name, value);
}

// Replaces all three parts, also when there are no tokens. The first token is the program whatever
// it looks like; after the first "--", which is dropped, everything is an argument.
void CommandLine::InitFromTokens(const std::vector<std::u16string>& tokens) {
  program_.clear();
  switches_.clear();
  arguments_.clear();
  if (tokens.empty()) return;
  program_ = tokens[0];
  bool switchesEnded = false;
  for (size_t i = 1; i < tokens.size(); ++i) {
    const std::u16string& token = tokens[i];
    if (!switchesEnded && token == u"--") {
      switchesEnded = true;
    } else if (!switchesEnded && IsSwitchToken(token)) {
      const std::u16string body = NormalizeSwitchName(token);
      // Split at the first "=" only: "--a=b=c" is switch "a" with value "b=c". "--a" and "--a="
      // are stored alike, with an empty value.
      const size_t equals = body.find(u'=');
      if (equals == std::u16string::npos) {
        SetSwitch(body, std::u16string());
      } else {
        SetSwitch(body.substr(0, equals), body.substr(equals + 1));
      }
    } else {
      arguments_.push_back(token);
    }
  }
}

CefRefPtr<CefCommandLine> CommandLine::Copy() {
  CefRefPtr<CommandLine> copy = new CommandLine;
  copy->program_ = program_;
  copy->switches_ = switches_;
  copy->arguments_ = arguments_;
  // read_only_ is not carried over, so the copy has the state of a newly made object. The returned
  // pointer takes its own reference before `copy` drops the one it holds.
  return copy.get();
}

void CommandLine::InitFromArgv(int argc, const char* const* argv) {
  if (!Writable("InitFromArgv")) return;
  std::vector<std::u16string> tokens;
  for (int i = 0; i < argc && argv != nullptr; ++i) {
    // Null entries are skipped; if argv[0] is null, the next entry becomes the program.
    if (argv[i] != nullptr) tokens.push_back(CefString(argv[i]).ToString16());
  }
  InitFromTokens(tokens);
}

void CommandLine::InitFromString(const CefString& command_line) {
  if (!Writable("InitFromString")) return;
  std::vector<std::u16string> tokens;
  std::u16string current;
  // inToken is kept apart from `current` so that "" counts as an empty token while a run of blanks
  // yields none.
  bool inQuotes = false, inToken = false;
  const std::u16string text = command_line.ToString16();
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Tested before the plain quote, so that \" is a literal quote and does not open or close a
    // quoted stretch. Any other backslash is kept as it is, as in C:\dir.
    if (c == u'\\' && i + 1 < text.size() && text[i + 1] == u'"') {
      current += u'"';
      inToken = true;
      ++i;
    } else if (c == u'"') {
      // Quotes only switch the meaning of blanks and do not end a token: a"b c"d is the single
      // token ab cd.
      inQuotes = !inQuotes;
      inToken = true;
    } else if (!inQuotes && (c == u' ' || c == u'\t' || c == u'\n')) {
      if (inToken) tokens.push_back(current);
      current.clear();
      inToken = false;
    } else {
      current += c;
      inToken = true;
    }
  }
  // The last token has no blank after it to end it; an unclosed quote runs to the end of the text.
  if (inToken) tokens.push_back(current);
  InitFromTokens(tokens);
}

void CommandLine::Reset() {
  if (!Writable("Reset")) return;
  program_.clear();
  switches_.clear();
  arguments_.clear();
}

void CommandLine::GetArgv(std::vector<CefString>& argv) {
  argv.clear();
  // Added even when empty, because the first place is read as the program.
  argv.emplace_back(program_);
  for (const std::string& flag : SwitchesAsFlags()) argv.emplace_back(flag);
  // Arguments that look like switches must not be read back as switches.
  bool needsSeparator = false;
  for (const auto& argument : arguments_) needsSeparator |= IsSwitchToken(argument);
  if (needsSeparator) argv.emplace_back(u"--");
  for (const auto& argument : arguments_) argv.emplace_back(argument);
}

CefString CommandLine::GetCommandLineString() {
  std::vector<CefString> argv;
  GetArgv(argv);
  std::u16string out;
  for (const CefString& token : argv) {
    if (!out.empty()) out += u' ';
    out += Quoted(token.ToString16());
  }
  return CefString(out);
}

CefString CommandLine::GetProgram() { return CefString(program_); }

void CommandLine::SetProgram(const CefString& program) {
  if (Writable("SetProgram")) program_ = program.ToString16();
}

bool CommandLine::HasSwitches() { return !switches_.empty(); }

bool CommandLine::HasSwitch(const CefString& name) {
  const std::u16string key = NormalizeSwitchName(name.ToString16());
  for (const auto& entry : switches_) {
    if (entry.first == key) return true;
  }
  return false;
}

// Empty both for a missing switch and for one without a value; HasSwitch tells them apart.
CefString CommandLine::GetSwitchValue(const CefString& name) {
  const std::u16string key = NormalizeSwitchName(name.ToString16());
  for (const auto& entry : switches_) {
    if (entry.first == key) return CefString(entry.second);
  }
  return CefString();
}

void CommandLine::GetSwitches(SwitchMap& switches) {
  switches.clear();
  for (const auto& entry : switches_) switches[CefString(entry.first)] = CefString(entry.second);
}

void CommandLine::AppendSwitch(const CefString& name) { AppendSwitchWithValue(name, CefString()); }

void CommandLine::AppendSwitchWithValue(const CefString& name, const CefString& value) {
  if (!Writable("AppendSwitch")) return;
  const std::u16string key = NormalizeSwitchName(name.ToString16());
  // Such names would not survive being written as a flag: an "=" in the name would be taken for
  // the start of the value.
  if (key.empty() || key.find_first_of(u"= \t\n") != std::u16string::npos) {
    std::fprintf(stderr, "cef: switch name \"%s\" is not a valid switch name; ignored\n",
                 name.ToString().c_str());
    return;
  }
  SetSwitch(key, value.ToString16());
}

bool CommandLine::HasArguments() { return !arguments_.empty(); }

void CommandLine::GetArguments(ArgumentList& arguments) {
  arguments.clear();
  for (const auto& argument : arguments_) arguments.emplace_back(argument);
}

void CommandLine::AppendArgument(const CefString& argument) {
  if (Writable("AppendArgument")) arguments_.push_back(argument.ToString16());
}

// Gives the switches as UTF-8 flags in stored order, with "=" only where there is a value.
std::vector<std::string> CommandLine::SwitchesAsFlags() const {
  std::vector<std::string> flags;
  for (const auto& entry : switches_) {
    // Appended piece by piece: GCC 12 at -O3 takes `"--" + std::string` for an overlapping copy
    // (-Wrestrict), a false positive that would stop an optimised build.
    std::string flag = "--";
    flag += CefString(entry.first).ToString();
    if (!entry.second.empty()) {
      flag += '=';
      flag += CefString(entry.second).ToString();
    }
    flags.push_back(std::move(flag));
  }
  return flags;
}

}  // namespace cefqt

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() { return new cefqt::CommandLine; }

CefRefPtr<CefCommandLine> CefCommandLine::GetGlobalCommandLine() {
  return cefqt::Context::Get().GlobalCommandLine().get();
}
