#include "browser/popup_policy.h"

#include <gtest/gtest.h>

TEST(PopupPolicy, OnlyWebAddressesAreHandedOn) {
  struct Case {
    const wchar_t* url;
    bool open;
  } cases[] = {
      {L"http://pub.example/", true},
      {L"https://pub.example/media.php?s=/Pay/index.html", true},
      {L"HTTPS://pub.example/", true},
      {L"http://pub.example/a b\"c'd", true},  // one argument, whatever it holds
      {L"http://例え.jp/", true},
      {L"file:///etc/passwd", false},
      {L"javascript:alert(1)", false},
      {L"data:text/html,<b>x</b>", false},
      {L"steam://run/1", false},
      {L"ms-settings:", false},
      {L"httpx://pub.example/", false},
      {L"http:/pub.example", false},
      {L"http:///etc/passwd", false},
      {L"http://", false},
      {L"http://pub.example/\nsecond", false},
      {L" http://pub.example/", false},
      {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.open) << c.url;
}

TEST(HandOffBudget, ABurstThenOneAPeriod) {
  HandOffBudget budget(3, 10000);
  // Five hundred pop-ups in one second: the first three go through.
  int handed = 0;
  for (int i = 0; i < 500; ++i) handed += budget.Take(1000 + i * 2) ? 1 : 0;
  EXPECT_EQ(handed, 3);
  EXPECT_FALSE(budget.Take(10999));  // a period after the burst began, less a little
  EXPECT_TRUE(budget.Take(11000));   // one period on: one more
  EXPECT_FALSE(budget.Take(11001));
  // Idle for a long while: the budget is full again, but never more than full.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(budget.Take(500000 + i)) << i;
  EXPECT_FALSE(budget.Take(500010));
}

TEST(HandOffBudget, ASteadyTrickleWithinTheRatePasses) {
  HandOffBudget budget(3, 10000);
  for (unsigned long long t = 0; t < 200000; t += 10000) EXPECT_TRUE(budget.Take(t)) << t;
}
