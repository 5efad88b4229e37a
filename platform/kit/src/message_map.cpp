/*
 * Hands a notification to the first handler whose message type and control name match, starting at
 * the map GetMessageMap returns and going on through its chain of base maps.
 */
#include "kit/message_map.h"

#include "kit/control.h"

const DUI_MSGMAP* CNotifyPump::GetThisMessageMap() {
  static const DUI_MSGMAP_ENTRY entries[] = {DUI_MSGMAP_ENTRY{}};
  static const DUI_MSGMAP map = {nullptr, entries};
  return &map;
}

const DUI_MSGMAP* CNotifyPump::GetMessageMap() const { return GetThisMessageMap(); }

void CNotifyPump::NotifyPump(TNotifyUI& msg) { DispatchThroughMap(msg); }

bool CNotifyPump::DispatchThroughMap(TNotifyUI& msg) {
  const CDuiString sender = msg.pSender ? msg.pSender->GetName() : CDuiString();
  for (const DUI_MSGMAP* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const DUI_MSGMAP_ENTRY* entry = map->lpEntries; entry && entry->nSig != DuiSig_end;
         ++entry) {
      if (entry->sMsgType != msg.sType) continue;
      // An entry without a control name matches any sender, so entries for particular controls
      // must stand before it.
      if (!entry->sCtrlName.IsEmpty() && entry->sCtrlName != sender) continue;
      entry->pfn(*this, msg);
      return true;
    }
  }
  return false;
}
