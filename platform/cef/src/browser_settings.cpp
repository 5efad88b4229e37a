#include "browser_settings.h"

#include <QString>
#include <QWebEngineSettings>

namespace cefqt {

namespace {

void ApplyState(cef_state_t state, QWebEngineSettings::WebAttribute attribute,
                QWebEngineSettings& target) {
  if (state == STATE_ENABLED) target.setAttribute(attribute, true);
  if (state == STATE_DISABLED) target.setAttribute(attribute, false);
}

void ApplyFont(const CefString& family, QWebEngineSettings::FontFamily which,
               QWebEngineSettings& target) {
  if (!family.empty()) target.setFontFamily(which, QString::fromStdU16String(family.ToString16()));
}

void ApplySize(int size, QWebEngineSettings::FontSize which, QWebEngineSettings& target) {
  if (size > 0) target.setFontSize(which, size);
}

}  // namespace

void ApplyBrowserSettings(const CefBrowserSettings& settings, QWebEngineSettings& target) {
  target.setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  // The framework lets pages use the full-screen API; the client decides about the window.
  target.setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  // The framework's engine lets a page start its sound (media and Web Audio) without a click
  // first; Qt WebEngine, like a web browser, makes it wait for one by default. A desktop
  // program's own pages are not web pages that have to ask.
  target.setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  // The framework only names a page's icons to the client (OnFaviconURLChange) and fetches none;
  // Qt WebEngine fetches them itself, "/favicon.ico" at a page's address by default, also at the
  // address of a page the client shows with LoadString (an error page at an address that failed).
  target.setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);

  ApplyFont(settings.standard_font_family, QWebEngineSettings::StandardFont, target);
  ApplyFont(settings.fixed_font_family, QWebEngineSettings::FixedFont, target);
  ApplyFont(settings.serif_font_family, QWebEngineSettings::SerifFont, target);
  ApplyFont(settings.sans_serif_font_family, QWebEngineSettings::SansSerifFont, target);
  ApplyFont(settings.cursive_font_family, QWebEngineSettings::CursiveFont, target);
  ApplyFont(settings.fantasy_font_family, QWebEngineSettings::FantasyFont, target);
  ApplySize(settings.default_font_size, QWebEngineSettings::DefaultFontSize, target);
  ApplySize(settings.default_fixed_font_size, QWebEngineSettings::DefaultFixedFontSize, target);
  ApplySize(settings.minimum_font_size, QWebEngineSettings::MinimumFontSize, target);
  ApplySize(settings.minimum_logical_font_size, QWebEngineSettings::MinimumLogicalFontSize, target);
  if (!settings.default_encoding.empty()) {
    target.setDefaultTextEncoding(
        QString::fromStdU16String(settings.default_encoding.ToString16()));
  }

  ApplyState(settings.javascript, QWebEngineSettings::JavascriptEnabled, target);
  ApplyState(settings.javascript_open_windows, QWebEngineSettings::JavascriptCanOpenWindows,
             target);
  ApplyState(settings.javascript_access_clipboard, QWebEngineSettings::JavascriptCanAccessClipboard,
             target);
  ApplyState(settings.javascript_dom_paste, QWebEngineSettings::JavascriptCanPaste, target);
  ApplyState(settings.plugins, QWebEngineSettings::PluginsEnabled, target);
  ApplyState(settings.file_access_from_file_urls, QWebEngineSettings::LocalContentCanAccessFileUrls,
             target);
  // Universal access is the wider grant: remote URLs, and file URLs with them.
  ApplyState(settings.universal_access_from_file_urls,
             QWebEngineSettings::LocalContentCanAccessRemoteUrls, target);
  if (settings.universal_access_from_file_urls == STATE_ENABLED) {
    target.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  }
  ApplyState(settings.image_loading, QWebEngineSettings::AutoLoadImages, target);
  ApplyState(settings.tab_to_links, QWebEngineSettings::LinksIncludedInFocusChain, target);
  ApplyState(settings.local_storage, QWebEngineSettings::LocalStorageEnabled, target);
  ApplyState(settings.webgl, QWebEngineSettings::WebGLEnabled, target);
}

}  // namespace cefqt
