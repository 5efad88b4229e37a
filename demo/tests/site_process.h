// The demo site program run by a test: started with its output on pipes, asked to stop by a
// signal, and killed and reaped when the object goes, so that no test leaves it running even
// when an assertion fails midway. Used from the test's own thread only.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class SiteProcess {
 public:
  explicit SiteProcess(const std::vector<std::string>& args);
  ~SiteProcess();
  SiteProcess(const SiteProcess&) = delete;
  SiteProcess& operator=(const SiteProcess&) = delete;

  // The first line the program prints, or "" if it printed none before the deadline or ended.
  std::string WaitForLine(std::chrono::milliseconds timeout);
  // The exit status once the program has ended, or -1 after the deadline. A death by a signal
  // counts as 128 + the signal's number, as in a shell.
  int WaitForExit(std::chrono::milliseconds timeout);
  void Signal(int signal_number) const;
  // Everything the program wrote to its standard error so far.
  std::string ErrorOutput();

 private:
  void Drain(int fd, std::string* into);

  pid_t m_pid = -1;
  int m_out = -1;
  int m_err = -1;
  int m_status = -1;
  std::string m_stdout;
  std::string m_stderr;
};
