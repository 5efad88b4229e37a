/*
 * Turns the command line into an Options value, starting from a copy of the defaults and
 * overwriting it from left to right, so the last of a repeated option wins. The first bad argument
 * ends the parsing with a message in the result. Callers must look at the error before the
 * options, which may be half filled in by then.
 */
#include "options.h"

#include <charconv>

namespace demo {

namespace {

// A port is a whole decimal number 0..65535 with nothing around it; "8730x" or "+1" are typos
// that must not silently become some other port.
bool ParsePort(const std::string& text, int* port) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit, so "8730x" leaves ptr short of the
  // end. It does accept a minus sign, hence the test for negative values, and reports a number too
  // big for int through ec.
  if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > 65535) return false;
  *port = value;
  return true;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args, const Options& defaults) {
  ParseResult result{defaults, {}};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      result.options.help = true;
      continue;
    }
    if (arg != "--operator-port" && arg != "--publisher-port" && arg != "--root") {
      result.error = "unknown option '" + arg + "'";
      return result;
    }
    if (i + 1 >= args.size()) {
      result.error = "option '" + arg + "' needs a value";
      return result;
    }
    // The next argument is taken whatever it looks like: "--root --help" names a folder called
    // "--help".
    const std::string& value = args[++i];
    if (arg == "--root") {
      if (value.empty()) {
        result.error = "option '--root' needs a folder";
        return result;
      }
      result.options.root = value;
      continue;
    }
    int* port =
        arg == "--operator-port" ? &result.options.operator_port : &result.options.publisher_port;
    if (!ParsePort(value, port)) {
      result.error = "option '" + arg + "': '" + value + "' is not a port (0 to 65535)";
      return result;
    }
  }
  // Checked after the loop because a clash may also come from a default. Two zeros are no clash,
  // as each site then gets its own free port.
  if (result.options.operator_port != 0 &&
      result.options.operator_port == result.options.publisher_port) {
    result.error = "the operator and the publisher need different ports";
  }
  return result;
}

std::string Usage() {
  return "usage: orvenhal-demo-site [--operator-port N] [--publisher-port N] [--root DIR]\n"
         "  Serves the demo game operator and publisher web sites on 127.0.0.1.\n"
         "  --operator-port N   port of the game operator's site (0: any free port)\n"
         "  --publisher-port N  port of the publisher's site (0: any free port)\n"
         "  --root DIR          folder holding operator/ and publisher/ (default: the site\n"
         "                      folder beside this program)\n";
}

}  // namespace demo
