#include "GtkDragSource.h"

#include "DesktopTools.h"
#include "TrayPanel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Debian's own interpreter, which has the GTK bindings (another python3 may come first in PATH).
const QString Python = QStringLiteral("/usr/bin/python3");
const QString Script = QStringLiteral(TALLOWFEN_E2E_TARGET_DIR "/gtk_drag_source.py");
constexpr int StartTimeoutMs = 15000;
// Enough steps for GTK to see the pointer pass its drag threshold.
constexpr int DragSteps = 12;
// A target that refuses the drag never says it takes it: after this long the button is let go anyway. A
// busy machine may take seconds to pass the target's answer on to the source.
constexpr int AcceptanceTimeoutMs = 10000;

} // namespace

GtkDragSource::~GtkDragSource()
{
    stop();
}

bool GtkDragSource::start(const Offers &offers)
{
    stop();
    QStringList arguments { Script, m_dir.filePath(QStringLiteral("drag.json")) };
    for (const auto &[type, data] : offers)
        arguments << type + '=' + QString::fromUtf8(data);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(Python, arguments);
    if (!m_process.waitForStarted(StartTimeoutMs))
        return fail(QStringLiteral("the drag source did not start: ") + m_process.errorString());
    // The program writes its state first once its window is made.
    const bool shown = DesktopTools::waitFor(
        [this] { return !(m_windowId = findWindow()).isEmpty() && !state().isEmpty(); }, StartTimeoutMs);
    return shown || fail(QStringLiteral("the drag source window was not mapped"));
}

QString GtkDragSource::findWindow() const
{
    const DesktopTools::Result found = DesktopTools::xdotool(
        { "search", "--onlyvisible", "--pid", QString::number(m_process.processId()) });
    return QString::fromLatin1(found.output).split('\n', Qt::SkipEmptyParts).value(0);
}

void GtkDragSource::stop()
{
    DesktopTools::stopProcess(m_process);
}

bool GtkDragSource::dragTo(const QPoint &target) const
{
    const QPoint start = TrayPanel::windowGeometry(m_windowId).center();
    // Without --sync: it would wait for a move that never comes when the pointer is there already.
    QStringList steps { "mousemove", QString::number(start.x()), QString::number(start.y()), "sleep", "0.2",
        "mousedown", "1" };
    for (int step = 1; step <= DragSteps; ++step) {
        const QPoint at = start + (target - start) * step / DragSteps;
        steps << "mousemove" << QString::number(at.x()) << QString::number(at.y()) << "sleep"
              << "0.05";
    }
    if (!DesktopTools::xdotool(steps).ok())
        return false;
    // The button is let go once the target has answered that it takes the drag, as a user waits for the
    // pointer to show it: let go before, the drag ends without a target.
    DesktopTools::waitFor([this] { return state().value("accepted").toBool(); }, AcceptanceTimeoutMs);
    return DesktopTools::xdotool({ "mouseup", "1" }).ok();
}

QString GtkDragSource::waitForResult() const
{
    QString result;
    DesktopTools::waitFor([&] { return !(result = state().value("result").toString()).isEmpty(); });
    return result;
}

QStringList GtkDragSource::fetchedTypes() const
{
    QStringList types;
    for (const QJsonValue &type : state().value("fetched").toArray())
        types << type.toString();
    return types;
}

QJsonObject GtkDragSource::state() const
{
    QFile file(m_dir.filePath(QStringLiteral("drag.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool GtkDragSource::fail(const QString &error)
{
    m_error = error;
    stop();
    return false;
}
