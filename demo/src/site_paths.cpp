/*
 * Maps a URL path to a file in two stages: the text is checked and folded first, then the result
 * is looked up on disk with links resolved and compared with the real root. The type lookup is
 * separate and works from the extension alone. Every refusal is an empty optional, without a
 * reason.
 */
#include "site_paths.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

namespace demo {

namespace {

constexpr size_t kMaxPathLength = 1024;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return text;
}

// Compares whole path components, not characters, so "/srv/site2" is not inside "/srv/site". The
// root itself does not count as inside.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& root) {
  auto [root_end, file_it] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return root_end == root.end() && file_it != file.end();
}

}  // namespace

std::optional<std::string> SafeRelativePath(std::string_view url_path) {
  if (url_path.empty() || url_path.front() != '/' || url_path.size() > kMaxPathLength)
    return std::nullopt;
  for (unsigned char c : url_path)
    if (c < 0x20 || c == 0x7f || c == '\\') return std::nullopt;
  std::string relative;
  size_t start = 1;
  // A start equal to the size gives one last empty segment, which is skipped: "/a//b/" yields "a",
  // "", "b", "" and so "a/b".
  while (start <= url_path.size()) {
    size_t end = url_path.find('/', start);
    if (end == std::string_view::npos) end = url_path.size();
    std::string_view segment = url_path.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment.front() == '.') return std::nullopt;  // "..", and hidden names like ".git"
    if (!relative.empty()) relative += '/';
    relative += segment;
  }
  return relative;
}

std::optional<std::filesystem::path> ResolveSiteFile(const std::filesystem::path& root,
                                                     std::string_view url_path) {
  std::optional<std::string> relative = SafeRelativePath(url_path);
  if (!relative || relative->empty()) return std::nullopt;
  std::error_code ec;
  // The root is resolved too; otherwise a root reached through a link would never match its own
  // files.
  const std::filesystem::path real_root = std::filesystem::canonical(root, ec);
  if (ec) return std::nullopt;
  // canonical fails for a path that does not exist, so a missing file ends here.
  const std::filesystem::path real_file = std::filesystem::canonical(real_root / *relative, ec);
  if (ec || !IsInside(real_file, real_root)) return std::nullopt;
  if (!std::filesystem::is_regular_file(real_file, ec) || ec) return std::nullopt;
  return real_file;
}

std::optional<std::string> ContentTypeFor(const std::filesystem::path& file) {
  static const std::array<std::pair<const char*, const char*>, 9> kTypes = {{
      {".html", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".wav", "audio/wav"},
  }};
  // Lower case lets "PAGE.HTML" match ".html".
  const std::string extension = Lower(file.extension().string());
  for (const auto& [ext, type] : kTypes)
    if (extension == ext) return std::string(type);
  return std::nullopt;
}

}  // namespace demo
