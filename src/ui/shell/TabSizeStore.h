#pragma once

#include <QObject>
#include <QString>

class QTabWidget;
class QWidget;

// Keeps a window size for each tab of the main window in the key-value store, which follows the user to
// other machines: leaving a tab stores the window's size under that tab's key, and entering a tab gives the
// window the size stored for it, with its bottom-left corner kept in place. A tab without a stored size
// leaves the window as it is.
class TabSizeStore : public QObject
{
    Q_OBJECT

public:
    // The keys run from "TabIndexPrefix0" to "TabIndexPrefix5".
    static inline const QString TabIndexPrefix = QStringLiteral("TabIndexPrefix");

    // Gives the window the size stored for the tab shown now; a child of the window.
    TabSizeStore(QWidget &window, QTabWidget &tabs);

private:
    void restoreCurrentTabSize();
    void tabSelected(int index);
    void saveTabSize(int index);

    QWidget &m_window;
    QTabWidget &m_tabs;
    // The tab whose size a change of tab stores: QTabWidget tells only after the change.
    int m_shownTab;
};
