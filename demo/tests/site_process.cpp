/*
 * Runs a program as a child process and lets a test read its output, signal it and await its end.
 * The constructor connects the child's standard output and error to pipes. WaitForLine and
 * ErrorOutput collect from them into buffers that are kept between calls. A negative m_status
 * means the child has not been reaped, and the waiting, signalling and destruction all depend on
 * it.
 */
#include "site_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

SiteProcess::SiteProcess(const std::vector<std::string>& args) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 lose the close-on-exec flag, so the child keeps descriptors 1 and 2
  // and none of the original pipe ends.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write ends closed, a read can report the end of output once the child's
  // copies are gone.
  close(out[1]);
  close(err[1]);
  m_out = out[0];
  m_err = err[0];
  if (rc != 0) {
    m_pid = -1;
    throw std::runtime_error("cannot start " + args[0]);
  }
  // Drain reads until nothing is left, and on a blocking pipe it would hang while the program
  // still runs.
  fcntl(m_err, F_SETFL, fcntl(m_err, F_GETFL) | O_NONBLOCK);
}

SiteProcess::~SiteProcess() {
  if (m_pid > 0 && m_status < 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  if (m_out >= 0) close(m_out);
  if (m_err >= 0) close(m_err);
}

std::string SiteProcess::WaitForLine(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (m_stdout.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return "";
    pollfd p{m_out, POLLIN, 0};
    // A timeout or an interrupted poll returns to the top, where the deadline decides.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(m_out, buffer, sizeof buffer);
    if (n <= 0) return "";  // the program closed its output: it has ended
    m_stdout.append(buffer, static_cast<size_t>(n));
  }
  return m_stdout.substr(0, m_stdout.find('\n'));
}

int SiteProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (m_status < 0) {
    int status = 0;
    const pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
      m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (Clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return m_status;
}

void SiteProcess::Signal(int signal_number) const {
  // Once reaped, the process number may belong to another process, so no signal is sent.
  if (m_pid > 0 && m_status < 0) kill(m_pid, signal_number);
}

std::string SiteProcess::ErrorOutput() {
  Drain(m_err, &m_stderr);
  return m_stderr;
}

void SiteProcess::Drain(int fd, std::string* into) {
  char buffer[512];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) into->append(buffer, static_cast<size_t>(n));
}
