// How controls look: every DoPaint and the drawing helpers they share. All drawing goes through
// the QPainter of the window's WM_PAINT, in logical pixels, so Qt scales it for the screen.
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include "kit/containers.h"
#include "kit/label.h"
#include "kit/paint_manager.h"

namespace {

QRectF ToRectF(const RECT& rc) {
  // The right and bottom edges are exclusive, so left 10 and right 30 make a width of 20.
  return QRectF(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

QColor ToColor(DWORD argb) { return QColor::fromRgba(argb); }

bool Intersects(const RECT& a, const RECT& b) {
  // Strict comparisons: rectangles that merely touch, such as 0 to 10 and 10 to 20, share no pixel
  // and do not intersect.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The top byte is the alpha. 0x00FF0000 has a red part but is fully transparent, so nothing need
// be drawn.
bool IsVisibleColor(DWORD argb) { return (argb >> 24) != 0; }

// Only 0 counts as "not set". A colour such as 0x00FFFFFF is set but transparent, so a button
// state can use it to show no background instead of falling back.
DWORD FirstColor(std::initializer_list<DWORD> colors) {
  for (DWORD c : colors)
    if (c != 0) return c;
  return 0;
}

const CDuiString& FirstImage(std::initializer_list<const CDuiString*> images) {
  for (const CDuiString* s : images)
    if (!s->IsEmpty()) return *s;
  // With no image set the first, empty one is returned, and PaintImage then draws nothing. The
  // list must not be empty, and the result refers to the caller's own string.
  return **images.begin();
}

QFont FontFor(const TFontInfo& info) {
  QFont font = QGuiApplication::font();
  if (!info.sFontName.IsEmpty())
    font.setFamily(QString::fromStdWString(info.sFontName.ToStdWString()));
  // Sized in pixels, not points, to match the units of the layout; a font without a size gets 12.
  font.setPixelSize(info.iSize > 0 ? info.iSize : 12);
  font.setBold(info.bBold);
  return font;
}

}  // namespace

// ---- shared helpers ----------------------------------------------------------------------------

void CControlUI::PaintBackground(QPainter& painter, DWORD dwBkColor) const {
  if (IsVisibleColor(dwBkColor)) {
    if (m_nBorderRound > 0) {
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(ToColor(dwBkColor));
      painter.drawRoundedRect(ToRectF(m_rcItem), m_nBorderRound, m_nBorderRound);
      painter.restore();
    } else {
      painter.fillRect(ToRectF(m_rcItem), ToColor(dwBkColor));
    }
  }
  // Drawn after the colour, so the colour shows through the transparent parts of the image.
  PaintImage(painter, m_sBkImage, m_rcItem);
}

void CControlUI::PaintImage(QPainter& painter, const CDuiString& image, const RECT& rc) const {
  if (image.IsEmpty() || !m_pManager) return;
  if (m_nBorderRound > 0) {
    // A rounded control shows its images rounded too.
    painter.save();
    QPainterPath clip;
    // The clip follows the whole control, not rc, so a small icon in the middle keeps its own
    // corners. Intersecting keeps the clip a parent container has set.
    clip.addRoundedRect(ToRectF(m_rcItem), m_nBorderRound, m_nBorderRound);
    painter.setClipPath(clip, Qt::IntersectClip);
    m_pManager->DrawImage(painter, image, rc);
    painter.restore();
  } else {
    m_pManager->DrawImage(painter, image, rc);
  }
}

void CControlUI::PaintBorder(QPainter& painter) const {
  if (m_nBorderSize <= 0 || !IsVisibleColor(m_dwBorderColor)) return;
  painter.save();
  QPen pen(ToColor(m_dwBorderColor));
  pen.setWidth(m_nBorderSize);
  // Without a miter join Qt would bevel the corners of a thick rectangular border.
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The pen is centred on its path; inset by half its width so the border lies inside.
  const qreal half = m_nBorderSize / 2.0;
  // A border of 2 on a control from 0 to 100 is drawn along 1 to 99, and the pen covers 0 to 2 and
  // 98 to 100.
  const QRectF rc = ToRectF(m_rcItem).adjusted(half, half, -half, -half);
  if (m_nBorderRound > 0) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(rc, m_nBorderRound, m_nBorderRound);
  } else {
    painter.drawRect(rc);
  }
  painter.restore();
}

void CLabelUI::PaintText(QPainter& painter, DWORD dwColor) const {
  if (m_sText.IsEmpty() || !IsVisibleColor(dwColor)) return;
  RECT rc = m_rcItem;
  rc.left += m_rcTextPadding.left;
  rc.top += m_rcTextPadding.top;
  rc.right -= m_rcTextPadding.right;
  rc.bottom -= m_rcTextPadding.bottom;
  // One horizontal and one vertical flag are combined. No word wrap flag is added, so a long line
  // is not broken to fit the width.
  int flags = 0;
  switch (m_align) {
    case TextAlign::kLeft:
      flags |= Qt::AlignLeft;
      break;
    case TextAlign::kCenter:
      flags |= Qt::AlignHCenter;
      break;
    case TextAlign::kRight:
      flags |= Qt::AlignRight;
      break;
  }
  switch (m_valign) {
    case TextVAlign::kTop:
      flags |= Qt::AlignTop;
      break;
    case TextVAlign::kCenter:
      flags |= Qt::AlignVCenter;
      break;
    case TextVAlign::kBottom:
      flags |= Qt::AlignBottom;
      break;
  }
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(FontFor(m_pManager ? m_pManager->GetFontInfo(m_iFont) : TFontInfo{}));
  painter.setPen(ToColor(dwColor));
  painter.drawText(ToRectF(rc), flags, QString::fromStdWString(m_sText.ToStdWString()));
  painter.restore();
}

// ---- DoPaint of each kind ----------------------------------------------------------------------

void CControlUI::DoPaint(QPainter& painter, const RECT& rcPaint) {
  if (!Intersects(rcPaint, m_rcItem)) return;
  PaintBackground(painter, m_dwBkColor);
  PaintBorder(painter);
}

void CContainerUI::DoPaint(QPainter& painter, const RECT& rcPaint) {
  // Skipping the container skips its children as well; nothing is lost, since they are clipped to
  // its rectangle.
  if (!Intersects(rcPaint, m_rcItem)) return;
  PaintBackground(painter, m_dwBkColor);
  painter.save();
  // Children never draw outside their container.
  painter.setClipRect(ToRectF(m_rcItem), Qt::IntersectClip);
  // Painted in list order, so later children cover earlier ones. FindAt asks them in the reverse
  // order, and the two must agree for a click to reach the control that is seen.
  for (CControlUI* c : m_items)
    if (c->IsVisible()) c->DoPaint(painter, rcPaint);
  painter.restore();
  // Painted after the children, so they cannot cover the border.
  PaintBorder(painter);
}

void CLabelUI::DoPaint(QPainter& painter, const RECT& rcPaint) {
  if (!Intersects(rcPaint, m_rcItem)) return;
  PaintBackground(painter, m_dwBkColor);
  PaintText(painter, m_dwTextColor);
  PaintBorder(painter);
}

void CButtonUI::DoPaint(QPainter& painter, const RECT& rcPaint) {
  if (!Intersects(rcPaint, m_rcItem)) return;
  // Each state falls back to the milder one: pushed to hot to normal; disabled to normal.
  DWORD bk = m_dwBkColor;
  DWORD text = m_dwTextColor;
  // A pointer, so the state branches can select another image without copying a string.
  const CDuiString* image = &m_sNormalImage;
  // Tested first, so a disabled button does not show its hot or pushed look. The pushed look needs
  // m_bHot too: a button that is pushed but not hot is drawn as normal.
  if (!m_bEnabled) {
    bk = FirstColor({m_dwDisabledBkColor, m_dwBkColor});
    text = FirstColor({m_dwDisabledTextColor, m_dwTextColor});
    image = &FirstImage({&m_sDisabledImage, &m_sNormalImage});
  } else if (m_bPushed && m_bHot) {
    bk = FirstColor({m_dwPushedBkColor, m_dwHotBkColor, m_dwBkColor});
    text = FirstColor({m_dwPushedTextColor, m_dwHotTextColor, m_dwTextColor});
    image = &FirstImage({&m_sPushedImage, &m_sHotImage, &m_sNormalImage});
  } else if (m_bHot) {
    bk = FirstColor({m_dwHotBkColor, m_dwBkColor});
    text = FirstColor({m_dwHotTextColor, m_dwTextColor});
    image = &FirstImage({&m_sHotImage, &m_sNormalImage});
  }
  PaintBackground(painter, bk);
  PaintImage(painter, *image, m_rcItem);
  if (!m_sIcon.IsEmpty() && m_pManager) {
    SIZE size = m_szIcon;
    // Both icon dimensions must be positive to count; otherwise the image's own size is used.
    if (size.cx <= 0 || size.cy <= 0) size = m_pManager->GetImageSize(m_sIcon);
    // Centred: a 16 pixel icon in a 30 pixel button starts 7 pixels in. A larger icon gets a
    // negative offset and overhangs on both sides.
    const LONG x = m_rcItem.left + (GetWidth() - size.cx) / 2;
    const LONG y = m_rcItem.top + (GetHeight() - size.cy) / 2;
    PaintImage(painter, m_sIcon, RECT{x, y, x + size.cx, y + size.cy});
  }
  // Text goes over the background, state image and icon; the border comes last, over all of them.
  PaintText(painter, text);
  PaintBorder(painter);
}
