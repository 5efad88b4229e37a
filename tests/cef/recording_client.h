// A browser client for the engine tests: records every callback it gets, in order, and lets a
// test decide what the decisions return (cancel a navigation or a pop-up, take over closing,
// answer a load error with LoadString). Main thread only, like the callbacks.
#pragma once

#include <cef_client.h>

#include <functional>
#include <string>
#include <vector>

namespace cef_test {

struct Navigation {
  int browser_id;
  bool main_frame;
  std::string url;        // CefRequest::GetURL
  std::string frame_url;  // CefFrame::GetURL at that moment
  bool redirect;
  CefRefPtr<CefFrame> frame;
};

struct Popup {
  std::string target_url;
  WindowOpenDisposition disposition;
  bool user_gesture;
};

struct LoadError {
  int code;
  std::string text;
  std::string failed_url;
  bool main_frame;
};

struct LoadEnd {
  int status;
  std::string url;  // the main frame's address then
};

class RecordingClient : public CefClient,
                        public CefDisplayHandler,
                        public CefLifeSpanHandler,
                        public CefLoadHandler,
                        public CefRequestHandler {
 public:
  // Decisions; the defaults let everything go ahead.
  std::function<bool(const Navigation&)> cancel_navigation;
  std::function<bool(const Popup&)> cancel_popup;
  bool take_over_closing = false;  // what DoClose returns
  std::function<void(CefRefPtr<CefFrame>, const LoadError&)> on_load_error;
  // Set by a test right after CreateBrowser returned, read in OnAfterCreated.
  bool create_browser_returned = false;

  // What happened.
  std::vector<CefRefPtr<CefBrowser>> created;  // in OnAfterCreated order
  std::vector<bool> created_after_return;      // create_browser_returned at each OnAfterCreated
  std::vector<size_t> navigations_before_created;
  std::vector<int> closed_ids;  // OnBeforeClose, browser ids in order
  int do_close_calls = 0;
  std::vector<Navigation> navigations;
  std::vector<Popup> popups;
  std::vector<LoadError> load_errors;
  std::vector<LoadEnd> load_ends;
  std::vector<std::string> titles;
  std::vector<std::string> addresses;
  int load_starts = 0;

  size_t LoadEndsFor(const std::string& url) const;

  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     const CefString& target_url, const CefString& target_frame_name,
                     WindowOpenDisposition target_disposition, bool user_gesture,
                     const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request, bool is_redirect) override;

  void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override;
  void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                 int httpStatusCode) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;

  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;
  void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                       const CefString& url) override;

 private:
  IMPLEMENT_REFCOUNTING(RecordingClient);
};

}  // namespace cef_test
