// What the paint manager's files share: hit tests over the control tree and text conversion.
#pragma once

#include <QString>

#include "kit/containers.h"
#include "kit/control.h"
#include "kit/dui_string.h"
#include "kit/label.h"

namespace kit::detail {

inline bool PtIn(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// The topmost visible control at `pt` for which `pred` holds.
template <class Pred>
CControlUI* FindAt(CControlUI* control, POINT pt, const Pred& pred) {
  if (!control || !control->IsVisible() || !PtIn(control->GetPos(), pt)) return nullptr;
  if (auto* container = dynamic_cast<CContainerUI*>(control)) {
    // Later children lie on top, so they are asked first.
    for (int i = container->GetCount() - 1; i >= 0; --i)
      if (CControlUI* hit = FindAt(container->GetItemAt(i), pt, pred)) return hit;
  }
  return pred(control) ? control : nullptr;
}

inline CButtonUI* AsButton(CControlUI* control) { return dynamic_cast<CButtonUI*>(control); }

inline QString ToQString(const CDuiString& s) { return QString::fromStdWString(s.ToStdWString()); }

}  // namespace kit::detail
