// A skinned window on the skin named on the command line, for the kit's end-to-end test:
//   kit_demo_window SKIN.xml [TITLE]
// Prints "click NAME" for every click. Exits 0 once the window is destroyed, 3 when the skin
// does not load (the kit has printed why), 2 on a bad command line.
#include <UIlib.h>

#include <QFileInfo>
#include <QString>

#include <win32_qt.h>

#include <cstdio>

namespace {

class DemoWindow : public WindowImplBase {
 public:
  explicit DemoWindow(const CDuiString& skin) : m_skin(skin) {}
  DUI_DECLARE_MESSAGE_MAP()

  LPCTSTR GetWindowClassName() const override { return L"KitDemoWindow"; }
  CDuiString GetSkinFolder() override { return L""; }
  CDuiString GetSkinFile() override { return m_skin; }

  void OnClick(TNotifyUI& msg) override {
    std::printf(
        "click %s\n",
        QString::fromStdWString(msg.pSender->GetName().ToStdWString()).toUtf8().constData());
    std::fflush(stdout);
    WindowImplBase::OnClick(msg);
  }

 private:
  CDuiString m_skin;
};

DUI_BEGIN_MESSAGE_MAP(DemoWindow, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  CPaintManagerUI::SetInstance(instance);
  const int argc = win32::ArgumentCount(instance);
  const char* const* argv = win32::Arguments(instance);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: kit_demo_window SKIN.xml [TITLE]\n");
    return 2;
  }
  const QFileInfo skin(QString::fromLocal8Bit(argv[1]));
  const std::wstring title =
      argc == 3 ? QString::fromLocal8Bit(argv[2]).toStdWString() : std::wstring(L"Kit demo");
  CPaintManagerUI::SetResourcePath(skin.absolutePath().toStdWString().c_str());
  DemoWindow window(skin.fileName().toStdWString());
  const HWND hwnd =
      window.Create(nullptr, title.c_str(), WS_VISIBLE | WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW);
  if (!hwnd) return 3;
  window.CenterWindow();
  window.ShowModal();
  return IsWindow(hwnd) ? 1 : 0;
}
