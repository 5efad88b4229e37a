// Reading a skin file into a control tree (CDialogBuilder). The format is described in
// skin/README.md; anything it does not describe is refused with the file, the line and what is
// wrong, because a skin that silently loses an attribute is much harder to fix.
#include "kit/skin_builder.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "kit/containers.h"
#include "kit/label.h"
#include "skin_values.h"

namespace {

// The XML is parsed as UTF-8, while the controls and the manager take wide strings.
std::wstring Wide(const char* utf8) { return QString::fromUtf8(utf8).toStdWString(); }

// The attributes that name image files; they are read (and a missing one reported) at load.
bool IsImageAttribute(const char* name) {
  static const std::set<std::string> names = {"bkimage",     "normalimage",   "hotimage",
                                              "pushedimage", "disabledimage", "icon"};
  return names.count(name) != 0;
}

// The top-level container counts as depth 1, so a chain of 200 elements is accepted and the 201st
// is refused.
constexpr int kMaxDepth = 200;

// SkinParser: one load of one skin file into a new control tree and the window attributes and
// fonts of a paint manager (not owned). Main thread.
class SkinParser {
 public:
  SkinParser(const CDuiString& path, IDialogBuilderCallback* callback, CPaintManagerUI* manager)
      : m_path(path), m_callback(callback), m_manager(manager) {}

  CControlUI* Run();
  const CDuiString& Error() const { return m_error; }

 private:
  // The Fail functions store the message in m_error and return false, so a bool method can return
  // the call itself. Methods that return a pointer call them and then return null.
  bool Fail(const pugi::xml_node& node, const CDuiString& what);
  // As Fail, on the line where the attribute stands (elements may span lines).
  bool FailAttr(const pugi::xml_node& node, const char* attr, const CDuiString& what);
  ptrdiff_t AttributeOffset(const pugi::xml_node& node, const char* attr) const;
  bool FailAt(ptrdiff_t offset, const CDuiString& what);
  int LineOf(ptrdiff_t offset) const;
  CDuiString Describe(const pugi::xml_node& node) const;
  bool ReadWindow(const pugi::xml_node& window);
  bool ReadFont(const pugi::xml_node& font);
  std::unique_ptr<CControlUI> Build(const pugi::xml_node& node, CControlUI* parent, int depth);
  CControlUI* NewControl(const pugi::xml_node& node);
  bool CheckNoText(const pugi::xml_node& node);

  CDuiString m_path;
  // May be null; element names that are not built in are then unknown.
  IDialogBuilderCallback* m_callback;
  CPaintManagerUI* m_manager;
  // The file's bytes, kept unchanged for the whole load, because error offsets are turned into
  // line numbers by counting in them.
  QByteArray m_data;
  CDuiString m_error;
};

int SkinParser::LineOf(ptrdiff_t offset) const {
  if (offset < 0) return 1;
  const qsizetype end = std::min<qsizetype>(offset, m_data.size());
  // The line is one more than the number of newlines before the offset. An offset past the end was
  // cut to the size above.
  return 1 + static_cast<int>(std::count(m_data.constBegin(), m_data.constBegin() + end, '\n'));
}

bool SkinParser::FailAt(ptrdiff_t offset, const CDuiString& what) {
  // Messages read like "path:12: what", with the line counted from 1.
  m_error = m_path + L":" + std::to_wstring(LineOf(offset)) + L": " + what;
  return false;
}

bool SkinParser::Fail(const pugi::xml_node& node, const CDuiString& what) {
  return FailAt(node.offset_debug(), what);
}

ptrdiff_t SkinParser::AttributeOffset(const pugi::xml_node& node, const char* attr) const {
  // pugixml keeps the offset of elements only; the attribute is found in the element's start
  // tag, where it stands as  name = "value".
  const ptrdiff_t start = node.offset_debug();
  if (start < 0) return start;
  const QByteArray name(attr);
  qsizetype at = start;
  // The bytes of a name can also occur inside a longer name or a value. A hit counts only with
  // white space before it and an equals sign after it, so a search for "image" passes over
  // "bkimage".
  while ((at = m_data.indexOf(name, at)) >= 0) {
    const bool before = at > 0 && (m_data[at - 1] == ' ' || m_data[at - 1] == '\t' ||
                                   m_data[at - 1] == '\n' || m_data[at - 1] == '\r');
    qsizetype after = at + name.size();
    while (after < m_data.size() && (m_data[after] == ' ' || m_data[after] == '\t' ||
                                     m_data[after] == '\n' || m_data[after] == '\r'))
      ++after;
    if (before && after < m_data.size() && m_data[after] == '=') return at;
    // Steps past the false hit; otherwise indexOf would find it again and the loop would not end.
    at += name.size();
  }
  // Not found: report the line of the element itself.
  return start;
}

bool SkinParser::FailAttr(const pugi::xml_node& node, const char* attr, const CDuiString& what) {
  return FailAt(AttributeOffset(node, attr), what);
}

// "Button 'closebtn'" or just "Button", for messages.
CDuiString SkinParser::Describe(const pugi::xml_node& node) const {
  CDuiString text(Wide(node.name()));
  // For a missing attribute pugixml returns an empty string, not null, so the test of the first
  // character below holds in both cases.
  const char* name = node.attribute("name").value();
  if (*name) text += CDuiString(L" '") + Wide(name) + L"'";
  return text;
}

bool SkinParser::CheckNoText(const pugi::xml_node& node) {
  // Looks at direct children only. Indentation between elements passes, because parse_default
  // drops text that consists of white space alone.
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      return Fail(child, Describe(node) +
                             L": text inside an element is not shown; use the "
                             L"'text' attribute");
  }
  return true;
}

