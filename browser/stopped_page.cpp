/*
 * Builds the UTF-8 page as one string: a fixed notice, then a reload link only when IsWebAddress
 * accepts the address, then the closing tags.
 */
#include "browser/stopped_page.h"

#include <cef_string.h>

#include "browser/error_page.h"
#include "browser/popup_policy.h"

std::string ComposeStoppedPage(const std::wstring& url) {
  std::string page =
      "<html><head><meta charset=\"utf-8\"><title>游戏已停止 · The game stopped</title></head>"
      "<body style=\"margin:0;height:100%;background:#0b1020;color:#e8d9a8;"
      "font-family:'WenQuanYi Micro Hei',sans-serif;display:flex;align-items:center;"
      "justify-content:center;text-align:center\"><div>"
      "<h2>游戏已停止运行<br><small>The game stopped</small></h2>"
      "<p>页面所在的进程意外结束。按 F5 或点击下方按钮重新载入。<br>"
      "The page's process ended unexpectedly. Press F5 or the button below to load it again.</p>";
  // Only a web address of the page's own is offered as a link back.
  if (IsWebAddress(url)) {
    // The address lands inside a double-quoted attribute, so it is turned into UTF-8 and passed
    // through EscapeHtml before it joins the markup; a raw quote would end the href early.
    page += "<p><a id=\"reload\" href=\"" + EscapeHtml(CefString(url).ToString()) +
            "\" style=\"display:inline-block;padding:10px 28px;border:1px solid #c9a44c;"
            "color:#f3dc8f;text-decoration:none;border-radius:4px\">重新载入 · Reload</a></p>";
  }
  page += "</div></body></html>";
  return page;
}
