/*
 * Refuse measures each gap from the time Closed noted; once it refuses, only PageLeft resets it.
 */
#include "browser/dialog_policy.h"

DialogsInARow::DialogsInARow(unsigned inARow, unsigned long long gapMs)
    : m_nInARow(inARow), m_nGapMs(gapMs) {}

bool DialogsInARow::Refuse(unsigned long long nowMs) {
  if (m_bRefusing) return true;
  const bool inARow = m_bClosedOnce && nowMs - m_nLastClosed < m_nGapMs;
  m_nCount = inARow ? m_nCount + 1 : 1;
  // With a limit of 3, the fourth dialog in a row makes the count 4 and is refused.
  if (m_nCount > m_nInARow) m_bRefusing = true;
  return m_bRefusing;
}

void DialogsInARow::Closed(unsigned long long nowMs) {
  m_bClosedOnce = true;
  m_nLastClosed = nowMs;
}

void DialogsInARow::PageLeft() {
  m_nCount = 0;
  m_bClosedOnce = false;
  m_bRefusing = false;
}
