#include "DesktopTools.h"
#include "E2EMain.h"
#include "ScratchFolder.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "foundation/PropertyList.h"
#include "model/toDictFile.h"
#include "model/toNode.h"

namespace {

bool keys(const QStringList &keys)
{
    return DesktopTools::xdotool(QStringList { "key", "--delay", "60" } + keys).ok();
}

QString focusedWindowName()
{
    return QString::fromUtf8(DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output).trimmed();
}

// "Group[abbreviation=expansion, ...]" for each root of the shortcut file, space-separated.
QString describeFile(const QString &path)
{
    QStringList groups;
    for (const QVariant &root : PropertyList::readFile(path).value.toList()) {
        const ShortcutNode::Ptr node = toNode::shortcutNodeFromDict(root.value<OrderedDict>());
        QStringList shortcuts;
        for (const ShortcutNode::Ptr &child : node->childNodes())
            shortcuts << child->representedObject()->name() + "="
                    + child->representedObject()->expansion().value_or(QString()).convertToString();
        groups << node->representedObject()->name() + "[" + shortcuts.join(", ") + "]";
    }
    return groups.join(' ');
}

} // namespace

// The shortcut files from the keyboard alone, with the real program: the Settings tab's key, "sh"
// for the Shortcuts pane, the buttons' Alt keys, a path typed into the panel. What was imported
// expands in another program's window at once.
class ImportE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;
    TargetWindow m_target;
    ScratchFolder m_files;

    // The Settings tab by its key, the Shortcuts pane by its title's start, then the button's Alt key and
    // the path typed into the panel that opens.
    bool chooseInPanel(const QString &buttonKey, const QString &panelTitle, const QString &path)
    {
        if (!keys({ "ctrl+alt+6" }))
            return false;
        // The key reaches the program through its grab: the keys after it wait until its window has the
        // keyboard.
        if (!DesktopTools::waitFor([] { return focusedWindowName() == "Tallowfen"; }))
            return false;
        if (!keys({ "s", "h", buttonKey }))
            return false;
        if (!DesktopTools::xdotool({ "search", "--sync", "--onlyvisible", "--name", "^" + panelTitle + "$",
                                       "windowfocus", "--sync" })
                 .ok())
            return false;
        return DesktopTools::xdotool({ "type", "--delay", "20", path }).ok() && keys({ "Return" })
            && DesktopTools::waitFor([&] { return focusedWindowName() != panelTitle; });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(UserFiles::writeShortcutFile(UserFiles::groupOfOne("Mine", "zqold", "old words")));
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
    }

    void cleanupTestCase() { QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.log())); }

    void importedSnippetsExpandAtOnce()
    {
        const QString path = m_files.write("hot.ahk", "::zqbtw::by the way\n");
        QVERIFY2(chooseInPanel("alt+i", "Import Snippets", path), qPrintable(focusedWindowName()));
        QVERIFY2(
            m_target.showsTyped("zqbtw ", "by the way"), qPrintable(m_target.lineText() + m_tallowfen.log()));
    }

    void anExportedLibraryReadsBackAsTheTree()
    {
        QVERIFY2(chooseInPanel("alt+x", "Export Library", m_files.filePath("exported")),
            qPrintable(focusedWindowName()));
        const QString exported = m_files.filePath("exported.tallowfen");
        QVERIFY2(
            DesktopTools::waitFor([&] { return QFile::exists(exported); }), qPrintable(m_tallowfen.log()));
        QCOMPARE(describeFile(exported), QString("Mine[zqold=old words] AHK Import[zqbtw=by the way]"));
    }

    void anImportedLibraryReplacesTheTree()
    {
        const QString path = m_files.filePath("other.tallowfen");
        QVERIFY(UserFiles::writeShortcutFile(UserFiles::groupOfOne("Other", "zqnew", "new words"), path));
        QVERIFY2(chooseInPanel("alt+l", "Import Library", path), qPrintable(focusedWindowName()));
        // The new shortcut expanding after the old abbreviation shows that the old one was passed over.
        QVERIFY2(m_target.showsTyped("zqold zqnew ", "zqold new words"),
            qPrintable(m_target.lineText() + m_tallowfen.log()));
    }
};

TALLOWFEN_E2E_MAIN(ImportE2ETest)
#include "tst_import_e2e.moc"
