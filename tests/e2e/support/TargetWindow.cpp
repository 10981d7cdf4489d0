#include "TargetWindow.h"

#include "../target/RecordingForm.h"
#include "DesktopTools.h"

#include <QFile>
#include <QJsonDocument>

namespace {
constexpr int StartTimeoutMs = 15000;

// Debian's own interpreter, which has the GTK and Tk bindings (another python3 may come first in PATH).
const QString Python = QStringLiteral("/usr/bin/python3");

QString targetScript(const char *name)
{
    return QStringLiteral(TALLOWFEN_E2E_TARGET_DIR "/") + QLatin1String(name);
}

QString defaultInstanceName(TargetWindow::Toolkit toolkit)
{
    switch (toolkit) {
    case TargetWindow::Toolkit::Qt:
        return QString::fromLatin1(TargetWindow::WindowClass);
    case TargetWindow::Toolkit::Gtk:
        return QStringLiteral("tallowfen-e2e-gtk");
    case TargetWindow::Toolkit::Tk:
        return QStringLiteral("tallowfen-e2e-tk");
    case TargetWindow::Toolkit::Terminal:
        return QStringLiteral("gnome-terminal");
    }
    return {};
}

// xterm pastes the CLIPBOARD on Ctrl+Shift+V and copies to it on Ctrl+Shift+C only when told to, as
// terminal users set it up. So bound, it is named after a terminal that has those chords by default
// (defaultInstanceName()), and is pasted into as one; stock xterm, where keys type the text, is driven
// in tst_realapps_terminals_e2e.
const QString XtermPasteBinding = QStringLiteral("*VT100.translations: #override \\n"
                                                 "Shift Ctrl <Key>V: insert-selection(CLIPBOARD) \\n"
                                                 "Shift Ctrl <Key>C: copy-selection(CLIPBOARD)");
} // namespace

QString TargetWindow::toolkitName(Toolkit toolkit)
{
    switch (toolkit) {
    case Toolkit::Qt:
        return QStringLiteral("Qt");
    case Toolkit::Gtk:
        return QStringLiteral("GTK");
    case Toolkit::Tk:
        return QStringLiteral("Tk");
    case Toolkit::Terminal:
        return QStringLiteral("xterm");
    }
    return {};
}

TargetWindow::~TargetWindow()
{
    stop();
}

bool TargetWindow::showsTyped(const QString &words, const QString &expected)
{
    if (!start(Field::LineEdit))
        return false;
    const bool shown = DesktopTools::xdotool({ "type", "--delay", "20", words }).ok()
        && DesktopTools::waitFor([&] { return lineText().trimmed() == expected; });
    stop();
    return shown;
}

bool TargetWindow::start(Field focused, const QString &instanceName)
{
    stop();
    if (m_toolkit == Toolkit::Terminal && focused != Field::TextEdit)
        return fail(QStringLiteral("a terminal has only the multi-line field"));
    const QString contentsPath = m_dir.filePath(QStringLiteral("contents.json"));
    QFile::remove(contentsPath); // what an earlier run left must not count
    m_instanceName = instanceName.isEmpty() ? defaultInstanceName(m_toolkit) : instanceName;
    startProgram(focused, contentsPath);
    if (!m_process.waitForStarted(StartTimeoutMs))
        return fail(QStringLiteral("the target program did not start: ") + m_process.errorString());
    if (!DesktopTools::waitFor([this] { return findWindow(); }, StartTimeoutMs))
        return fail(QStringLiteral("the target window was not mapped"));
    // The program writes its contents first once it follows its focus and fields.
    if (!DesktopTools::waitFor([&] { return QFile::exists(contentsPath); }, StartTimeoutMs))
        return fail(QStringLiteral("the target program wrote no contents"));
    return focus();
}

void TargetWindow::startProgram(Field focused, const QString &contentsPath)
{
    QStringList fieldArguments = m_options;
    if (focused == Field::TextEdit)
        fieldArguments << QStringLiteral("--focus-text-edit");
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    switch (m_toolkit) {
    case Toolkit::Qt:
        m_process.start(QStringLiteral(TALLOWFEN_E2E_TARGET),
            QStringList { contentsPath, QStringLiteral("-name"), m_instanceName } + fieldArguments);
        return;
    case Toolkit::Gtk:
        m_process.start(Python,
            QStringList { targetScript("gtk_target.py"), contentsPath, m_instanceName } + fieldArguments);
        return;
    case Toolkit::Tk:
        m_process.start(Python,
            QStringList { targetScript("tk_target.py"), contentsPath, m_instanceName } + fieldArguments);
        return;
    case Toolkit::Terminal: {
        // UTF-8 and a cursor theme, as a desktop session's terminal has them: the theme names the text
        // cursor, which xterm otherwise takes nameless from the core cursor font.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("XCURSOR_THEME"), QStringLiteral("Adwaita"));
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral("xterm"),
            { QStringLiteral("-name"), m_instanceName, QStringLiteral("-xrm"), XtermPasteBinding,
                QStringLiteral("-e"), Python, targetScript("terminal_reader.py"), contentsPath });
        return;
    }
    }
}

// The program's one viewable window; Qt's other windows stay unmapped.
bool TargetWindow::findWindow()
{
    const auto found = DesktopTools::xdotool({ "search", "--onlyvisible", "--pid",
        QString::number(m_process.processId()), "--classname", m_instanceName });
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
    DesktopTools::stopProcess(m_process);
    m_windowId.clear();
}

bool TargetWindow::clear(Field field)
{
    const bool erased = m_toolkit == Toolkit::Terminal
        ? DesktopTools::xdotool({ "key", "ctrl+u" }).ok()
        : selectAll() && DesktopTools::xdotool({ "key", "BackSpace" }).ok();
    return erased && waitForText(field, QString());
}

bool TargetWindow::selectAll()
{
    // Tk binds Ctrl+A to the start of the line and selects all with Ctrl+/.
    if (m_toolkit == Toolkit::Terminal)
        return false;
    return DesktopTools::xdotool({ "key", m_toolkit == Toolkit::Tk ? "ctrl+slash" : "ctrl+a" }).ok();
}

QJsonObject TargetWindow::contents() const
{
    QFile file(m_dir.filePath(QStringLiteral("contents.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString TargetWindow::text(Field field) const
{
    return field == Field::LineEdit ? lineText() : editText();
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

bool TargetWindow::waitForText(Field field, const QString &expected, int timeoutMs) const
{
    return DesktopTools::waitFor([&] { return text(field) == expected; }, timeoutMs);
}

bool TargetWindow::waitForLineText(const QString &expected, int timeoutMs) const
{
    return waitForText(Field::LineEdit, expected, timeoutMs);
}

bool TargetWindow::waitForEditText(const QString &expected, int timeoutMs) const
{
    return waitForText(Field::TextEdit, expected, timeoutMs);
}

bool TargetWindow::fail(const QString &error)
{
    m_error = error;
    stop();
    return false;
}
