#pragma once

#include "E2ESession.h"
#include "TestMain.h"
#include "platform/Platform.h"

// main() of an end-to-end test program: temporary folders, then a private X
// server, then the application on it. Platform services are dropped while
// the application still exists, since they hold X connections and socket
// notifiers.
#define TALLOWFEN_E2E_MAIN(TestObject)                                                                       \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        TestEnvironment environment;                                                                         \
        E2ESession session;                                                                                  \
        if (!session.isReady()) {                                                                            \
            qCritical("%s", qPrintable(session.error()));                                                    \
            return 1;                                                                                        \
        }                                                                                                    \
        QApplication app(argc, argv);                                                                        \
        int result = 0;                                                                                      \
        {                                                                                                    \
            TestObject test;                                                                                 \
            result = QTest::qExec(&test, argc, argv);                                                        \
        }                                                                                                    \
        Platform::resetForTesting();                                                                         \
        return result;                                                                                       \
    }
