// How many JavaScript dialogs a page may show: one opened less than `gapMs` after the last one
// closed counts as in a row, and after `inARow` of them the page gets no more (each answers at
// once as cancelled) until it is left, as browsers offer to stop a page's dialogs. So a page
// that opens dialog after dialog cannot hold the player. Not thread-safe; one per browser.
#pragma once

class DialogsInARow {
 public:
  DialogsInARow(unsigned inARow, unsigned long long gapMs);
  // True when a dialog asked for at `nowMs` is to be refused.
  bool Refuse(unsigned long long nowMs);
  void Closed(unsigned long long nowMs);
  // The page was left: its successor starts afresh.
  void PageLeft();

 private:
  const unsigned m_nInARow;
  const unsigned long long m_nGapMs;
  unsigned m_nCount = 0;
  bool m_bClosedOnce = false;
  unsigned long long m_nLastClosed = 0;
  bool m_bRefusing = false;
};

// Three dialogs within a second of each other, then none (see the README).
inline constexpr unsigned kDialogsInARow = 3;
inline constexpr unsigned long long kDialogGapMs = 1000;
