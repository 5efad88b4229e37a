// Any text is a possible address: the test must never read past it, and must agree with a
// plain search for the two markers in an address that begins with http:// or https://.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "browser/game_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring url;
  for (size_t i = 0; i + 1 < size; i += 2)
    url.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
  std::wstring head = url.substr(0, 8);
  for (wchar_t& c : head) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  const bool web = head.rfind(L"http://", 0) == 0 || head.rfind(L"https://", 0) == 0;
  const bool expected = web && (url.find(L"client=2") != std::wstring::npos ||
                                url.find(L"client=3") != std::wstring::npos);
  if (IsGameAddress(url) != expected) std::abort();
  return 0;
}
