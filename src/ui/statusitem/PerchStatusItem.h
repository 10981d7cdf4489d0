#pragma once

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

class PerchStatusItemDropView;
class QWidget;

// Holds what the status item accepts when something is dropped on it and what
// happens then. The status item has one; the drop target itself is a
// PerchStatusItemDropView laid over the status item's view.
class PerchStatusItem
{
public:
    // Drags from other programs carry these MIME types. File names come first, then styled text:
    // RTF, and HTML, which is what most Linux programs offer for styled text.
    static inline const QString FileNamesType = QStringLiteral("text/uri-list");
    static inline const QString RtfType = QStringLiteral("text/rtf");
    static inline const QString HtmlType = QStringLiteral("text/html");

    // Called after a drop was taken, with the matching type, what was read for it (file names as a
    // string list, else the data) and whether a clip was added.
    using DropHandler = std::function<void(
        PerchStatusItem &item, const QString &type, const QVariant &propertyList, bool clipAdded)>;

    // The drop target goes over the view.
    explicit PerchStatusItem(QWidget &view);
    PerchStatusItem(const PerchStatusItem &) = delete;
    PerchStatusItem &operator=(const PerchStatusItem &) = delete;

    // What the drop target accepts, in order of preference.
    const QStringList &dropTypes() const { return m_dropTypes; }
    const DropHandler &dropHandler() const { return m_dropHandler; }

    // Keeps the handler and lays a new drop target over the status item's view, replacing the one
    // before; without a handler nothing takes drops.
    void setDropHandler(DropHandler handler);

private:
    QWidget &m_view;
    QStringList m_dropTypes { FileNamesType, RtfType, HtmlType };
    DropHandler m_dropHandler;
    QPointer<PerchStatusItemDropView> m_dropView;
};
