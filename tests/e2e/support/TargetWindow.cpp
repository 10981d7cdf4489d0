#include "TargetWindow.h"

#include "../target/RecordingForm.h"
#include "DesktopTools.h"

#include <QFile>
#include <QJsonDocument>

namespace {
constexpr int StartTimeoutMs = 15000;
} // namespace

TargetWindow::~TargetWindow()
{
    stop();
}

bool TargetWindow::start(Field focused)
{
    stop();
    QStringList arguments { m_dir.filePath(QStringLiteral("contents.json")) };
    if (focused == Field::TextEdit)
        arguments << QStringLiteral("--focus-text-edit");
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(TALLOWFEN_E2E_TARGET), arguments);
    if (!m_process.waitForStarted(StartTimeoutMs))
        return fail(QStringLiteral("the target program did not start: ") + m_process.errorString());
    if (!DesktopTools::waitFor([this] { return findWindow(); }, StartTimeoutMs))
        return fail(QStringLiteral("the target window was not mapped"));
    return focus();
}

// The program's one viewable window; Qt's other windows stay unmapped.
bool TargetWindow::findWindow()
{
    const auto found = DesktopTools::xdotool({ "search", "--onlyvisible", "--pid",
        QString::number(m_process.processId()), "--classname", WindowClass });
    if (!found.ok())
        return false;
    m_windowId = QString::fromLatin1(found.output).split('\n', Qt::SkipEmptyParts).value(0);
    return !m_windowId.isEmpty();
}

bool TargetWindow::focus()
{
    if (!DesktopTools::xdotool({ "windowfocus", "--sync", m_windowId }).ok())
        return fail(QStringLiteral("the target window did not take the focus"));
    if (!DesktopTools::waitFor([this] { return isActive(); }, StartTimeoutMs))
        return fail(QStringLiteral("the target window did not become active"));
    return true;
}

void TargetWindow::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    m_windowId.clear();
}

QJsonObject TargetWindow::contents() const
{
    QFile file(m_dir.filePath(QStringLiteral("contents.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString TargetWindow::lineText() const
{
    return contents().value(RecordingForm::LineKey).toString();
}

QString TargetWindow::editText() const
{
    return contents().value(RecordingForm::EditKey).toString();
}

bool TargetWindow::isActive() const
{
    return contents().value(RecordingForm::ActiveKey).toBool();
}

bool TargetWindow::waitForLineText(const QString &expected, int timeoutMs) const
{
    return DesktopTools::waitFor([&] { return lineText() == expected; }, timeoutMs);
}

bool TargetWindow::waitForEditText(const QString &expected, int timeoutMs) const
{
    return DesktopTools::waitFor([&] { return editText() == expected; }, timeoutMs);
}

bool TargetWindow::fail(const QString &error)
{
    m_error = error;
    stop();
    return false;
}
