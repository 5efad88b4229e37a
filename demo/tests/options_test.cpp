/*
 * Checks how a command line is turned into the demo site's options. Each case passes its arguments
 * and a fresh set of defaults to ParseOptions, which returns both options and an error text. An
 * empty error means success, so good cases compare every option and bad ones look for the reason
 * in the error.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The two default ports differ, as they must: a command line that sets neither would otherwise be
// refused for equal ports.
demo::Options Defaults() {
  demo::Options d;
  d.operator_port = 8730;
  d.publisher_port = 8731;
  d.root = "/default/site";
  return d;
}

struct GoodCase {
  std::vector<std::string> args;
  int operator_port;
  int publisher_port;
  std::string root;
  bool help;
};

// Port 0 may be given for both sites, although equal ports are otherwise refused. Options may come
// in either order, and --help does not stop the rest from being read.
TEST(DemoOptions, GoodCommandLinesGiveTheirValuesAndKeepTheDefaultsForTheRest) {
  const GoodCase cases[] = {
      {{}, 8730, 8731, "/default/site", false},
      {{"--operator-port", "9000"}, 9000, 8731, "/default/site", false},
      {{"--publisher-port", "9001", "--operator-port", "9000"}, 9000, 9001, "/default/site", false},
      {{"--root", "/srv/demo"}, 8730, 8731, "/srv/demo", false},
      {{"--operator-port", "0", "--publisher-port", "0"}, 0, 0, "/default/site", false},
      {{"--operator-port", "65535"}, 65535, 8731, "/default/site", false},
      {{"--help"}, 8730, 8731, "/default/site", true},
      {{"-h", "--root", "x"}, 8730, 8731, "x", true},
  };
  for (const GoodCase& c : cases) {
    const demo::ParseResult r = demo::ParseOptions(c.args, Defaults());
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.options.operator_port, c.operator_port);
    EXPECT_EQ(r.options.publisher_port, c.publisher_port);
    EXPECT_EQ(r.options.root, c.root);
    EXPECT_EQ(r.options.help, c.help);
  }
}

// The last case sets one port only, to 8731, and clashes with the publisher's default: the
// comparison covers the final values, not just those typed.
TEST(DemoOptions, BadCommandLinesAreRefusedWithAReasonThatNamesTheCulprit) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--port", "1"}, "unknown option '--port'"},
      {{"8730"}, "unknown option '8730'"},
      {{"--operator-port"}, "option '--operator-port' needs a value"},
      {{"--root"}, "option '--root' needs a value"},
      {{"--root", ""}, "option '--root' needs a folder"},
      {{"--operator-port", "65536"}, "'65536' is not a port"},
      {{"--operator-port", "-1"}, "'-1' is not a port"},
      {{"--publisher-port", "87x"}, "'87x' is not a port"},
      {{"--publisher-port", " 87"}, "' 87' is not a port"},
      {{"--publisher-port", ""}, "'' is not a port"},
      {{"--operator-port", "9000", "--publisher-port", "9000"}, "need different ports"},
      {{"--operator-port", "8731"}, "need different ports"},
  };
  for (const auto& [args, reason] : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_NE(demo::ParseOptions(args, Defaults()).error.find(reason), std::string::npos)
        << demo::ParseOptions(args, Defaults()).error;
  }
}

}  // namespace
