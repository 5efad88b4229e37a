#include "browser/navigation_guard.h"

#include "browser/popup_policy.h"

namespace {

AddressSpace LessPrivate(AddressSpace a, AddressSpace b) {
  return static_cast<int>(a) < static_cast<int>(b) ? a : b;
}

}  // namespace

bool NavigationGuard::Allow(const Navigation& n) {
  const std::wstring scheme = SchemeOf(n.target);
  if (!IsNavigableScheme(scheme)) return false;
  const AddressSpace to = SpaceOfMaker(n.target);
  if (n.mainFrame && n.programsOwn && !n.redirect) {
    m_own.assign(n.target);
    m_ownSpace = to;
    m_least = to;
    m_chain.assign(n.target);
    return true;
  }
  // A redirect is made by the server that answered the last step, whoever asked for it first;
  // the engine asks again for the redirect of a navigation but names no new maker for it. Other
  // navigations meet their maker in RequestGuard, which the engine tells the initiator.
  if (n.redirect && (scheme == L"http" || scheme == L"https")) {
    const AddressSpace from = n.mainFrame ? SpaceOfMaker(m_chain) : m_least;
    if (!MayReach(from, SpaceOfHost(HostOf(n.target)))) return false;
  }
  // An in-memory document (data:, blob:, about:) is made by a document already counted here;
  // what it requests itself RequestGuard judges as public, its origin being opaque or its maker's.
  if (scheme == L"http" || scheme == L"https") m_least = LessPrivate(m_least, to);
  if (n.mainFrame) m_chain.assign(n.target);
  return true;
}

bool NavigationGuard::MayHandOver(std::wstring_view target) const {
  return IsWebAddress(target) && MayReach(m_least, SpaceOfHost(HostOf(target)));
}

bool NavigationGuard::MayReload(std::wstring_view url) const {
  return IsWebAddress(url) && MayReach(m_ownSpace, SpaceOfHost(HostOf(url)));
}
