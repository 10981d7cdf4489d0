#include "EngineStarter.h"

#include "engine/EngineContext.h"
#include "engine/MKModel.h"
#include "foundation/Logging.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Workspace.h"

#include <QCoreApplication>

EngineStarter::EngineStarter(EngineContext &engine)
    : m_engine(engine)
    , m_thread(engine)
{ }

EngineStarter::~EngineStarter()
{
    stop();
}

bool EngineStarter::start()
{
    if (m_running)
        return true;
    // Application names come from an index of desktop entries built in the background; start it early.
    Platform::get<Workspace>();
    if (!Platform::get<AccessibilityTrust>().isTrusted()) {
        qCCritical(lcEngine) << UntrustedLog;
        return false;
    }
    // A word ended by Return or Tab asks the focused field whether the key went into its text.
    Platform::get<Accessibility>().startFocusTracking();
    m_running = true;
    m_thread.initWithThreadAndModel(m_engine.typingModel());
    connect(qApp, &QCoreApplication::aboutToQuit, this, &EngineStarter::stop);
    return true;
}

void EngineStarter::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_thread.stop();
}