// Returns a tree the caller owns, or null with m_error set. Window attributes and fonts go
// straight into the manager before any control is built, so those already read stay there when a
// later step fails.
CControlUI* SkinParser::Run() {
  QFile file(QString::fromStdWString(m_path.ToStdWString()));
  if (!file.open(QIODevice::ReadOnly)) {
    m_error = m_path + L": cannot open the skin file: " + file.errorString().toStdWString();
    return nullptr;
  }
  m_data = file.readAll();
  pugi::xml_document doc;
  // load_buffer parses a copy of its own, so m_data keeps the original text and the parser's
  // offsets still fit it.
  const pugi::xml_parse_result result =
      doc.load_buffer(m_data.constData(), static_cast<size_t>(m_data.size()), pugi::parse_default,
                      pugi::encoding_utf8);
  if (!result) {
    // On a parse error there is no node to report; the result carries the offset where the parser
    // stopped.
    FailAt(result.offset, CDuiString(L"malformed XML: ") + Wide(result.description()));
    return nullptr;
  }
  const pugi::xml_node window = doc.document_element();
  if (!window) {
    FailAt(0, L"the file holds no element; a skin is a <Window> element");
    return nullptr;
  }
  if (std::strcmp(window.name(), "Window") != 0) {
    Fail(window, CDuiString(L"the root element is '") + Wide(window.name()) +
                     L"'; a skin's root is 'Window'");
    return nullptr;
  }
  // Set before Build runs, because Build preloads images through the manager.
  m_manager->SetImageFolder(QFileInfo(file).absolutePath().toStdWString() + L"/");
  if (!ReadWindow(window) || !CheckNoText(window)) return nullptr;
  // Fonts are read ahead of the controls, so a Font element may stand after a control that uses it
  // and Build can still check the id.
  for (const pugi::xml_node& font : window.children("Font"))
    if (!ReadFont(font)) return nullptr;

  std::unique_ptr<CControlUI> root;
  for (const pugi::xml_node& child : window.children()) {
    // Fonts were dealt with above, and nodes that are not elements carry no controls.
    if (child.type() != pugi::node_element || std::strcmp(child.name(), "Font") == 0) continue;
    // Checked before building, so a second container is refused without creating its controls.
    if (root) {
      Fail(child, CDuiString(L"a second top-level element '") + Wide(child.name()) +
                      L"'; the Window holds exactly one container");
      return nullptr;
    }
    root = Build(child, nullptr, 1);
    if (!root) return nullptr;
    // Tested by type, not by element name, so a container made by the callback is accepted as
    // well. A refused control is freed by root.
    if (!dynamic_cast<CContainerUI*>(root.get())) {
      Fail(child, CDuiString(L"'") + Wide(child.name()) +
                      L"' cannot be the top-level element; the Window holds one container "
                      L"(VerticalLayout, HorizontalLayout or Container)");
      return nullptr;
    }
  }
  if (!root) {
    Fail(window, L"the Window holds no container");
    return nullptr;
  }
  return root.release();
}

