// GlobalShortcuts over Qt's D-Bus: a session, its shortcuts, and the desktop's reports of them.
#include "portal_shortcuts.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QObject>
#include <QVariantMap>

#include <utility>

namespace win32::detail::portal {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");
// The portal may be started by the bus on first use, which takes a moment.
constexpr int kFirstCallMs = 3000;

struct PortalShortcut {
  QString id;
  QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

}  // namespace
}  // namespace win32::detail::portal

Q_DECLARE_METATYPE(win32::detail::portal::PortalShortcut)
Q_DECLARE_METATYPE(win32::detail::portal::PortalShortcuts)

namespace win32::detail::portal {
namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
  argument.beginStructure();
  argument << shortcut.id << shortcut.properties;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
  argument.beginStructure();
  argument >> shortcut.id >> shortcut.properties;
  argument.endStructure();
  return argument;
}

QDBusConnection Bus() { return QDBusConnection::sessionBus(); }

// The path of the Request object a call with `token` gets (the portal's documented rule), so
// that its answer is listened for before the call is made.
QString RequestPath(const QString& token) {
  QString sender = Bus().baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

QString NextToken() {
  static int serial = 0;
  return QStringLiteral("win32_shortcuts_%1").arg(++serial);
}

// Receives the answers of the portal's requests and its Activated signal. A slot's last
// parameter, a QDBusMessage, tells which request answered; Activated takes the message alone
// (Qt 6.4 refused to connect a slot with its four typed parameters).
class Client final : public QObject {
  Q_OBJECT

 public:
  std::function<void(const std::string&)> activated;
  QString session;
  int generation = 0;  // of the newest set: an answer for an older one is dropped

  // Calls `method` with `arguments` (the options last, which get the request's token) and
  // hands the Response's results to `done` when it says success.
  void Request(const QString& method, QList<QVariant> arguments,
               std::function<void(const QVariantMap&)> done) {
    const QString token = NextToken();
    QVariantMap options = arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    const QString path = RequestPath(token);
    pending_.insert(path, std::move(done));
    Bus().connect(kService, path, kRequest, QStringLiteral("Response"), this,
                  SLOT(Response(uint, QVariantMap, QDBusMessage)));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    Bus().asyncCall(call);
  }

  static void Close(const QString& handle) {
    Bus().asyncCall(
        QDBusMessage::createMethodCall(kService, handle, kSession, QStringLiteral("Close")));
  }

  void CloseSession() {
    if (!session.isEmpty()) Close(session);
    session.clear();
  }

 public slots:
  void Response(uint response, const QVariantMap& results, const QDBusMessage& message) {
    const QString path = message.path();
    Bus().disconnect(kService, path, kRequest, QStringLiteral("Response"), this,
                     SLOT(Response(uint, QVariantMap, QDBusMessage)));
    auto done = pending_.take(path);
    if (response == 0 && done) done(results);  // 1: the user cancelled, 2: it failed
  }

  // (session handle, shortcut id, timestamp, options)
  void Activated(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || !activated) return;
    if (arguments.at(0).value<QDBusObjectPath>().path() == session)
      activated(arguments.at(1).toString().toStdString());
  }

 private:
  QHash<QString, std::function<void(const QVariantMap&)>> pending_;
};

Client& TheClient() {
  static Client* client = [] {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
    auto* c = new Client;  // lives as long as the process, as the bus connection does
    Bus().connect(kService, kPath, kInterface, QStringLiteral("Activated"), c,
                  SLOT(Activated(QDBusMessage)));
    return c;
  }();
  return *client;
}

// The session handle of CreateSession's answer: a string by the documentation, an object path
// from some portals.
QString SessionHandle(const QVariantMap& results) {
  const QVariant handle = results.value(QStringLiteral("session_handle"));
  if (handle.canConvert<QDBusObjectPath>()) return handle.value<QDBusObjectPath>().path();
  return handle.toString();
}

std::vector<std::string> BoundIds(const QVariantMap& results) {
  std::vector<std::string> ids;
  const QVariant value = results.value(QStringLiteral("shortcuts"));
  PortalShortcuts shortcuts;
  if (value.canConvert<QDBusArgument>()) {
    value.value<QDBusArgument>() >> shortcuts;
  } else {
    shortcuts = value.value<PortalShortcuts>();
  }
  for (const PortalShortcut& shortcut : shortcuts) ids.push_back(shortcut.id.toStdString());
  return ids;
}

}  // namespace

bool GlobalShortcutsOffered() {
  static const bool offered = [] {
    if (!Bus().isConnected()) return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({kInterface, QStringLiteral("version")});
    const QDBusReply<QDBusVariant> reply = Bus().call(get, QDBus::Block, kFirstCallMs);
    return reply.isValid() && reply.value().variant().toUInt() >= 1;
  }();
  return offered;
}

void BindShortcuts(const std::vector<Shortcut>& shortcuts,
                   std::function<void(const std::vector<std::string>&)> bound) {
  Client& client = TheClient();
  client.CloseSession();
  const int generation = ++client.generation;
  if (shortcuts.empty()) return;
  PortalShortcuts list;
  for (const Shortcut& shortcut : shortcuts) {
    list.append(PortalShortcut{
        QString::fromStdString(shortcut.id),
        {{QStringLiteral("description"), QString::fromStdString(shortcut.description)},
         {QStringLiteral("preferred_trigger"), QString::fromStdString(shortcut.trigger)}}});
  }
  const QString sessionToken = NextToken();
  QVariantMap options{{QStringLiteral("session_handle_token"), sessionToken}};
  client.Request(QStringLiteral("CreateSession"), {options},
                 [&client, generation, list, bound = std::move(bound)](const QVariantMap& results) {
                   const QString handle = SessionHandle(results);
                   if (handle.isEmpty()) return;
                   if (generation != client.generation) {
                     Client::Close(handle);  // a newer set came while this session was being made
                     return;
                   }
                   client.session = handle;
                   client.Request(QStringLiteral("BindShortcuts"),
                                  {QVariant::fromValue(QDBusObjectPath(handle)),
                                   QVariant::fromValue(list), QString(), QVariantMap()},
                                  [&client, generation, bound](const QVariantMap& answer) {
                                    if (bound && generation == client.generation)
                                      bound(BoundIds(answer));
                                  });
                 });
}

void SetActivationHandler(std::function<void(const std::string&)> handler) {
  TheClient().activated = std::move(handler);
}

}  // namespace win32::detail::portal

#include "portal_shortcuts.moc"
