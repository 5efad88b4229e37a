// Notification maps: tables that route a window's notifications to its member functions.
//
//   class CMyWnd : public WindowImplBase { ... DUI_DECLARE_MESSAGE_MAP() ... };
//   DUI_BEGIN_MESSAGE_MAP(CMyWnd, CNotifyPump)
//     DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
//   DUI_END_MESSAGE_MAP()
//
// An entry keeps a pointer to a member of the class that declares the map and calls it on the
// object the notification is for, so a virtual member runs its most-derived override. The
// object is reached with dynamic_cast, never with a blind cast.
#pragma once

#include <functional>
#include <type_traits>

#include "kit/notify.h"

class CNotifyPump;

// The kind of handler an entry holds: 0 ends a table, 2 takes the notification and returns
// nothing.
enum DuiSig : UINT { DuiSig_end = 0, DuiSig_vn = 2 };

// DUI_MSGMAP_ENTRY: one row of a notification map, built by the DUI_ON_* macros. Static data of
// the class that declares the map.
struct DUI_MSGMAP_ENTRY {
  CDuiString sMsgType;   // notification type, e.g. "click"
  CDuiString sCtrlName;  // control name; empty matches every control
  UINT nSig = DuiSig_end;
  std::function<void(CNotifyPump&, TNotifyUI&)> pfn;
};

// DUI_MSGMAP: a class's table and the way to its base class's table.
struct DUI_MSGMAP {
  const DUI_MSGMAP* (*pfnGetBaseMap)();  // null for the root of the chain
  const DUI_MSGMAP_ENTRY* lpEntries;     // ends with an entry whose nSig is DuiSig_end
};

// CNotifyPump: dispatches a notification to the first matching entry of the most-derived map,
// then of its base maps. Main thread only.
class CNotifyPump {
 public:
  virtual ~CNotifyPump() = default;
  void NotifyPump(TNotifyUI& msg);

  static const DUI_MSGMAP* GetThisMessageMap();
  virtual const DUI_MSGMAP* GetMessageMap() const;

 protected:
  // True when an entry took the notification.
  bool DispatchThroughMap(TNotifyUI& msg);
};

template <class T>
DUI_MSGMAP_ENTRY DuiMakeMapEntry(LPCTSTR type, LPCTSTR control, void (T::*member)(TNotifyUI&)) {
  static_assert(std::is_base_of_v<CNotifyPump, T>, "a message map belongs to a CNotifyPump");
  DUI_MSGMAP_ENTRY entry;
  entry.sMsgType = type;
  entry.sCtrlName = control;
  entry.nSig = DuiSig_vn;
  entry.pfn = [member](CNotifyPump& pump, TNotifyUI& msg) {
    if (T* self = dynamic_cast<T*>(&pump)) (self->*member)(msg);
  };
  return entry;
}

#define DUI_DECLARE_MESSAGE_MAP()               \
 public:                                        \
  static const DUI_MSGMAP* GetThisMessageMap(); \
  const DUI_MSGMAP* GetMessageMap() const override;

#define DUI_BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
  const DUI_MSGMAP* theClass::GetMessageMap() const { return theClass::GetThisMessageMap(); } \
  const DUI_MSGMAP* theClass::GetThisMessageMap() {                                           \
    using DuiMapClass [[maybe_unused]] = theClass;                                            \
    using DuiMapBase = baseClass;                                                             \
    static const DUI_MSGMAP_ENTRY entries[] = {
#define DUI_ON_MSGTYPE(msgtype, memberFxn) \
  DuiMakeMapEntry<DuiMapClass>(msgtype, L"", &DuiMapClass::memberFxn),

#define DUI_ON_MSGTYPE_CTRNAME(msgtype, ctrname, memberFxn) \
  DuiMakeMapEntry<DuiMapClass>(msgtype, ctrname, &DuiMapClass::memberFxn),

#define DUI_ON_CLICK_CTRNAME(ctrname, memberFxn) \
  DUI_ON_MSGTYPE_CTRNAME(DUI_MSGTYPE_CLICK, ctrname, memberFxn)

#define DUI_END_MESSAGE_MAP()                                              \
  DUI_MSGMAP_ENTRY {}                                                      \
  }                                                                        \
  ;                                                                        \
  static const DUI_MSGMAP map = {&DuiMapBase::GetThisMessageMap, entries}; \
  return &map;                                                             \
  }
