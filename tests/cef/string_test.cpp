// CefString's conversions between UTF-8, UTF-16 and wide (UTF-32) text, including the
// characters outside the BMP and ill-formed input.
#include <cef_string.h>
#include <gtest/gtest.h>

namespace {

// One text in three encodings. The name becomes part of the gtest name, so it must be unique
// within the suite and use letters, digits or underscores alone.
struct TextCase {
  const char* name;
  std::string utf8;
  std::u16string utf16;
  std::wstring wide;
};

class StringTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(StringTest, EveryEncodingGivesTheSameText) {
  const TextCase& c = GetParam();
  // The c_str() constructors find the end by the terminator, so a case with an embedded NUL would
  // fail here for them.
  for (const CefString& s : {CefString(c.utf8), CefString(c.utf16), CefString(c.wide),
                             CefString(c.utf8.c_str()), CefString(c.wide.c_str())}) {
    EXPECT_EQ(s.ToString(), c.utf8);
    EXPECT_EQ(s.ToString16(), c.utf16);
    EXPECT_EQ(s.ToWString(), c.wide);
    // The length counts UTF-16 units, not characters or bytes: "a\U0001F600z" is 6 bytes in UTF-8
    // and 3 characters, but 4 units because of the surrogate pair.
    EXPECT_EQ(s.length(), c.utf16.size());
    EXPECT_EQ(s.empty(), c.utf16.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StringTest,
    ::testing::Values(
        TextCase{"Empty", "", u"", L""},
        TextCase{"Ascii", "http://127.0.0.1/micro?client=2", u"http://127.0.0.1/micro?client=2",
                 L"http://127.0.0.1/micro?client=2"},
        TextCase{"Chinese", "\xE5\xBE\xAE\xE7\xAB\xAF", u"\u5FAE\u7AEF", L"\u5FAE\u7AEF"},
        TextCase{"OutsideTheBmp", "a\xF0\x9F\x98\x80z", u"a\U0001F600z", L"a\U0001F600z"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

struct BrokenCase {
  const char* name;
  std::string utf8;
  std::u16string decoded;
};

class BrokenUtf8Test : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenUtf8Test, IllFormedBytesBecomeReplacementCharacters) {
  EXPECT_EQ(CefString(GetParam().utf8).ToString16(), GetParam().decoded);
}

// One U+FFFD stands for the longest run that could still have begun a valid sequence. E5 BE is
// such a run and gives one. C0 begins nothing, A0 may not follow ED, and 90 may not follow F4, so
// in those cases each byte gives its own.
INSTANTIATE_TEST_SUITE_P(
    Bytes, BrokenUtf8Test,
    ::testing::Values(BrokenCase{"LoneContinuation", "a\x80z", u"a\uFFFDz"},
                      BrokenCase{"TruncatedAtEnd", "a\xE5\xBE", u"a\uFFFD"},
                      BrokenCase{"TruncatedThenAscii", "\xE5\xBEz", u"\uFFFDz"},
                      BrokenCase{"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
                      BrokenCase{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                      BrokenCase{"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST(StringEdges, LoneSurrogatesAndBadWideValuesBecomeReplacementCharacters) {
  EXPECT_EQ(CefString(std::u16string(u"a") + char16_t(0xD800) + u"z").ToString(), "a\xEF\xBF\xBDz");
  // 0x110000 is one past the last code point, 0x10FFFF.
  EXPECT_EQ(CefString(std::wstring(L"a") + wchar_t(0x110000) + L"z").ToString16(), u"a\uFFFDz");
  EXPECT_EQ(CefString(std::wstring(1, wchar_t(0xDC00))).ToString16(), u"\uFFFD");
}

TEST(StringEdges, NullPointersAreEmptyAndEmptyHasNoText) {
  EXPECT_TRUE(CefString(static_cast<const char*>(nullptr)).empty());
  EXPECT_TRUE(CefString(static_cast<const wchar_t*>(nullptr)).empty());
  // An empty string has a null c_str(), so check for it before building a std::u16string from the
  // pointer.
  EXPECT_EQ(CefString().c_str(), nullptr);
  EXPECT_EQ(std::u16string(CefString("ab").c_str()), u"ab");
}

TEST(StringEdges, ComparesAndConvertsLikeItsText) {
  EXPECT_EQ(CefString("abc"), CefString(L"abc"));
  EXPECT_NE(CefString("abc"), CefString("abd"));
  EXPECT_LT(CefString("abc"), CefString("abd"));
  const std::wstring wide = CefString("\xE5\xBE\xAE");
  EXPECT_EQ(wide, L"\u5FAE");
  CefString s;
  s.FromWString(L"x\U0001F600");
  // One unit for x and two for the surrogate pair.
  EXPECT_EQ(s.length(), 3u);
  // FromString replaces the earlier text; nothing of the x or the pair remains.
  s.FromString("y");
  EXPECT_EQ(s.ToWString(), L"y");
}

}  // namespace
