// The demo site's command line: which ports the two sites listen on and where their files are.
// Pure parsing, no side effects, so it can be tested without starting a server.
#pragma once

#include <string>
#include <vector>

namespace demo {

struct Options {
  int operator_port = 0;  // 0: any free port, which the start-up line then names
  int publisher_port = 0;
  std::string root;  // the folder holding operator/ and publisher/
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
};

// `args` excludes the program name. `defaults` supplies what the command line leaves out.
ParseResult ParseOptions(const std::vector<std::string>& args, const Options& defaults);

// The text printed for --help and after a command-line error.
std::string Usage();

}  // namespace demo