bool SkinParser::ReadWindow(const pugi::xml_node& window) {
  for (const pugi::xml_attribute& attr : window.attributes()) {
    const std::wstring name = Wide(attr.name());
    const std::wstring value = Wide(attr.value());
    // Shared by the attributes below: pairs fill both places, single numbers use v[0] alone.
    int v[2] = {};
    if (name == L"size") {
      // Zero is refused here, while caption and sizebox below accept it.
      if (!kit::ParseIntList(value, 2, v, false) || v[0] <= 0 || v[1] <= 0)
        return FailAttr(
            window, attr.name(),
            L"Window: " + kit::BadValue(name.c_str(), value.c_str(), L"w,h with both above 0"));
      m_manager->SetInitSize(v[0], v[1]);
    } else if (name == L"mininfo") {
      if (!kit::ParseIntList(value, 2, v, false))
        return FailAttr(window, attr.name(),
                        L"Window: " + kit::BadValue(name.c_str(), value.c_str(), L"w,h"));
      m_manager->SetMinInfo(v[0], v[1]);
    } else if (name == L"caption" || name == L"sizebox") {
      if (!kit::ParseInt(value, &v[0]) || v[0] < 0)
        return FailAttr(window, attr.name(),
                        L"Window: " + kit::BadValue(name.c_str(), value.c_str(),
                                                    L"a whole number of pixels, 0 or more"));
      if (name == L"caption")
        m_manager->SetCaptionHeight(v[0]);
      else
        m_manager->SetSizeBox(v[0]);
    } else if (name == L"bkcolor") {
      DWORD color = 0;
      if (!kit::ParseColor(value, &color))
        return FailAttr(
            window, attr.name(),
            L"Window: " + kit::BadValue(name.c_str(), value.c_str(), L"#RRGGBB or #AARRGGBB"));
      m_manager->SetBkColor(color);
    } else if (name == L"exactplacement") {
      if (value != L"true" && value != L"false")
        return FailAttr(window, attr.name(),
                        L"Window: " + kit::BadValue(name.c_str(), value.c_str(), L"true or false"));
      m_manager->SetExactPlacement(value == L"true");
    } else {
      return FailAttr(window, attr.name(), L"Window: " + kit::UnknownAttribute(name.c_str()));
    }
  }
  return true;
}

// Checks that the element is empty, reads its attributes in any order and adds the font last, so a
// faulty one does not reach the manager.
bool SkinParser::ReadFont(const pugi::xml_node& font) {
  if (!CheckNoText(font)) return false;
  for (const pugi::xml_node& child : font.children())
    if (child.type() == pugi::node_element) return Fail(child, L"Font cannot hold other elements");
  // Valid ids start at 0, so -1 still standing after the loop means that the attribute was
  // missing.
  int id = -1;
  // Attributes left out keep the defaults of TFontInfo.
  TFontInfo info;
  for (const pugi::xml_attribute& attr : font.attributes()) {
    const std::wstring name = Wide(attr.name());
    const std::wstring value = Wide(attr.value());
    if (name == L"id") {
      if (!kit::ParseInt(value, &id) || id < 0)
        return FailAttr(
            font, attr.name(),
            L"Font: " + kit::BadValue(name.c_str(), value.c_str(), L"a whole number, 0 or more"));
    } else if (name == L"family") {
      info.sFontName = value;
    } else if (name == L"size") {
      if (!kit::ParseInt(value, &info.iSize) || info.iSize <= 0)
        return FailAttr(
            font, attr.name(),
            L"Font: " + kit::BadValue(name.c_str(), value.c_str(), L"a size in pixels above 0"));
    } else if (name == L"bold") {
      if (!kit::ParseBool(value, &info.bBold))
        return Fail(font, L"Font: " + kit::BadValue(name.c_str(), value.c_str(), L"true or false"));
    } else {
      return FailAttr(font, attr.name(), L"Font: " + kit::UnknownAttribute(name.c_str()));
    }
  }
  if (id < 0) return Fail(font, L"Font: the attribute 'id' is missing");
  // The manager is asked, not this file alone, so fonts it held before the load also count.
  // CPaintManagerUI::Init empties the list.
  if (m_manager->HasFont(id))
    return Fail(font, L"Font: id " + std::to_wstring(id) + L" is defined twice");
  m_manager->AddFont(id, info);
  return true;
}

// The caller owns the result. Built-in names are tried first, so the callback cannot replace them;
// null makes Build report an unknown element.
CControlUI* SkinParser::NewControl(const pugi::xml_node& node) {
  const char* kind = node.name();
  if (std::strcmp(kind, "Control") == 0) return new CControlUI;
  if (std::strcmp(kind, "Label") == 0) return new CLabelUI;
  if (std::strcmp(kind, "Button") == 0) return new CButtonUI;
  if (std::strcmp(kind, "Container") == 0) return new CContainerUI;
  if (std::strcmp(kind, "VerticalLayout") == 0) return new CVerticalLayoutUI;
  if (std::strcmp(kind, "HorizontalLayout") == 0) return new CHorizontalLayoutUI;
  if (m_callback) return m_callback->CreateControl(Wide(kind).c_str());
  return nullptr;
}

