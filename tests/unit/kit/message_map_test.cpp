// Notification maps route notifications to members; a virtual member runs its most-derived
// override. These tests deliver notifications straight to Notify, with no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit_test_support.h"

namespace {

// Log shared by all the handlers below, one "Class::Method sender" string per call in call order.
// Send delivers synchronously, so a test can compare the log as soon as Send returns, but it must
// clear it before each delivery.
std::vector<std::string> g_calls;

// Shaped like the program's CXMLWnd: the skin file is the only thing it keeps.
class XmlLikeWnd : public WindowImplBase {
 public:
  explicit XmlLikeWnd(LPCTSTR pszXMLName) : m_strXMLName(pszXMLName) {}
  LPCTSTR GetWindowClassName() const override { return L"XMLWnd"; }
  CDuiString GetSkinFile() override { return m_strXMLName; }
  CDuiString GetSkinFolder() override { return L""; }

 protected:
  CDuiString m_strXMLName;
};

class FormWithMap : public XmlLikeWnd {
 public:
  FormWithMap() : XmlLikeWnd(L"FormGame.xml") {}
  DUI_DECLARE_MESSAGE_MAP()
  void OnClick(TNotifyUI& msg) override {
    // Logged before the call to the base class, so an override's entry precedes that of the method
    // it overrides. A click on DerivedForm therefore gives the DerivedForm line first and the
    // FormWithMap line second.
    g_calls.push_back("FormWithMap::OnClick " + Name(msg));
    WindowImplBase::OnClick(msg);
  }
  static std::string Name(const TNotifyUI& msg) { return kit_test::Narrow(msg.pSender->GetName()); }
};

// The second argument names the next map in the chain, not the C++ base class: XmlLikeWnd declares
// no map, so the chain goes straight to CNotifyPump.
DUI_BEGIN_MESSAGE_MAP(FormWithMap, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

// Overrides OnClick without a map of its own: the base's map entry must reach this override.
class DerivedForm : public FormWithMap {
 public:
  void OnClick(TNotifyUI& msg) override {
    g_calls.push_back("DerivedForm::OnClick " + Name(msg));
    FormWithMap::OnClick(msg);
  }
};

// A map of its own with a control-specific entry before the catch-all, chained to the base map.
class NamedEntryForm : public FormWithMap {
 public:
  DUI_DECLARE_MESSAGE_MAP()
  void OnOk(TNotifyUI& msg) { g_calls.push_back("NamedEntryForm::OnOk " + Name(msg)); }
  void OnCustom(TNotifyUI& msg) { g_calls.push_back("NamedEntryForm::OnCustom " + Name(msg)); }
};

// Lookup starts here and falls back to FormWithMap's map. A click from "okbtn" matches the named
// entry and stops at OnOk, while a click from "otherbtn" matches nothing here and reaches
// FormWithMap's entry, which accepts any sender.
DUI_BEGIN_MESSAGE_MAP(NamedEntryForm, FormWithMap)
DUI_ON_CLICK_CTRNAME(L"okbtn", OnOk)
DUI_ON_MSGTYPE(L"custom", OnCustom)
DUI_END_MESSAGE_MAP()

// No map at all: a click goes straight to OnClick.
class FormWithoutMap : public XmlLikeWnd {
 public:
  FormWithoutMap() : XmlLikeWnd(L"x.xml") {}
  void OnClick(TNotifyUI& msg) override {
    g_calls.push_back("FormWithoutMap::OnClick " + FormWithMap::Name(msg));
  }
};

// Delivers one notification as if a button named sender had raised it. The button lives on this
// stack frame and the message holds only its address, so a handler must not keep pSender; the
// handlers here copy the name into a string.
void Send(INotifyUI& target, LPCTSTR type, LPCTSTR sender) {
  CButtonUI button;
  button.SetName(sender);
  TNotifyUI msg;
  msg.sType = type;
  msg.pSender = &button;
  target.Notify(msg);
}

TEST(MessageMap, RoutesEachNotificationToTheRightMember) {
  FormWithMap withMap;
  DerivedForm derived;
  NamedEntryForm named;
  FormWithoutMap withoutMap;
  struct Case {
    INotifyUI* target;
    LPCTSTR type;
    LPCTSTR sender;
    std::vector<std::string> calls;
  } cases[] = {
      {&withMap, DUI_MSGTYPE_CLICK, L"officialbtn", {"FormWithMap::OnClick officialbtn"}},
      {&withMap, DUI_MSGTYPE_CLICK, L"", {"FormWithMap::OnClick "}},
      {&withMap, L"custom", L"officialbtn", {}},
      {&derived,
       DUI_MSGTYPE_CLICK,
       L"officialbtn",
       {"DerivedForm::OnClick officialbtn", "FormWithMap::OnClick officialbtn"}},
      {&named, DUI_MSGTYPE_CLICK, L"okbtn", {"NamedEntryForm::OnOk okbtn"}},
      {&named, DUI_MSGTYPE_CLICK, L"otherbtn", {"FormWithMap::OnClick otherbtn"}},
      {&named, L"custom", L"okbtn", {"NamedEntryForm::OnCustom okbtn"}},
      {&withoutMap, DUI_MSGTYPE_CLICK, L"okbtn", {"FormWithoutMap::OnClick okbtn"}},
      {&withoutMap, L"custom", L"okbtn", {}},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    Send(*c.target, c.type, c.sender);
    EXPECT_EQ(g_calls, c.calls);
  }
}

TEST(MessageMap, MapsChainFromTheMostDerivedToCNotifyPump) {
  // The temporary form is gone after this statement. The pointer stays usable because the map
  // belongs to the class, as the comparison with the static GetThisMessageMap confirms.
  const DUI_MSGMAP* map = NamedEntryForm().GetMessageMap();
  ASSERT_EQ(map, NamedEntryForm::GetThisMessageMap());
  ASSERT_NE(map->pfnGetBaseMap, nullptr);
  const DUI_MSGMAP* base = map->pfnGetBaseMap();
  EXPECT_EQ(base, FormWithMap::GetThisMessageMap());
  // Entry 0 is the click entry, whose empty control name means any sender; entry 1 is the
  // DuiSig_end terminator that stops a walk through the table.
  EXPECT_EQ(base->lpEntries[0].nSig, static_cast<UINT>(DuiSig_vn));
  EXPECT_EQ(base->lpEntries[0].sMsgType, DUI_MSGTYPE_CLICK);
  EXPECT_TRUE(base->lpEntries[0].sCtrlName.IsEmpty());
  EXPECT_EQ(base->lpEntries[1].nSig, static_cast<UINT>(DuiSig_end));
  ASSERT_NE(base->pfnGetBaseMap, nullptr);
  EXPECT_EQ(base->pfnGetBaseMap(), CNotifyPump::GetThisMessageMap());
  EXPECT_EQ(CNotifyPump::GetThisMessageMap()->pfnGetBaseMap, nullptr);
  // DerivedForm inherits GetMessageMap and so reports its base's map. Its override is reached only
  // because the mapped OnClick is virtual.
  EXPECT_EQ(DerivedForm().GetMessageMap(), FormWithMap::GetThisMessageMap());
}

TEST(MessageMap, XmlLikeWindowAnswersTheKitsQuestions) {
  FormWithMap form;
  for (int i = 0; i < 2; ++i) {
    EXPECT_STREQ(form.GetSkinFile().GetData(), L"FormGame.xml");
    EXPECT_TRUE(form.GetSkinFolder().IsEmpty());
  }
  EXPECT_STREQ(form.GetWindowClassName(), L"XMLWnd");
}

}  // namespace
