// The two settings structures of the browser interface: CefSettings for the whole process
// (given to CefInitialize) and CefBrowserSettings for one browser (given to CreateBrowser).
// Both start zeroed and empty, their `size` filled in; plain values for any thread.
//
// What this layer makes of each field over Qt WebEngine is said beside it; a field marked
// "ignored" has no Qt WebEngine counterpart and is read by nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cef_string.h"
#include "cef_types.h"

struct CefSettings {
  size_t size = 0;
  int single_process = 0;             // "--single-process"
  int no_sandbox = 0;                 // "--no-sandbox" (as root the sandbox is always off)
  CefString browser_subprocess_path;  // ignored: Qt WebEngine runs its own QtWebEngineProcess
  // 0: the framework's single-threaded loop, CefRunMessageLoop / CefQuitMessageLoop. 1: the
  // program runs its own loop and those two are refused. Either way the callbacks arrive on
  // the main thread here (the framework's own UI thread is a thread apart with 1).
  int multi_threaded_message_loop = 0;
  int windowless_rendering_enabled = 0;  // ignored, with a message: no off-screen rendering
  int command_line_args_disabled = 0;    // 1: the process's own argv switches are not used
  CefString cache_path;                  // the profile's folder; empty: nothing is kept on disk
  CefString user_data_path;              // ignored: everything is kept below cache_path
  int persist_session_cookies = 0;   // 1: a disk profile keeps session cookies, 0: they end at exit
  int persist_user_preferences = 0;  // ignored
  CefString user_agent;              // replaces the User-Agent header and navigator.userAgent
  CefString product_version;         // ignored
  CefString locale;                  // "--lang" and the default Accept-Language
  CefString log_file;                // ignored
  int log_severity = 0;              // ignored
  CefString javascript_flags;        // "--js-flags"
  CefString resources_dir_path;      // ignored
  CefString locales_dir_path;        // ignored
  int pack_loading_disabled = 0;     // ignored
  int remote_debugging_port = 0;     // "--remote-debugging-port" (1024 to 65535)
  int uncaught_exception_stack_size = 0;  // ignored
  int context_safety_implementation = 0;  // ignored
  int ignore_certificate_errors = 0;      // "--ignore-certificate-errors"
  uint32_t background_color = 0;          // ARGB; 0 keeps the engine's white
  CefString accept_language_list;         // replaces the Accept-Language that the locale gives

  CefSettings();
};

struct CefBrowserSettings {
  size_t size = 0;
  CefString standard_font_family;
  CefString fixed_font_family;
  CefString serif_font_family;
  CefString sans_serif_font_family;
  CefString cursive_font_family;
  CefString fantasy_font_family;
  int default_font_size = 0;
  int default_fixed_font_size = 0;
  int minimum_font_size = 0;
  int minimum_logical_font_size = 0;
  CefString default_encoding;
  cef_state_t remote_fonts = STATE_DEFAULT;  // ignored
  cef_state_t javascript = STATE_DEFAULT;
  cef_state_t javascript_open_windows = STATE_DEFAULT;
  cef_state_t javascript_close_windows = STATE_DEFAULT;  // ignored
  cef_state_t javascript_access_clipboard = STATE_DEFAULT;
  cef_state_t javascript_dom_paste = STATE_DEFAULT;
  cef_state_t caret_browsing = STATE_DEFAULT;  // ignored
  cef_state_t java = STATE_DEFAULT;            // ignored
  cef_state_t plugins = STATE_DEFAULT;
  cef_state_t universal_access_from_file_urls = STATE_DEFAULT;  // file pages may read remote URLs
  cef_state_t file_access_from_file_urls = STATE_DEFAULT;  // file pages may read other file URLs
  cef_state_t web_security = STATE_DEFAULT;  // ignored: only the process switch exists
  cef_state_t image_loading = STATE_DEFAULT;
  cef_state_t image_shrink_standalone_to_fit = STATE_DEFAULT;  // ignored
  cef_state_t text_area_resize = STATE_DEFAULT;                // ignored
  cef_state_t tab_to_links = STATE_DEFAULT;
  cef_state_t local_storage = STATE_DEFAULT;
  cef_state_t databases = STATE_DEFAULT;          // ignored
  cef_state_t application_cache = STATE_DEFAULT;  // ignored
  cef_state_t webgl = STATE_DEFAULT;
  uint32_t background_color = 0;   // ARGB; 0 keeps the process's colour
  CefString accept_language_list;  // ignored: one list per process

  CefBrowserSettings();
};
