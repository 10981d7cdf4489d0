#pragma once

#include "platform/Accessibility.h"

#include <QHash>
#include <QSet>

// An element of a fake accessibility tree. A test gives it attributes, which
// it declares, or answers without declaring them; it counts how often each
// attribute is read.
class FakeAccessibleElement : public AccessibleElement
{
public:
    using Ref = std::shared_ptr<FakeAccessibleElement>;
    // An element with this role (declared), and this parent when given (declared too).
    static Ref make(const QString &role, const AccessibleElementRef &parent = nullptr);

    // Declares the attribute with this value.
    void setAttribute(const QString &attribute, const QVariant &value);
    // Answers the attribute when asked, but leaves it out of its names.
    void setUndeclaredAttribute(const QString &attribute, const QVariant &value);
    void setSettable(const QString &attribute, bool settable);
    // A failing element (a vanished one, a hung application) answers no query.
    void setFailing(bool failing) { m_failing = failing; }

    // A text element: value, selected ranges and focus state in one go.
    void setText(const QString &value, const QList<AccessibleTextRange> &selection, bool focused = true);

    bool isFailing() const { return m_failing; }
    QStringList attributeNames() const { return m_declared; }
    QVariant read(const QString &attribute);
    bool isSettable(const QString &attribute) const { return m_settable.contains(attribute); }
    int readCount(const QString &attribute) const { return m_reads.value(attribute); }

private:
    QStringList m_declared;
    QHash<QString, QVariant> m_values;
    QSet<QString> m_settable;
    QHash<QString, int> m_reads;
    bool m_failing = false;
};
