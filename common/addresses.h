// The addresses built from the compiled-in settings.
#pragma once

#include <string>

#include "settings.h"

// The operator's login page.
inline std::wstring LoginPageUrl() {
  return std::wstring(settings::kOperatorUrl) + settings::kLoginPagePath;
}
// The publisher's site root and its recharge page.
inline std::wstring PublisherSiteUrl() { return settings::kPublisherSiteUrl; }
inline std::wstring RechargePageUrl() {
  return std::wstring(settings::kPublisherSiteUrl) + settings::kRechargePagePath;
}
