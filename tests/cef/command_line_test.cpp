// CefCommandLine: parsing argv and strings, switches given with or without their dashes, values,
// arguments, and a read-only line refusing changes.
#include <cef_command_line.h>
#include <gtest/gtest.h>

#include "command_line.h"

namespace {

// Flattens the line to plain strings in GetArgv()'s order, so one comparison checks program,
// switches, values and arguments together.
std::vector<std::string> Argv(CefRefPtr<CefCommandLine> line) {
  std::vector<CefString> argv;
  line->GetArgv(argv);
  std::vector<std::string> out;
  for (const CefString& arg : argv) out.push_back(arg.ToString());
  return out;
}

TEST(CommandLine, SwitchNamesWorkWithAndWithoutDashes) {
  CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
  line->SetProgram(CefString("orvenhal"));
  line->AppendSwitch(CefString("--disable-web-security"));
  line->AppendSwitch(CefString("enable-npapi"));
  line->AppendSwitchWithValue(CefString("-lang"), CefString("zh-CN"));
  EXPECT_TRUE(line->HasSwitch(CefString("disable-web-security")));
  EXPECT_TRUE(line->HasSwitch(CefString("--enable-npapi")));
  EXPECT_EQ(line->GetSwitchValue(CefString("--lang")).ToString(), "zh-CN");
  EXPECT_FALSE(line->HasSwitch(CefString("enable-system-flash")));
  // Switches come back with two dashes however they were given: "-lang" with its value becomes
  // "--lang=zh-CN".
  EXPECT_EQ(Argv(line), (std::vector<std::string>{"orvenhal", "--disable-web-security",
                                                  "--enable-npapi", "--lang=zh-CN"}));
}

TEST(CommandLine, ArgvParsesSwitchesValuesAndArguments) {
  const char* argv[] = {"/opt/orvenhal", "--a", "--b=1", "file", "-c", "--b=2", "--", "--d"};
  CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
  line->InitFromArgv(8, argv);
  EXPECT_EQ(line->GetProgram().ToString(), "/opt/orvenhal");
  EXPECT_EQ(line->GetSwitchValue(CefString("b")).ToString(), "2") << "the last value counts";
  EXPECT_TRUE(line->HasSwitch(CefString("c")));
  EXPECT_FALSE(line->HasSwitch(CefString("d"))) << "after \"--\" everything is an argument";
  CefCommandLine::ArgumentList arguments;
  line->GetArguments(arguments);
  ASSERT_EQ(arguments.size(), 2u);
  EXPECT_EQ(arguments[0].ToString(), "file");
  EXPECT_EQ(arguments[1].ToString(), "--d");
  // The line is rebuilt, not echoed: b keeps its first place but has the last value, -c gains a
  // dash, and the switches move ahead of "file". The "--" before the arguments keeps --d from
  // being read as a switch if this list is parsed again.
  EXPECT_EQ(Argv(line), (std::vector<std::string>{"/opt/orvenhal", "--a", "--b=2", "--c", "--",
                                                  "file", "--d"}));
}

TEST(CommandLine, StringFormKeepsQuotedSpaces) {
  CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
  line->InitFromString(CefString("prog --user-agent=\"A B\" \"two words\""));
  EXPECT_EQ(line->GetSwitchValue(CefString("user-agent")).ToString(), "A B");
  CefCommandLine::ArgumentList arguments;
  line->GetArguments(arguments);
  ASSERT_EQ(arguments.size(), 1u);
  EXPECT_EQ(arguments[0].ToString(), "two words");
  // The input quotes only the value, while the written form quotes the whole switch. Either way
  // the space in "A B" does not split it.
  EXPECT_EQ(line->GetCommandLineString().ToString(), "prog \"--user-agent=A B\" \"two words\"");
}

TEST(CommandLine, BadNamesAndReadOnlyLinesChangeNothing) {
  CefRefPtr<cefqt::CommandLine> line = new cefqt::CommandLine;
  // Each of these names is refused: nothing is left of "--" without its dashes, a space would
  // split the switch, and "=" would start its value.
  line->AppendSwitch(CefString("--"));
  line->AppendSwitch(CefString("a b"));
  line->AppendSwitchWithValue(CefString("x=y"), CefString("1"));
  EXPECT_FALSE(line->HasSwitches());
  line->AppendSwitch(CefString("kept"));
  line->Freeze();
  line->AppendSwitch(CefString("late"));
  // On a frozen line even Reset() does nothing, so "kept" must survive both calls.
  line->Reset();
  EXPECT_TRUE(line->IsReadOnly());
  EXPECT_TRUE(line->HasSwitch(CefString("kept")));
  EXPECT_FALSE(line->HasSwitch(CefString("late")));
  CefRefPtr<CefCommandLine> copy = line->Copy();
  EXPECT_FALSE(copy->IsReadOnly()) << "a copy is the caller's to change";
  copy->AppendSwitch(CefString("late"));
  EXPECT_TRUE(copy->HasSwitch(CefString("late")));
}

}  // namespace
