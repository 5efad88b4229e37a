// The profile that CefInitialize makes, across restarts of a real program (cef_profile_probe):
// with a cache folder a persistent cookie comes back in the next run; without one nothing is
// kept. Each run must end with exit code 0, in the framework's order (the browser closed, then
// one CefShutdown), and leave none of the engine's helper processes behind; the framework's
// forbidden orders must be refused, loudly.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_config.h"
#include "test_server.h"

namespace cef_test {
namespace {

bool IsEngineHelper(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
  const std::string command((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return command.find("QtWebEngineProcess") != std::string::npos;
}

// Runs cef_profile_probe against this test's own server and checks how each run ended.
class ProbeTest : public ::testing::Test {
 protected:
  // Runs the probe once; returns what /cookie received as its Cookie header. The probe's
  // standard error is kept in errors_ (and shown).
  std::string RunProbe(const QString& cache, const QStringList& extra = {}) {
    const size_t before = server_.RequestsFor("/cookie").size();
    const QString pidFile = work_.filePath(QStringLiteral("pids-%1").arg(++runs_));
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    probe.start(QString::fromLatin1(kProbePath),
                QStringList{QString::number(server_.port()), cache, pidFile} + extra);
    const bool finished = probe.waitForFinished(90000);
    if (!finished) {
      probe.kill();
      probe.waitForFinished(10000);
    }
    errors_ = probe.readAllStandardError().toStdString();
    std::fputs(errors_.c_str(), stderr);
    EXPECT_TRUE(finished) << "the probe did not end (CefRunMessageLoop or CefShutdown hung?)";
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);

    // The helpers the probe saw running must go with it.
    std::vector<int> helpers;
    std::ifstream pids(pidFile.toStdString());
    for (int pid; pids >> pid;) helpers.push_back(pid);
    EXPECT_FALSE(helpers.empty()) << "the probe saw no helper process of the engine";
    QDeadlineTimer deadline(15000);
    auto leftover = [&] {
      for (int pid : helpers) {
        if (IsEngineHelper(pid)) return pid;
      }
      return 0;
    };
    while (leftover() != 0 && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_EQ(leftover(), 0) << "a helper process of the engine outlived the program";

    const std::vector<RecordedRequest> cookies = server_.RequestsFor("/cookie");
    EXPECT_EQ(cookies.size(), before + 1);
    if (cookies.size() <= before) return std::string();
    auto it = cookies.back().headers.find("Cookie");
    return it == cookies.back().headers.end() ? std::string() : it->second;
  }

  std::string errors_;
  TestServer server_{kPagesDir};
  QTemporaryDir work_;
  int runs_ = 0;
};

class ProfileTest : public ProbeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProfileTest, CookieComesBackOnlyFromAKeptProfile) {
  const bool kept = GetParam();
  ASSERT_TRUE(work_.isValid());
  const QString cache = kept ? work_.filePath(QStringLiteral("profile")) : QStringLiteral("-");

  EXPECT_EQ(RunProbe(cache), "") << "the first run already had a cookie";
  const std::string second = RunProbe(cache);
  if (kept) {
    EXPECT_EQ(second, "orvenhal_probe=kept");
    EXPECT_TRUE(QFile::exists(cache + QStringLiteral("/Cookies")))
        << "no cookie store in " << cache.toStdString();
  } else {
    EXPECT_EQ(second, "") << "an off-the-record profile kept a cookie";
  }
}

struct OrderCase {
  const char* name;
  const char* option;
  std::vector<const char*> refusals;  // each on the probe's standard error
};

// Listed by its name, not by the bytes of its pointers.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class OrderTest : public ProbeTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderTest, WhatTheFrameworkForbidsIsRefusedAndReported) {
  const OrderCase& c = GetParam();
  ASSERT_TRUE(work_.isValid());
  RunProbe(QStringLiteral("-"), {QString::fromLatin1(c.option)});
  for (const char* refusal : c.refusals) {
    EXPECT_NE(errors_.find(refusal), std::string::npos) << "not refused: " << refusal;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, OrderTest,
    ::testing::Values(
        OrderCase{"WrongOrder",
                  "--wrong-order",
                  {"cef: CefShutdown inside CefRunMessageLoop or a browser callback; refused",
                   "cef: CefShutdown with 1 browser(s) still open; refused",
                   "cef: CefQuitMessageLoop while no CefRunMessageLoop runs; refused",
                   "cef: CefShutdown was already called; refused",
                   "cef: CefRunMessageLoop after CefShutdown; refused"}},
        OrderCase{"MultiThreaded",
                  "--multi-threaded",
                  {"cef: CefRunMessageLoop with multi_threaded_message_loop set; refused",
                   "cef: CefQuitMessageLoop with multi_threaded_message_loop set; refused"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(ProbeTest, TheRightOrderIsQuiet) {
  ASSERT_TRUE(work_.isValid());
  RunProbe(QStringLiteral("-"));
  EXPECT_EQ(errors_.find("refused"), std::string::npos) << errors_;
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "CacheFolder" : "NoCacheFolder");
                         });

}  // namespace
}  // namespace cef_test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
