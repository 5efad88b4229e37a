#include "browser/popup_policy.h"

#include "browser/url_text.h"

#include <algorithm>
#include <cwctype>
#include <string>

bool IsWebAddress(std::wstring_view url) {
  // The engine hands us a parsed, canonical URL, but a page controls its text: accept only a
  // scheme that is exactly http or https followed by "://" and a host, with no control
  // characters anywhere that a receiving program might split on.
  std::wstring_view rest;
  if (StartsWithNoCase(url, L"https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, L"http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == L'/') return false;
  for (wchar_t c : url) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

HandOffBudget::HandOffBudget(unsigned burst, unsigned long long refillMs)
    : m_nBurst(burst), m_nRefillMs(refillMs), m_nLeft(burst) {}

bool HandOffBudget::Take(unsigned long long nowMs) {
  if (!m_bStarted) {
    m_bStarted = true;
    m_nLastRefill = nowMs;
  }
  if (nowMs > m_nLastRefill && m_nRefillMs > 0) {
    const unsigned long long earned = (nowMs - m_nLastRefill) / m_nRefillMs;
    if (earned > 0) {
      m_nLeft = static_cast<unsigned>(std::min<unsigned long long>(m_nBurst, m_nLeft + earned));
      m_nLastRefill += earned * m_nRefillMs;
    }
  }
  if (m_nLeft == 0) return false;
  if (m_nLeft == m_nBurst) m_nLastRefill = nowMs;  // a full budget starts its refill afresh
  --m_nLeft;
  return true;
}

PopupStorm::PopupStorm(unsigned stormCount, unsigned long long windowMs, unsigned long long calmMs)
    : m_nStormCount(stormCount), m_nWindowMs(windowMs), m_nCalmMs(calmMs) {}

bool PopupStorm::Refuse(unsigned long long nowMs) {
  if (nowMs < m_nCalmUntil) return true;
  if (!m_bCounting || nowMs - m_nWindowStart > m_nWindowMs) {
    m_bCounting = true;
    m_nWindowStart = nowMs;
    m_nInWindow = 0;
  }
  if (++m_nInWindow < m_nStormCount) return false;
  m_nCalmUntil = nowMs + m_nCalmMs;
  m_bCounting = false;
  return true;
}