std::unique_ptr<CControlUI> SkinParser::Build(const pugi::xml_node& node, CControlUI* parent,
                                              int depth) {
  // The tree is built, laid out and painted recursively; a bound keeps a hostile file from
  // exhausting the stack.
  if (depth > kMaxDepth) {
    Fail(node, L"elements are nested more than " + std::to_wstring(kMaxDepth) + L" deep");
    return nullptr;
  }
  // Owned from here on, so each early return below frees the control along with the children
  // already added to it.
  std::unique_ptr<CControlUI> control(NewControl(node));
  if (!control) {
    Fail(node, CDuiString(L"unknown element '") + Wide(node.name()) + L"'");
    return nullptr;
  }
  // Taken from the XML node, so messages can name the control even before its name attribute has
  // been applied.
  const CDuiString what = Describe(node);
  for (const pugi::xml_attribute& attr : node.attributes()) {
    const std::wstring name = Wide(attr.name());
    const std::wstring value = Wide(attr.value());
    CDuiString error;
    // A class handles the names it knows and passes the rest to its base, so a refusal here comes
    // from the whole chain.
    if (!control->SetAttribute(name.c_str(), value.c_str(), &error)) {
      FailAttr(node, attr.name(), what + L": " + error);
      return nullptr;
    }
    if (name == L"font") {
      // GetInterface returns an untyped pointer; asking for "Label" is what makes the cast to
      // CLabelUI hold. Null means that the control is no label, and the check is skipped.
      auto* label = static_cast<CLabelUI*>(control->GetInterface(L"Label"));
      const int id = label ? label->GetFont() : 0;
      // Id 0 may go undefined, because GetFontInfo falls back to a default font for it.
      if (id != 0 && !m_manager->HasFont(id)) {
        FailAttr(node, attr.name(),
                 what + L": font " + std::to_wstring(id) + L" is not defined by a Font element");
        return nullptr;
      }
    }
    // An image that cannot be loaded is only a warning with its line; the skin still loads. An
    // empty value names no image and is passed over.
    if (IsImageAttribute(attr.name()) && !value.empty()) {
      CDuiString why;
      if (!m_manager->PreloadImage(value, &why))
        m_manager->AddSkinWarning(m_path + L":" +
                                  std::to_wstring(LineOf(AttributeOffset(node, attr.name()))) +
                                  L": " + why);
    }
  }
  // Checked after the loop, because 'pos' may stand anywhere among the attributes.
  if (control->HasFloatPos()) {
    // Both layouts are containers too, so they have to be ruled out by type. A top-level control
    // has no parent and fails the test as well.
    const bool inContainer = parent && !dynamic_cast<CVerticalLayoutUI*>(parent) &&
                             !dynamic_cast<CHorizontalLayoutUI*>(parent);
    if (!inContainer) {
      FailAttr(node, "pos",
               what + L": 'pos' places a control inside a Container; " +
                   (parent ? CDuiString(L"this one is in a ") + Wide(node.parent().name())
                           : CDuiString(L"this one is the top-level container")));
      return nullptr;
    }
  }
  if (!CheckNoText(node)) return nullptr;
  // Null for a control that cannot hold others; its first child element is then refused below.
  auto* container = dynamic_cast<CContainerUI*>(control.get());
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (!container) {
      Fail(child, what + L" cannot hold other elements");
      return nullptr;
    }
    // The child is complete with its own subtree before it is added. If it fails, null travels up
    // through each level, and the partly built tree is freed on the way.
    std::unique_ptr<CControlUI> item = Build(child, container, depth + 1);
    if (!item) return nullptr;
    // Ownership passes to the container.
    container->Add(item.release());
  }
  return control;
}

}  // namespace

// The caller owns the returned tree and can hand it to CPaintManagerUI::AttachDialog. Null means
// failure, with the reason in GetError.
CControlUI* CDialogBuilder::Create(LPCTSTR pstrSkinPath, IDialogBuilderCallback* pCallback,
                                   CPaintManagerUI* pManager) {
  // Stands in when no manager is given: window attributes, fonts and image warnings go into it and
  // are dropped on return. The tree does not depend on it, since it is never attached there.
  CPaintManagerUI scratch;
  SkinParser parser(pstrSkinPath, pCallback, pManager ? pManager : &scratch);
  CControlUI* root = parser.Run();
  m_sError = root ? CDuiString() : parser.Error();
  // Also set after a success, when m_sError is empty, so an earlier failure does not linger in
  // GetLastSkinError.
  CPaintManagerUI::SetLastSkinError(m_sError);
  return root;
}

CDuiString CDialogBuilder::GetError() const { return m_sError; }
