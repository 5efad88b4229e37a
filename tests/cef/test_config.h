// Where the engine tests find their fixture pages and helper programs; the build fills these in.
#pragma once

namespace cef_test {

inline constexpr const char* kPagesDir = CEF_TEST_PAGES_DIR;
inline constexpr const char* kProbePath = CEF_TEST_PROBE_PATH;

}  // namespace cef_test
