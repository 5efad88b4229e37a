// A paint manager's images: found beside the skin, kept in the process-wide cache, drawn, and
// reported once when missing.
#include "kit/paint_manager.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>

#include "image_cache.h"
#include "paint_manager_internal.h"

using namespace kit::detail;

void CPaintManagerUI::SetImageFolder(const CDuiString& folder) { m_sImageFolder = folder; }
CDuiString CPaintManagerUI::GetImageFolder() const { return m_sImageFolder; }

// The folder and the name are joined as they stand, with no separator added, so the folder must
// end in a slash: "skin/" and "a.png" give "skin/a.png". A name that starts with a slash skips the
// folder.
CDuiString CPaintManagerUI::ImagePath(const CDuiString& name) const {
  if (name.GetAt(0) == L'/') return name;
  return m_sImageFolder + name;
}

bool CPaintManagerUI::PreloadImage(const CDuiString& name, CDuiString* pError) {
  QString why;
  if (kit::CachedSkinImage(ToQString(ImagePath(name)), &why)) return true;
  // The loader reports it with the skin's line; drawing must not report it again.
  m_reportedImages.push_back(name);
  if (pError) *pError = CDuiString(L"image '") + name + L"' " + why.toStdWString();
  return false;
}

void CPaintManagerUI::DrawImage(QPainter& painter, const CDuiString& name, const RECT& rc) {
  QString why;
  const kit::SkinImage* image = kit::CachedSkinImage(ToQString(ImagePath(name)), &why);
  if (image) {
    image->Draw(painter, QRectF(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
    return;
  }
  // The lookup above runs on each draw; this check only silences the repeated warning. It compares
  // the name as passed in, not the resolved path, so a name stays reported even after
  // SetImageFolder changes the folder.
  if (std::find(m_reportedImages.begin(), m_reportedImages.end(), name) != m_reportedImages.end())
    return;
  m_reportedImages.push_back(name);
  AddSkinWarning(CDuiString(L"image '") + name + L"' " + why.toStdWString());
}

// Gives 0 by 0 for an image that cannot be loaded, without recording the failure, so a later
// DrawImage can still report it.
SIZE CPaintManagerUI::GetImageSize(const CDuiString& name) {
  const kit::SkinImage* image = kit::CachedSkinImage(ToQString(ImagePath(name)), nullptr);
  if (!image) return SIZE{0, 0};
  const QSize size = image->Size();
  return SIZE{size.width(), size.height()};
}

const std::vector<CDuiString>& CPaintManagerUI::GetSkinWarnings() const { return m_warnings; }

void CPaintManagerUI::AddSkinWarning(const CDuiString& warning) {
  m_warnings.push_back(warning);
  std::fprintf(stderr, "%s\n", ToQString(warning).toLocal8Bit().constData());
}
