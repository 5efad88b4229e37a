// What the program does with a page's request to open a new window.
#pragma once

#include <string_view>

// True for an http or https address with a host and no control characters: what may be handed to
// the user's web browser as a pop-up, loaded again with F5 or offered as the stopped page's link.
// Anything else (file:, javascript:, data:, a custom protocol handler, no address at all) would
// let a page open local files or start local programs, so it opens nothing.
bool IsWebAddress(std::wstring_view url);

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

// Pop-ups that no click asked for, counted per page: more than `stormCount` within `windowMs`
// is a storm, after which none is taken for `calmMs` (a page asking hundreds of times a second
// would otherwise keep the client busy making and dropping them). A click's pop-up always
// counts as asked. Not thread-safe; one per browser, on the thread of its callbacks.
class PopupStorm {
 public:
  PopupStorm(unsigned stormCount, unsigned long long windowMs, unsigned long long calmMs);
  // True when a script pop-up at `nowMs` is to be refused.
  bool Refuse(unsigned long long nowMs);

 private:
  const unsigned m_nStormCount;
  const unsigned long long m_nWindowMs;
  const unsigned long long m_nCalmMs;
  unsigned long long m_nWindowStart = 0;
  unsigned m_nInWindow = 0;
  bool m_bCounting = false;
  unsigned long long m_nCalmUntil = 0;
};

// 20 script pop-ups within a second, then none for 10 seconds (see the README).
inline constexpr unsigned kPopupStormCount = 20;
inline constexpr unsigned long long kPopupStormWindowMs = 1000;
inline constexpr unsigned long long kPopupCalmMs = 10000;

// The program's budget: 5 pop-ups at once, then one every 10 seconds (see the README).
inline constexpr unsigned kPopupBurst = 5;
inline constexpr unsigned long long kPopupRefillMs = 10000;
