"""A desktop portal that offers GlobalShortcuts (org.freedesktop.portal.GlobalShortcuts) on a
private session bus, for a desktop here that has none: sessions and their shortcuts as the
portal documents them, each bound with its preferred trigger as a user accepting the desktop's
dialog would. A test reads what was bound (Bound) and presses a shortcut (Press) through the
interface "test.GlobalShortcuts". It prints "ready" once it owns its name."""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
IFACE = "org.freedesktop.portal.GlobalShortcuts"
TEST = "test.GlobalShortcuts"


def sender_part(sender):
    return sender[1:].replace(".", "_")


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, bus, path, portal):
        super().__init__(bus, path)
        self.portal, self.path = portal, path

    @dbus.service.method("org.freedesktop.portal.Session")
    def Close(self):
        self.portal.sessions.pop(self.path, None)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.bus = bus
        self.sessions = {}  # path -> [(id, trigger, description)]

    def _answer(self, sender, token, results):
        request = Request(self.bus, f"{PATH}/request/{sender_part(sender)}/{token}")
        path = request.__dbus_object_path__

        def respond():
            request.Response(dbus.UInt32(0), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
            return False
        GLib.idle_add(respond)  # after the reply, as a portal answers
        return dbus.ObjectPath(path)

    @dbus.service.method(IFACE, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        path = f"{PATH}/session/{sender_part(sender)}/{options['session_handle_token']}"
        Session(self.bus, path, self)
        self.sessions[path] = []
        return self._answer(sender, options["handle_token"], {"session_handle": path})

    @dbus.service.method(IFACE, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
        bound = [(str(i), str(p.get("preferred_trigger", "")), str(p.get("description", "")))
                 for i, p in shortcuts]
        self.sessions[str(session)] = bound
        answer = dbus.Array([dbus.Struct((i, dbus.Dictionary(
            {"description": d, "trigger_description": t}, signature="sv")))
            for i, t, d in bound], signature="(sa{sv})")
        return self._answer(sender, options["handle_token"], {"shortcuts": answer})

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        if interface == IFACE and prop == "version":
            return dbus.UInt32(1)
        raise dbus.exceptions.DBusException("no such property",
                                            name="org.freedesktop.DBus.Error.UnknownProperty")

    @dbus.service.method(TEST, out_signature="a(sss)")
    def Bound(self):
        return [b for shortcuts in self.sessions.values() for b in shortcuts]

    @dbus.service.method(TEST, in_signature="s")
    def Press(self, shortcut_id):
        for path, shortcuts in self.sessions.items():
            if any(i == shortcut_id for i, _, _ in shortcuts):
                self.Activated(dbus.ObjectPath(path), shortcut_id, dbus.UInt64(0),
                               dbus.Dictionary({}, signature="sv"))


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    loop = GLib.MainLoop()
    try:
        loop.run()
    finally:
        del name, portal


if __name__ == "__main__":
    sys.exit(main())
