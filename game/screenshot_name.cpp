/*
 * Builds a screenshot's file name from a broken-down time and an attempt number. tm_year counts
 * from 1900 and tm_mon from 0, so 126 and 11 give 2026-12.
 */
#include "game/screenshot_name.h"

#include <cwchar>

#include "settings.h"

std::wstring ScreenshotFileName(const std::tm& when, int attempt) {
  wchar_t stamp[64] = {};
  std::swprintf(stamp, std::size(stamp), L"%04d-%02d-%02d %02d-%02d-%02d", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  std::wstring name = std::wstring(settings::kGameTitle) + L" " + stamp;
  if (attempt > 1) name += L" (" + std::to_wstring(attempt) + L")";
  return name + L".png";
}
