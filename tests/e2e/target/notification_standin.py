#!/usr/bin/env python3
"""A stand-in of the desktop's notification service for the reminder tests.

Owns org.freedesktop.Notifications on the session bus and appends one line per
Notify call to the file given as its argument: the time it came (seconds since
the epoch), the summary and the body, separated by tabs, then the expiry and
the actions. Prints "ready" once it owns the name.
"""

import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"


class StandIn(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.last = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.last += 1
        with open(self.log, "a", encoding="utf-8") as out:
            out.write(f"{time.time():.3f}\t{summary}\t{body}\t{timeout}\t{','.join(actions)}\t{app}\n")
        return self.last

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus)  # owned for as long as it is referenced
    StandIn(bus, sys.argv[1])
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
