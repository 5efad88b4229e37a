#include "app/simple_app.h"

#include "settings.h"

void SimpleApp::OnBeforeCommandLineProcessing(const CefString& /*process_type*/,
                                              CefRefPtr<CefCommandLine> command_line) {
  // Every process gets the same switches, whatever its type. The names keep their "--": the
  // engine recognises a switch given with its prefix.
  for (const char* name : kSwitches) command_line->AppendSwitch(CefString(name));
  command_line->AppendSwitchWithValue(CefString(kWebRtcPolicySwitch), CefString(kWebRtcPolicy));
  command_line->AppendSwitchWithValue(CefString("disable-blink-features"),
                                      CefString(kDisabledBlinkFeatures));
  if (settings::kUnsafeDisableWebSecurity) {
    command_line->AppendSwitch(CefString(kUnsafeWebSecuritySwitch));
  }
}
