/*
 * Turns browser callbacks into plain data that a test can inspect after the event. Callbacks
 * append to vectors or raise counters, and the ones that need an answer take it from a function or
 * flag the test has set beforehand. Strings are copied out at the moment of the call, so later
 * navigation does not alter what was recorded. There is no locking, so tests must read the records
 * on the thread that delivers the callbacks.
 */
#include "recording_client.h"

namespace cef_test {

// Compares whole strings, so an address differing only in its fragment is not counted.
size_t RecordingClient::LoadEndsFor(const std::string& url) const {
  size_t count = 0;
  for (const LoadEnd& end : load_ends) count += end.url == url ? 1 : 0;
  return count;
}

bool RecordingClient::OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                    const CefString& target_url, const CefString&,
                                    WindowOpenDisposition target_disposition, bool user_gesture,
                                    const CefPopupFeatures&, CefWindowInfo&, CefRefPtr<CefClient>&,
                                    CefBrowserSettings&, bool*) {
  const Popup popup{target_url.ToString(), target_disposition, user_gesture};
  popups.push_back(popup);
  // Calling an empty std::function throws, hence the check first; unset means false, which allows
  // the pop-up. The entry is already stored, so cancelled pop-ups are listed too.
  return cancel_popup && cancel_popup(popup);
}

void RecordingClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  // These three vectors grow together, but OnBeforeClose shrinks only created. Once the first of
  // two browsers has closed, created[0] is the second browser while created_after_return[0] still
  // describes the first.
  created.push_back(browser);
  created_after_return.push_back(create_browser_returned);
  navigations_before_created.push_back(navigations.size());
}

bool RecordingClient::DoClose(CefRefPtr<CefBrowser>) {
  ++do_close_calls;
  return take_over_closing;
}

void RecordingClient::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  closed_ids.push_back(browser->GetIdentifier());
  // Like the program's own client: forget the browser, so nothing keeps it alive.
  for (auto it = created.begin(); it != created.end(); ++it) {
    if ((*it)->IsSame(browser)) {
      // Erasing invalidates the iterator, so the loop must stop here.
      created.erase(it);
      break;
    }
  }
}

bool RecordingClient::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                     CefRefPtr<CefRequest> request, bool is_redirect) {
  Navigation navigation{browser->GetIdentifier(),   frame->IsMain(), request->GetURL().ToString(),
                        frame->GetURL().ToString(), is_redirect,     frame};
  navigations.push_back(navigation);
  return cancel_navigation && cancel_navigation(navigation);
}

void RecordingClient::OnLoadStart(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>) { ++load_starts; }

void RecordingClient::OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                int httpStatusCode) {
  load_ends.push_back(LoadEnd{httpStatusCode, frame->GetURL().ToString()});
}

void RecordingClient::OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                  ErrorCode errorCode, const CefString& errorText,
                                  const CefString& failedUrl) {
  const LoadError error{errorCode, errorText.ToString(), failedUrl.ToString(), frame->IsMain()};
  load_errors.push_back(error);
  // Runs last and gets the local copy: if the handler starts a load that fails at once,
  // load_errors may reallocate without leaving this reference dangling.
  if (on_load_error) on_load_error(frame, error);
}

void RecordingClient::OnTitleChange(CefRefPtr<CefBrowser>, const CefString& title) {
  titles.push_back(title.ToString());
}

void RecordingClient::OnAddressChange(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                      const CefString& url) {
  addresses.push_back(url.ToString());
}

}  // namespace cef_test
