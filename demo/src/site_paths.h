// How a URL path becomes a file of a site, and what type that file is served as. Pure functions
// (no state), safe from any thread; the server's request threads call them concurrently.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace demo {

// The path below the site root that an already percent-decoded URL path names, with "//" and
// "/./" folded away; empty for the root itself. Nothing for a path that could leave the root or
// reach what is not meant to be served: "..", a backslash, a control character (NUL among
// them), a hidden file or folder (a name starting with "."), a path not starting with "/".
std::optional<std::string> SafeRelativePath(std::string_view url_path);

// The regular file under `root` that the URL path names, or nothing. Besides SafeRelativePath,
// the file's real location (symbolic links resolved) must lie inside the real root.
std::optional<std::filesystem::path> ResolveSiteFile(const std::filesystem::path& root,
                                                     std::string_view url_path);

// The Content-Type for a file, by its extension; nothing for a type the sites do not serve.
std::optional<std::string> ContentTypeFor(const std::filesystem::path& file);

}  // namespace demo
