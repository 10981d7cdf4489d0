#pragma once

#include "platform/Workspace.h"

#include <QList>

// A desktop whose front application, screen and pointer the test sets; it
// records the links it is asked to open.
class FakeWorkspace : public Workspace
{
public:
    // Installs a new fake workspace in the platform registry and returns it.
    static FakeWorkspace *install();

    ActiveApplication activeApplication() override { return m_active; }
    ActiveApplication applicationUnderPointer() override { return m_underPointer; }
    QString cursorName() override { return m_cursorName; }
    QRect primaryScreenGeometry() const override { return m_screen; }
    QPoint pointerPosition() const override { return m_pointer; }
    bool openUrl(const QUrl &url) override;

    void setActiveApplication(const ActiveApplication &application) { m_active = application; }
    void setApplicationUnderPointer(const ActiveApplication &application) { m_underPointer = application; }
    void setCursorName(const QString &name) { m_cursorName = name; }
    void setPrimaryScreenGeometry(const QRect &geometry) { m_screen = geometry; }
    void setPointerPosition(const QPoint &position) { m_pointer = position; }
    // Whether openUrl() succeeds from now on.
    void setOpensUrls(bool opens) { m_opensUrls = opens; }
    const QList<QUrl> &openedUrls() const { return m_openedUrls; }

private:
    ActiveApplication m_active;
    ActiveApplication m_underPointer;
    QString m_cursorName = QStringLiteral("left_ptr");
    QRect m_screen { 0, 0, 1920, 1080 };
    QPoint m_pointer { 960, 540 };
    bool m_opensUrls = true;
    QList<QUrl> m_openedUrls;
};
