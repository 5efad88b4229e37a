// Which of the player's accounts this client serves. One client runs per account, each with a
// browser profile, lock and settings of its own: account 1 in the data folder itself (as a
// client always had it), account N in "account-N" below it. A launch names its account with
// "--account=N"; without one it is account 1, so a second plain launch still hands over to the
// first. Set once on the main thread before the data folder is first asked for; read anywhere.
#pragma once

#include <string>

inline constexpr int kMaxAccounts = 4;

// The account a command line names: 1 without "--account=", 0 when what follows it is not a
// number from 1 to kMaxAccounts.
int AccountFromCommandLine(const std::wstring& commandLine);

void SetCurrentAccount(int account);
int CurrentAccount();

// "Orvenhal" for account 1, "Orvenhal · 2" for account 2: the caption of its windows.
std::wstring AccountWindowTitle(int account);
// "微端" and "微端 · 2": the tip of its tray icon.
std::wstring AccountTrayTip(int account);
// What a launch is given to start the client of `account`.
std::wstring AccountArgument(int account);
// The folder of `account` below the data folder, ending in the path separator; empty for 1.
std::wstring AccountSubfolder(int account);
