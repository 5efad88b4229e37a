// Whatever a page puts in its address or the engine in its error text, the error page shows it
// as text: no markup character of theirs survives unescaped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "browser/error_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int code =
      static_cast<int>(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24);
  std::wstring url, text;
  bool second = false;
  for (size_t i = 4; i + 2 < size; i += 3) {
    const wchar_t c =
        static_cast<wchar_t>((data[i] | data[i + 1] << 8 | data[i + 2] << 16) % 0x110000);
    if (c == 0) {
      second = true;
      continue;
    }
    (second ? text : url).push_back(c);
  }
  // The page's own markup is the same whatever the address and the text: escaped, they add no
  // markup character of their own, on the plain error page and on the certificate page alike.
  const std::string page = ComposeErrorPage(url, text, code);
  const std::string bare = ComposeErrorPage(L"", L"", code);
  const auto markup = [](const std::string& html) {
    size_t count = 0;
    for (const char c : html) count += (c == '<' || c == '>' || c == '"') ? 1 : 0;
    return count;
  };
  if (page.rfind("<html>", 0) != 0) std::abort();
  if (page.size() < 7 || page.compare(page.size() - 7, 7, "</html>") != 0) std::abort();
  if (markup(page) != markup(bare)) std::abort();
  return 0;
}
