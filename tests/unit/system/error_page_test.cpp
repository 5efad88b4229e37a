/*
 * Checks the HTML that ComposeErrorPage and ComposeStoppedPage build as narrow strings from wide
 * input. The error code selects between a plain failure page, compared here in full, and a
 * certificate page, searched for key phrases. Both functions put the address into markup, so
 * characters special to HTML must come out as entities.
 */
#include "browser/error_page.h"
#include "browser/stopped_page.h"

#include <gtest/gtest.h>

// The address and the error text are both escaped: "<b>" becomes "&lt;b&gt;", and quotes and
// ampersands are replaced too. Empty input still yields a whole page, with two spaces where each
// text would stand. The last two cases are the largest and smallest int, so formatting the code
// must not negate it.
TEST(ErrorPage, Cases) {
  struct Case {
    const wchar_t* url;
    const wchar_t* text;
    int code;
    const char* expected;
  } cases[] = {
      {L"http://nowhere.invalid/", L"ERR_NAME_NOT_RESOLVED", -105,
       "<html><body bgcolor=\"white\"><h2>Failed to load URL http://nowhere.invalid/ with error "
       "ERR_NAME_NOT_RESOLVED (-105).</h2></body></html>"},
      {L"http://a.example/?q=<b>&x=\"1\"", L"bad <i>&</i>", -2,
       "<html><body bgcolor=\"white\"><h2>Failed to load URL "
       "http://a.example/?q=&lt;b&gt;&amp;x=&quot;1&quot; with error bad &lt;i&gt;&amp;&lt;/i&gt; "
       "(-2).</h2></body></html>"},
      {L"http://例え.jp/页面", L"无法访问", -102,
       "<html><body bgcolor=\"white\"><h2>Failed to load URL http://例え.jp/页面 with error "
       "无法访问 (-102).</h2></body></html>"},
      {L"", L"", 0,
       "<html><body bgcolor=\"white\"><h2>Failed to load URL  with error  (0).</h2>"
       "</body></html>"},
      {L"x", L"y", 2147483647,
       "<html><body bgcolor=\"white\"><h2>Failed to load URL x with error y (2147483647).</h2>"
       "</body></html>"},
      {L"x", L"y", -2147483647 - 1,
       "<html><body bgcolor=\"white\"><h2>Failed to load URL x with error y (-2147483648).</h2>"
       "</body></html>"},
  };
  for (const auto& c : cases) EXPECT_EQ(ComposeErrorPage(c.url, c.text, c.code), c.expected);
}

TEST(ErrorPage, ACertificateErrorNamesTheAddressAndTheFault) {
  const std::string page = ComposeErrorPage(L"https://op.example/game?client=2&a=<x>",
                                            L"ERR_CERT_AUTHORITY_INVALID", -202);
  EXPECT_NE(page.find("<title>证书错误 Certificate error · "
                      "https://op.example/game?client=2&amp;a=&lt;x&gt;</title>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("no authority this computer trusts vouches for it"), std::string::npos);
  EXPECT_NE(page.find("ERR_CERT_AUTHORITY_INVALID (-202)"), std::string::npos);
  // Every certificate error gets the page; the errors beside them keep the plain one.
  EXPECT_NE(ComposeErrorPage(L"x", L"y", -200).find("another site"), std::string::npos);
  EXPECT_NE(ComposeErrorPage(L"x", L"y", -299).find("failed the browser's checks"),
            std::string::npos);
  // The certificate range is -200 to -299 inclusive, and these two codes lie one step outside
  // either end. The search is case-sensitive and relies on the capitalised word in the certificate
  // page's title.
  EXPECT_EQ(ComposeErrorPage(L"x", L"y", -300).find("Certificate"), std::string::npos);
  EXPECT_EQ(ComposeErrorPage(L"x", L"y", -199).find("Certificate"), std::string::npos);
}

// The address lands inside a quoted href attribute, so an unescaped quote would end the attribute
// early. For a script, file or empty address the page must have no href at all, since escaping
// alone would leave such a link clickable.
TEST(StoppedPage, OffersTheWayBackOnlyToAWebAddressAndEscapesIt) {
  const std::string page = ComposeStoppedPage(L"http://op.example/game?client=2&a=\"<x>\"");
  EXPECT_NE(page.find("The game stopped"), std::string::npos);
  EXPECT_NE(page.find("href=\"http://op.example/game?client=2&amp;a=&quot;&lt;x&gt;&quot;\""),
            std::string::npos);
  for (const wchar_t* url : {L"javascript:alert(1)", L"file:///etc/passwd", L""}) {
    EXPECT_EQ(ComposeStoppedPage(url).find("href="), std::string::npos);
  }
}
