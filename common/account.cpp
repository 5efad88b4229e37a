/*
 * Reads the account number from a launch's command line, holds it for the process, and derives
 * from a number the window title, tray tip, switch and subfolder.
 */
#include "common/account.h"

#include <cwctype>

#include "settings.h"

namespace {
int g_account = 1;
constexpr const wchar_t* kAccountSwitch = L"--account=";
}  // namespace

int AccountFromCommandLine(const std::wstring& commandLine) {
  const size_t at = commandLine.find(kAccountSwitch);
  if (at == std::wstring::npos) return 1;
  // The switch counts only at the start of a word or just after a quote; in "x--account=2" it is
  // ignored and the result is 1.
  if (at > 0 && commandLine[at - 1] != L' ' && commandLine[at - 1] != L'"') return 1;
  size_t i = at + std::wstring(kAccountSwitch).size();
  int account = 0;
  bool digits = false;
  for (; i < commandLine.size() && std::iswdigit(commandLine[i]); ++i) {
    account = account * 10 + (commandLine[i] - L'0');
    digits = true;
    // Leaving at the first value above the limit also keeps a long run of digits from overflowing
    // the int.
    if (account > kMaxAccounts) return 0;
  }
  const bool ends = i == commandLine.size() || commandLine[i] == L' ' || commandLine[i] == L'"';
  // "--account=", "--account=0" and "--account=2x" give 0, while "--account=2" gives 2.
  return digits && ends && account >= 1 ? account : 0;
}

void SetCurrentAccount(int account) { g_account = account; }
int CurrentAccount() { return g_account; }

std::wstring AccountWindowTitle(int account) {
  std::wstring title = settings::kGameTitle;
  if (account > 1) title += L" · " + std::to_wstring(account);
  return title;
}

std::wstring AccountTrayTip(int account) {
  std::wstring tip = L"微端";
  if (account > 1) tip += L" · " + std::to_wstring(account);
  return tip;
}

std::wstring AccountArgument(int account) { return kAccountSwitch + std::to_wstring(account); }

std::wstring AccountSubfolder(int account) {
  if (account <= 1) return std::wstring();
  return L"account-" + std::to_wstring(account) + settings::kPathSeparator;
}
