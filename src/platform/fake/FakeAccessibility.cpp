/*
 * Installs and runs the fake accessibility layer. Placed and focused elements are looked up by
 * process id, and attribute queries go through the fake element. Caret queries always reply
 * through a single-shot timer on this object, so the reply comes from the event loop, never inside
 * the call.
 */
#include "FakeAccessibility.h"

#include <QTimer>

FakeAccessibility *FakeAccessibility::install()
{
    auto accessibility = std::make_unique<FakeAccessibility>();
    FakeAccessibility *raw = accessibility.get();
    Platform::install<Accessibility>(std::move(accessibility));
    return raw;
}

FakeAccessibleElement *FakeAccessibility::fake(const AccessibleElementRef &element)
{
    // A failing element counts as foreign here, so callers answer as for an element they cannot
    // reach.
    auto *found = dynamic_cast<FakeAccessibleElement *>(element.get());
    return found && !found->isFailing() ? found : nullptr;
}

std::optional<QStringList> FakeAccessibility::attributeNames(const AccessibleElementRef &element)
{
    FakeAccessibleElement *found = fake(element);
    if (!found)
        return std::nullopt;
    return found->attributeNames();
}

QVariant FakeAccessibility::attributeValue(const AccessibleElementRef &element, const QString &attribute)
{
    // Bypasses fake() so that even a failing element is asked and its read counted; while failing,
    // the element answers empty.
    auto *found = dynamic_cast<FakeAccessibleElement *>(element.get());
    return found ? found->read(attribute) : QVariant();
}

bool FakeAccessibility::isAttributeSettable(const AccessibleElementRef &element, const QString &attribute)
{
    FakeAccessibleElement *found = fake(element);
    return found && found->isSettable(attribute);
}

AccessibleElementRef FakeAccessibility::elementAt(qint64 pid, const QPoint &position)
{
    // Records every point asked, since the answer depends only on the process id.
    m_askedPoints << position;
    return m_elementsAt.value(pid);
}

AccessibleElementRef FakeAccessibility::focusedElement(qint64 pid)
{
    return m_focused.value(pid);
}

void FakeAccessibility::setCaret(qint64 pid, const TextCaret &caret, int delayMs)
{
    m_carets.insert(pid, CaretSetting { caret, delayMs });
}

void FakeAccessibility::queryCaret(qint64 pid, int timeoutMs, CaretReply reply)
{
    m_caretQueries << pid;
    const auto found = m_carets.constFind(pid);
    if (found == m_carets.constEnd()) {
        // No caret set: an empty reply on the next event-loop pass.
        QTimer::singleShot(0, this, [reply] { reply({}); });
        return;
    }
    // A focus move comes before any caret set, and each query uses up one question; for example,
    // after moveFocus(pid, 2) two queries reply "may come later" and the third gets the set caret.
    if (m_focusMoving.value(pid) > 0) {
        --m_focusMoving[pid];
        QTimer::singleShot(0, this, [reply] { reply({ std::nullopt, true }); });
        return;
    }
    // For example, a delay of 300 ms against a timeout of 200 ms replies at 200 ms with no caret;
    // a delay equal to the timeout still gives the caret.
    if (found->delayMs > timeoutMs) {
        QTimer::singleShot(timeoutMs, this, [reply] { reply({ std::nullopt, true }); });
        return;
    }
    const TextCaret caret = found->caret;
    QTimer::singleShot(found->delayMs, this, [reply, caret] { reply({ caret }); });
}
