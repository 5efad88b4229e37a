/*
 * Checks how CDuiString is built, compared, joined and emptied. A null pointer counts as empty
 * text throughout, both when constructing and when comparing. The tests share no state, so each
 * can run alone.
 */
#include <UIlib.h>

#include <gtest/gtest.h>

namespace {

TEST(DuiString, ConstructionAndAccess) {
  const std::wstring wide = L"微端 name";
  struct Case {
    CDuiString value;
    const wchar_t* text;
  } cases[] = {
      {CDuiString(), L""},
      {CDuiString(static_cast<LPCTSTR>(nullptr)), L""},
      {CDuiString(L"closebtn"), L"closebtn"},
      {CDuiString(wide), L"微端 name"},
      {CDuiString(CDuiString(L"copy")), L"copy"},
  };
  for (const Case& c : cases) {
    // EXPECT_STREQ tells null from "", so an empty string must still return a pointer to a
    // terminator.
    EXPECT_STREQ(c.value.GetData(), c.text);
    EXPECT_STREQ(static_cast<LPCTSTR>(c.value), c.text);
    // The length is in wchar_t units: 7 for the mixed Chinese and ASCII text, not its byte count.
    EXPECT_EQ(c.value.GetLength(), static_cast<int>(std::wcslen(c.text)));
    EXPECT_EQ(c.value.IsEmpty(), *c.text == L'\0');
  }
}

TEST(DuiString, ComparisonWithTextAndStrings) {
  const CDuiString name(L"closebtn");
  EXPECT_TRUE(name == L"closebtn");
  EXPECT_FALSE(name != L"closebtn");
  EXPECT_TRUE(name != L"closebtn2");
  EXPECT_TRUE(name == CDuiString(L"closebtn"));
  EXPECT_FALSE(name == CDuiString(L"minbtn"));
  EXPECT_TRUE(CDuiString() == static_cast<LPCTSTR>(nullptr));
  EXPECT_EQ(name.Compare(L"closebtn"), 0);
  // The first differing character decides, not the length: c sorts before d.
  EXPECT_LT(name.Compare(L"d"), 0);
  EXPECT_GT(name.Compare(L"a"), 0);
  EXPECT_EQ(CDuiString(L"CloseBtn").CompareNoCase(L"closebtn"), 0);
}

TEST(DuiString, ConcatenationAssignmentAndEmpty) {
  CDuiString path(L"/opt/orvenhal/");
  const CDuiString joined = path + L"skin" + CDuiString(L"/");
  EXPECT_STREQ(joined.GetData(), L"/opt/orvenhal/skin/");
  EXPECT_STREQ(path.GetData(), L"/opt/orvenhal/");  // + leaves its operands alone
  path += L"skin";
  EXPECT_STREQ(path.GetData(), L"/opt/orvenhal/skin");
  // With a plain pointer on the left, a member operator+ could not be chosen.
  EXPECT_STREQ((L"a" + CDuiString(L"b")).GetData(), L"ab");
  path = L"other";
  EXPECT_STREQ(path.GetData(), L"other");
  path.Empty();
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_STREQ(path.GetData(), L"");
}

}  // namespace
