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
  const std::string page = ComposeErrorPage(url, text, code);
  const std::string head = "<html><body bgcolor=\"white\"><h2>Failed to load URL ";
  const std::string tail = ").</h2></body></html>";
  if (page.compare(0, head.size(), head) != 0) std::abort();
  if (page.size() < head.size() + tail.size() ||
      page.compare(page.size() - tail.size(), tail.size(), tail) != 0)
    std::abort();
  const std::string middle = page.substr(head.size(), page.size() - head.size() - tail.size());
  if (middle.find_first_of("<>\"") != std::string::npos) std::abort();
  return 0;
}
