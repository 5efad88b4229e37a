// What the program does with a page's request to open a new window.
#pragma once

#include <string_view>

// True when a pop-up's target may be handed to the user's web browser: only http and https
// addresses. Anything else (file:, javascript:, data:, a custom protocol handler, no address at
// all) would let a page open local files or start local programs, so it opens nothing.
bool IsOpenablePopupTarget(std::wstring_view url);

// How many pop-ups reach the user's browser: a burst of `burst` at most, after which one more
// is let through every `refillMs` milliseconds. A page that opens hundreds of windows (no click
// is needed for that) then starts a few programs, not hundreds. Times are in milliseconds of
// any steadily rising clock. Not thread-safe; the caller guards it.
class HandOffBudget {
 public:
  HandOffBudget(unsigned burst, unsigned long long refillMs);
  // True when a hand-off at `nowMs` fits the budget (and spends it).
  bool Take(unsigned long long nowMs);

 private:
  const unsigned m_nBurst;
  const unsigned long long m_nRefillMs;
  unsigned m_nLeft;
  unsigned long long m_nLastRefill = 0;
  bool m_bStarted = false;
};

// The program's budget: 5 pop-ups at once, then one every 10 seconds (see the README).
inline constexpr unsigned kPopupBurst = 5;
inline constexpr unsigned long long kPopupRefillMs = 10000;
