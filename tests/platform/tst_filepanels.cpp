/*
 * Checks FileDialogPanels. chooseFile and chooseSavePath open a QFileDialog and return at once;
 * the chosen path reaches a callback later. Each test finds the dialog by its objectName, sets it
 * up as a user would, and accepts or rejects it. m_answer tells "not answered yet" (nullopt) apart
 * from a cancel, which answers an empty path.
 */
#include "TestMain.h"
#include "platform/linux/FileDialogPanels.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

// The desktop's open and save panels (Qt's own file dialog), driven as a user answers them.
class FilePanelsTest : public QObject
{
    Q_OBJECT

    FileDialogPanels m_panels;
    // Holds the files the panels are pointed at. It is shared by all the tests.
    QTemporaryDir m_dir;
    std::optional<QString> m_answer;

    FilePanels::Answer recorder()
    {
        // The recorder stores every answer in m_answer. An answer that arrives too early or too
        // late shows up in the next comparison.
        return [this](const QString &path) { m_answer = path; };
    }

    static QFileDialog *openDialog(const QString &objectName)
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == objectName && window->isVisible())
                return qobject_cast<QFileDialog *>(window);
        }
        return nullptr;
    }

private slots:
    // Cleared before each test so that an earlier test's answer cannot pass for this one.
    void init() { m_answer.reset(); }

    void anOpenPanelOffersItsTypesAndAnswersTheChosenFile()
    {
        const QString chosen = m_dir.filePath("hot.ahk");
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The request is title, accept label and suffixes. The filter expected below joins the
        // suffixes into one entry: "ahk, plist (*.ahk *.plist)".
        m_panels.chooseFile({ "Import Snippets", "Select", { "ahk", "plist" } }, recorder());
        QFileDialog *dialog = openDialog("filePanel");
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Import Snippets"));
        QCOMPARE(dialog->labelText(QFileDialog::Accept), QString("Select"));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->nameFilters(), QStringList { "ahk, plist (*.ahk *.plist)" });
        // chooseFile has returned and the dialog is still open, so nothing may have answered yet.
        QVERIFY(!m_answer);
        dialog->setDirectory(m_dir.path());
        dialog->selectFile(chosen);
        // On the same thread, invokeMethod calls accept directly, so the answer is already
        // recorded on the next line.
        QMetaObject::invokeMethod(dialog, &QDialog::accept);
        QCOMPARE(m_answer, std::optional<QString>(chosen));
    }

    // A panel given a folder opens in it; a cancel answers empty.
    void anOpenPanelStartsInItsFolder()
    {
        // The fourth field is the starting folder. The label and types are left empty.
        m_panels.chooseFile({ "Attach Crash Report", {}, {}, m_dir.path() }, recorder());
        QFileDialog *dialog = openDialog("filePanel");
        QVERIFY(dialog);
        QCOMPARE(dialog->directory().absolutePath(), QDir(m_dir.path()).absolutePath());
        QMetaObject::invokeMethod(dialog, &QDialog::reject);
        QCOMPARE(m_answer, std::optional<QString>(QString()));
    }

    void aSavePanelAddsTheSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answered");
        // The suffix is added unless the name already ends in it. "library.v2" ends in another
        // suffix, so it becomes "library.v2.tallowfen".
        QTest::newRow("no suffix") << "library"
                                   << "library.tallowfen";
        QTest::newRow("another suffix") << "library.v2"
                                        << "library.v2.tallowfen";
        QTest::newRow("the suffix") << "library.tallowfen"
                                    << "library.tallowfen";
    }

    void aSavePanelAddsTheSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answered);
        m_panels.chooseSavePath({ "Export Library", {}, { "tallowfen" } }, recorder());
        QFileDialog *dialog = openDialog("savePanel");
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->setDirectory(m_dir.path());
        dialog->selectFile(typed);
        QMetaObject::invokeMethod(dialog, &QDialog::accept);
        // The answer is the full path inside the chosen folder, with the suffix applied.
        QCOMPARE(m_answer, std::optional<QString>(m_dir.filePath(answered)));
    }

    void aCancelledPanelAnswersNothing()
    {
        m_panels.chooseFile({ "Import Library", {}, { "tallowfen" } }, recorder());
        QFileDialog *dialog = openDialog("filePanel");
        QVERIFY(dialog);
        // reject is called directly here, unlike the queued-style invokeMethod above, and it must
        // give the same empty answer.
        dialog->reject();
        QCOMPARE(m_answer, std::optional<QString>(QString()));
    }
};

TALLOWFEN_TEST_MAIN(FilePanelsTest)
#include "tst_filepanels.moc"
