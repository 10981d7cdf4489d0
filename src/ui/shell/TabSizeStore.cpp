/*
 * Keeps a window size for each tab in the platform key-value store as text like "{640, 480}". On
 * every tab change, tabSelected stores the size for the tab being left, recorded in m_shownTab,
 * and then applies the size stored for the new tab. The constructor applies the current tab's size
 * once. Being a child of the window, this object is destroyed with the window.
 */
#include "TabSizeStore.h"

#include "platform/KeyValueStore.h"

#include <QRegularExpression>
#include <QTabWidget>

namespace {

// The size text of a stored tab size, "{width, height}".
QString sizeText(const QSize &size)
{
    return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height());
}

std::optional<QSize> sizeFromText(const QString &text)
{
    // Accepts optional spaces and decimal parts, which are rounded: "{640.6, 480}" gives 641 by
    // 480. Any other text, including an empty string from a missing key, gives nothing.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\{\s*([0-9]+(?:\.[0-9]*)?)\s*,\s*([0-9]+(?:\.[0-9]*)?)\s*\}$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QSize(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble()));
}

QString tabSizeKey(int index)
{
    return TabSizeStore::TabIndexPrefix + QString::number(index);
}

} // namespace

TabSizeStore::TabSizeStore(QWidget &window, QTabWidget &tabs)
    : QObject(&window)
    , m_window(window)
    , m_tabs(tabs)
    , m_shownTab(tabs.currentIndex())
{
    // The signal arrives after the change, so the tab being left is taken from m_shownTab.
    connect(&m_tabs, &QTabWidget::currentChanged, this, &TabSizeStore::tabSelected);
    restoreCurrentTabSize();
}

void TabSizeStore::tabSelected(int index)
{
    saveTabSize(m_shownTab);
    m_shownTab = index;
    restoreCurrentTabSize();
}

void TabSizeStore::saveTabSize(int index)
{
    KeyValueStore &store = Platform::get<KeyValueStore>();
    store.setValue(tabSizeKey(index), sizeText(m_window.size()));
    // Written through at once on each store, so a later crash does not lose the size.
    store.synchronize();
}

void TabSizeStore::restoreCurrentTabSize()
{
    const QVariant stored = Platform::get<KeyValueStore>().value(tabSizeKey(m_tabs.currentIndex()));
    const std::optional<QSize> size = sizeFromText(stored.toString());
    // A zero or negative width or height is ignored, and the window keeps its size.
    if (!size || size->isEmpty())
        return;
    // A window never shown nor placed has no place that could be kept: the window manager places it.
    if (!m_window.isVisible() && !m_window.testAttribute(Qt::WA_Moved)) {
        m_window.resize(*size);
        return;
    }
    // The bottom-left corner stays where it is.
    const QRect frame = m_window.geometry();
    // For example, a frame at y 100 with height 500, taking a height of 400, moves to y 200, so
    // its bottom stays at 600.
    m_window.setGeometry(
        frame.x(), frame.y() + frame.height() - size->height(), size->width(), size->height());
}
