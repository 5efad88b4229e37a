#include "browser/game_address.h"

bool IsGameAddress(std::wstring_view url) {
  return url.find(L"client=2") != std::wstring_view::npos ||
         url.find(L"client=3") != std::wstring_view::npos;
}
