// One client at a time on a browser profile: the engine's profile is not made to be shared by
// two processes, and a second client would damage the first one's cookies and storage.
#pragma once

#include <string>

enum class ProfileClaim {
  kOwn,          // this process holds the data folder until it ends
  kUnusable,     // the folder cannot be used (nor a file made in it): keep nothing on disk
  kOtherClient,  // another client has it; its game or launcher was brought forward
};

// Claims the data folder `dataFolder` (which should exist) by a lock file inside it, so that
// every path to the same folder (a symbolic link, say) meets the same lock; the file goes when
// the process ends. When the folder cannot be used, a lock in the session's private runtime
// folder keyed on the folder's path still keeps a second launch from running beside the first.
ProfileClaim ClaimProfile(const std::wstring& dataFolder);
