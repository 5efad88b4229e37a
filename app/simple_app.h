// The application object handed to the browser engine: adds the program's Chromium switches to
// every process's command line and offers itself as the browser-process handler.
// Reference counted; the engine may take and drop references on its own threads.
#pragma once

#include <cef_app.h>

class SimpleApp : public CefApp, public CefBrowserProcessHandler {
 public:
  SimpleApp() = default;

  void OnBeforeCommandLineProcessing(const CefString& process_type,
                                     CefRefPtr<CefCommandLine> command_line) override;
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }

  // The switches every process gets, in the order they are appended. The first two are inert in
  // today's Chromium (there are no plug-ins any more); the operator's pages were built to ask for
  // them. Shared workers, WebTransport and WebRTC's connections are off: the engine shows the
  // client none of a shared worker's WebSockets, no WebTransport session and no peer
  // connection's packets, so the request guard could not judge them. WebRTC keeps its API but
  // gathers no address to connect from: without a proxy, no UDP and no TCP leave for a peer or
  // a STUN or TURN server.
  static constexpr const char* kSwitches[] = {"--enable-system-flash", "--enable-npapi",
                                              "--disable-shared-workers"};
  static constexpr const char* kWebRtcPolicySwitch = "force-webrtc-ip-handling-policy";
  static constexpr const char* kWebRtcPolicy = "disable_non_proxied_udp";
  static constexpr const char* kDisabledBlinkFeatures = "WebTransport";
  // Appended after them only in a build with the unsafe setting
  // ORVENHAL_UNSAFE_DISABLE_WEB_SECURITY.
  static constexpr const char* kUnsafeWebSecuritySwitch = "--disable-web-security";

 private:
  IMPLEMENT_REFCOUNTING(SimpleApp);
};
