#include "browser/game_address.h"

#include <gtest/gtest.h>

TEST(GameAddress, Cases) {
  struct Case {
    const wchar_t* url;
    bool game;
  } cases[] = {
      {L"http://op.example/game?server=1&client=3&account=ann", true},
      {L"http://op.example/game?client=2", true},
      {L"http://op.example/game?client=2&client=3", true},
      {L"http://op.example/game#client=3", true},
      {L"http://op.example/client=2/start", true},
      {L"http://op.example/game?xclient=3", true},  // a longer name counts
      {L"http://op.example/game?client=25", true},  // a longer value counts
      {L"http://op.example/game?Client=2", false},  // letter case matters
      {L"http://op.example/game?client=1", false},
      {L"http://op.example/micro", false},
      {L"", false},
      // Only web addresses: the marker in a local file, another scheme or a relative text
      // opens nothing.
      {L"https://op.example/game?client=2", true},
      {L"HTTP://op.example/game?client=2", true},
      {L"file:///etc/passwd?client=2", false},
      {L"file:///etc/passwd#client=2", false},
      {L"data:text/html,client=2", false},
      {L"javascript:'client=2'", false},
      {L"ftp://op.example/client=2", false},
      {L"view-source:http://op.example/game?client=2", false},
      {L" http://op.example/game?client=2", false},
      {L"httpx://op.example/game?client=2", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsGameAddress(c.url), c.game) << c.url;
}
