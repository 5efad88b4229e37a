// The page shown in place of a page that failed to load.
#pragma once

#include <string>

// The error page for a failed load, as UTF-8 HTML: the failed address, the engine's error text
// and its code, with the two texts escaped so that they always show as plain text. For a
// certificate the engine refused, the page says so and what is wrong with it, and its title
// names the address.
std::string ComposeErrorPage(const std::wstring& failedUrl, const std::wstring& errorText,
                             int errorCode);

// `text` as UTF-8 with &, <, > and " replaced by their character references.
std::string EscapeHtml(const std::string& utf8);
