/*
 * Checks the item delegates that paint list rows. The shortcut cell picks folder.png for a group,
 * dot.png for a plain expansion and dot_green.png for a styled or missing one. It draws the
 * picture 3 pixels in and 2 down in a 20-pixel row and widens its size hint by 16 + 3. Values that
 * are not nodes are painted like a plain delegate but sized 3 pixels wider. The file also checks
 * the storage cell's folder, which lists of the notes and scripts tabs use which cell, and that a
 * cut-off shortcut name still opens the expansion frame. Each test starts from one group with
 * three shortcuts and a fresh shortcuts page.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "TestMain.h"
#include "foundation/StyledText.h"
#include "model/MDict.h"
#include "ui/shortcuts/ShortcutFilterModel.h"
#include "ui/shortcuts/ShortcutTreeNodeCell.h"
#include "ui/shortcuts/ShortcutsTabPage.h"
#include "ui/storagetabs/NotesTabPage.h"
#include "ui/storagetabs/ScriptTreeNodeCell.h"
#include "ui/storagetabs/ScriptsTabPage.h"
#include "ui/storagetabs/StringStorageCell.h"
#include "ui/widgets/ListCellGeometry.h"

#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>

// The rows of the main window's lists that show an icon before their text.
class ListCellsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Rebuilt in init after the dictionary is set, and again after the rename in
    // aCutOffShortcutStillShowsWhole, so the page's filter model starts from the current
    // shortcuts.
    std::unique_ptr<ShortcutsTabPage> m_page;
    // A one-row model of plain text that holds no shortcut node, used for rows drawn without an
    // icon.
    QStandardItemModel m_plainValues;

    // Wide enough for the icon and some text; the icon offsets that iconArea cuts out are checked
    // against this 20-pixel height.
    static constexpr QSize RowSize { 200, 20 };

    // The row of the value as the cell paints it on white, 200 by 20 pixels.
    static QImage painted(const QStyledItemDelegate &cell, const QModelIndex &index)
    {
        // The row uses the same premultiplied ARGB format as onWhite's picture, so the two images
        // compare directly.
        QImage row(RowSize, QImage::Format_ARGB32_Premultiplied);
        row.fill(Qt::white);
        QPainter painter(&row);
        QStyleOptionViewItem option;
        option.rect = row.rect();
        // No view fills the option here, so the font and metrics are set by hand.
        option.font = QApplication::font();
        option.fontMetrics = QFontMetrics(option.font);
        cell.paint(&painter, option, index);
        return row;
    }

    // The picture as it looks drawn on white.
    static QImage onWhite(const QString &fileName)
    {
        QImage picture(QSize(16, 16), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        // The pixmap is drawn onto white rather than compared raw, so any transparency blends the
        // same way it does in a painted row.
        QPainter(&picture).drawPixmap(0, 0, ListCellGeometry::picture(fileName));
        return picture;
    }

    // Cuts out the 16x16 square that starts 3 pixels from the left and 2 from the top of a painted
    // row, where the cells put their icon.
    static QImage iconArea(const QImage &row) { return row.copy(3, 2, 16, 16); }

    // Maps a node to its index in the current page's filter model, so it must be called after any
    // rebuild of m_page.
    QModelIndex indexOf(const ShortcutNode::Ptr &node) const { return m_page->filterModel().indexOf(node); }

    static QLabel *expansionFrame() { return qobject_cast<QLabel *>(Controls::window("expansionFrame")); }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        auto group = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Letters", 0, {}));
        group->appendChild(ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut("plain", QString("Hi"))));
        group->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut("styled", StyledText("Bold"))));
        // std::nullopt gives a shortcut with no expansion, the source of the "no expansion" data
        // row.
        group->appendChild(ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut("empty", std::nullopt)));
        MDict::instance().setMyShortcuts({ group });
        m_page = std::make_unique<ShortcutsTabPage>();
        // The member model outlives each test and init runs before every one, so it is cleared
        // before the single row is added.
        m_plainValues.clear();
        m_plainValues.appendRow(new QStandardItem("Just text"));
    }

    void cleanup()
    {
        m_page.reset();
        m_fakes.reset();
    }

    void shortcutRowsShowTheirKind_data()
    {
        QTest::addColumn<int>("row"); // -1: the group itself
        QTest::addColumn<QString>("picture");
        QTest::newRow("a group") << -1 << "folder.png";
        QTest::newRow("a plain expansion") << 0 << "dot.png";
        QTest::newRow("a styled expansion") << 1 << "dot_green.png";
        QTest::newRow("no expansion") << 2 << "dot_green.png";
    }

    void shortcutRowsShowTheirKind()
    {
        QFETCH(int, row);
        QFETCH(QString, picture);
        QVERIFY(!ListCellGeometry::picture(picture).isNull());
        const ShortcutNode::Ptr group = MDict::mainContent().first();
        // Row -1 picks the group node; 0 to 2 pick its children in the order init appended them.
        const QModelIndex index = indexOf(row < 0 ? group : group->childNodes().at(row));
        // Both lists of the tab draw their rows with the cell.
        for (QListView *list : { m_page->foldersTable(), m_page->shortcutsTable() }) {
            // dynamic_cast gives null if the view uses another delegate, and QVERIFY2 then names
            // the failing list.
            const auto *cell = dynamic_cast<ShortcutTreeNodeCell *>(list->itemDelegate());
            QVERIFY2(cell, qPrintable(list->objectName()));
            const QImage row20 = painted(*cell, index);
            // In a 20-pixel row the icon stands 3 pixels in and 2 down, the text after it.
            QCOMPARE(iconArea(row20), onWhite(picture));
            // The expected width is the plain delegate's width plus 16 for the icon and 3 for the
            // gap; a text 40 pixels wide gives 59.
            QCOMPARE(cell->sizeHint(QStyleOptionViewItem(), index).width(),
                QStyledItemDelegate().sizeHint(QStyleOptionViewItem(), index).width() + 16 + 3);
        }
    }

    // A value that is no node of the tab (or a script) is drawn as its text alone, where the style puts
    // it, though the row is still 3 pixels wider than the text.
    void rowsWithoutAnIconKeepTheirText_data()
    {
        QTest::addColumn<QString>("cellKind");
        QTest::newRow("shortcut cell, plain value") << "shortcut";
        QTest::newRow("script cell") << "script";
    }

    void rowsWithoutAnIconKeepTheirText()
    {
        QFETCH(QString, cellKind);
        std::unique_ptr<QStyledItemDelegate> cell;
        if (cellKind == "shortcut")
            cell = std::make_unique<ShortcutTreeNodeCell>();
        else
            cell = std::make_unique<ScriptTreeNodeCell>();
        const QModelIndex value = m_plainValues.index(0, 0);
        const QStyledItemDelegate plain;
        QCOMPARE(painted(*cell, value), painted(plain, value));
        // Only the width grows, by 3; the height stays equal to the plain delegate's.
        QCOMPARE(cell->sizeHint(QStyleOptionViewItem(), value),
            plain.sizeHint(QStyleOptionViewItem(), value) + QSize(3, 0));
    }

    void storageListsShowAFolderForEveryRow()
    {
        const StringStorageCell cell;
        // StringStorageCell draws the folder for a row that holds no storage too, so a plain-text
        // index is enough here.
        QCOMPARE(iconArea(painted(cell, m_plainValues.index(0, 0))), onWhite("folder.png"));
        // 19 is the same 16 + 3 widening the shortcut cell uses.
        QCOMPARE(cell.sizeHint(QStyleOptionViewItem(), m_plainValues.index(0, 0)),
            QStyledItemDelegate().sizeHint(QStyleOptionViewItem(), m_plainValues.index(0, 0)) + QSize(19, 0));
    }

    // The notes groups and script types after a folder, the scripts with the script cell, the notes plain.
    void theStorageTabsUseTheCells()
    {
        NotesTabPage notes;
        ScriptsTabPage scripts;
        const auto list = [](QWidget &page, const char *name) { return page.findChild<QListView *>(name); };
        QVERIFY(dynamic_cast<StringStorageCell *>(list(notes, "storagesTable")->itemDelegate()));
        QVERIFY(dynamic_cast<StringStorageCell *>(list(scripts, "storagesTable")->itemDelegate()));
        QVERIFY(dynamic_cast<ScriptTreeNodeCell *>(list(scripts, "itemsTable")->itemDelegate()));
        // This checks only that the notes items list does not use the script cell, not which
        // delegate it does use.
        QVERIFY(!dynamic_cast<ScriptTreeNodeCell *>(list(notes, "itemsTable")->itemDelegate()));
    }

    // The shortcut list keeps the large frame for a name cut off, icon or not.
    void aCutOffShortcutStillShowsWhole()
    {
        const ShortcutNode::Ptr shortcut = MDict::mainContent().first()->childNodes().first();
        // Sixty wide letters cannot fit the 120-pixel list, so the row's text is cut off.
        shortcut->representedObject()->setName(QString(60, QLatin1Char('w')));
        // The page is rebuilt after the rename, so its filter model starts from the renamed node.
        m_page = std::make_unique<ShortcutsTabPage>();
        QListView list;
        list.setModel(&m_page->filterModel());
        list.setItemDelegate(new ShortcutTreeNodeCell(&list));
        // With the group as root, the list shows the group's children, so the renamed shortcut is
        // a visible row.
        list.setRootIndex(indexOf(MDict::mainContent().first()));
        list.resize(120, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect rect = list.visualRect(indexOf(shortcut));
        // A tooltip help event at the row's centre, with the matching global position, is the
        // event the cell answers by showing the expansion frame.
        QHelpEvent help(QEvent::ToolTip, rect.center(), list.viewport()->mapToGlobal(rect.center()));
        QApplication::sendEvent(list.viewport(), &help);
        const QLabel *frame = expansionFrame();
        QVERIFY(frame && frame->isVisible());
        // The frame must hold the full 60-letter name, not the cut-off text.
        QVERIFY(frame->text().contains(QString(60, QLatin1Char('w'))));
    }
};

TALLOWFEN_TEST_MAIN(ListCellsTest)
#include "tst_listcells.moc"
