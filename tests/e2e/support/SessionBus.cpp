/*
 * Runs a private dbus-daemon through ServerProcess; its printed address becomes address().
 */
#include "SessionBus.h"

SessionBus::SessionBus()
    : m_server({ "dbus-daemon", "--session", "--nofork", "--nosyslog", "--print-address={fd}" })
{ }
