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
  for (const auto& c : cases) EXPECT_EQ(IsOpenablePopupTarget(c.url), c.open) << c.url;
}
