#pragma once

#include "platform/Platform.h"

#include <QMetaType>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// One user-interface element of some application, as its accessibility
// interface shows it. Callers hold it as a shared reference and never look inside.
class AccessibleElement
{
public:
    virtual ~AccessibleElement() = default;
};
using AccessibleElementRef = std::shared_ptr<AccessibleElement>;

// A stretch of an element's text, counted in code points (characters outside
// the Basic Multilingual Plane count once) from the start of its value.
struct AccessibleTextRange
{
    int location = 0;
    int length = 0;

    bool operator==(const AccessibleTextRange &) const = default;
};

// Where the caret stands in the focused text of an application.
struct TextCaret
{
    qint64 pid = 0;
    int offset = 0; // in code points
    QString characterBefore; // the one character before the caret; empty at the start of the text
    bool singleLine = false;
    // A terminal's screen: the program running in it takes every key, Return and Tab included, and what
    // the screen then shows is that program's business (VTE marks its screen neither single- nor
    // multi-line).
    bool terminal = false;
};

// What a question about the caret found out.
struct CaretAnswer
{
    std::optional<TextCaret> caret;
    // There is no caret because the application did not answer in time, or its focus was between two
    // elements (the one that lost it known, the next not yet): asked again, it may tell. Otherwise a
    // missing caret means the application cannot tell: it shows no accessibility, or its focused
    // element is no text or a password field.
    bool mayComeLater = false;
};

// The accessibility elements of other applications: their roles, values and
// selections, the element at a point, and the notices they send when their
// selected text changes.
//
// Elements answer through attributes named as below. An element lists the
// attributes it declares; asking for one it does not declare, or any query
// that fails or takes longer than a short timeout (a hung application),
// answers an empty QVariant. An application that timed out once answers
// nothing for a while, so a hung program costs at most one timeout.
class Accessibility : public QObject
{
    Q_OBJECT

public:
    // Attributes, and the type of the value each one gives.
    static inline const QString ParentAttribute = QStringLiteral("AXParent"); // AccessibleElementRef
    static inline const QString RoleAttribute = QStringLiteral("AXRole"); // QString, one of the roles below
    static inline const QString ValueAttribute = QStringLiteral("AXValue"); // QString
    // QList<AccessibleTextRange>; empty when nothing is selected
    static inline const QString SelectedTextRangesAttribute = QStringLiteral("AXSelectedTextRanges");
    // AccessibleTextRange: the first selection, or the caret as an empty range
    static inline const QString SelectedTextRangeAttribute = QStringLiteral("AXSelectedTextRange");
    static inline const QString SelectedTextAttribute = QStringLiteral("AXSelectedText"); // QString
    static inline const QString FocusedAttribute = QStringLiteral("AXFocused"); // bool

    // Roles. Elements of other kinds give a role name of their own that equals none of these.
    static inline const QString StaticTextRole = QStringLiteral("AXStaticText");
    static inline const QString TextAreaRole = QStringLiteral("AXTextArea");
    static inline const QString TextFieldRole = QStringLiteral("AXTextField");
    static inline const QString WebAreaRole = QStringLiteral("AXWebArea");
    // A password field: never text that may be read or shown.
    static inline const QString SecureTextFieldRole = QStringLiteral("AXSecureTextField");

    ~Accessibility() override = default;

    // The attributes the element declares; none when the query fails.
    virtual std::optional<QStringList> attributeNames(const AccessibleElementRef &element) = 0;
    // The attribute's value, read without first checking that the element declares it.
    virtual QVariant attributeValue(const AccessibleElementRef &element, const QString &attribute) = 0;
    // Whether the attribute may be set; false when the query fails.
    virtual bool isAttributeSettable(const AccessibleElementRef &element, const QString &attribute) = 0;
    // The deepest element of the application with this process id at the point (desktop pixels,
    // origin top left); null when there is none or the application exports no accessibility.
    virtual AccessibleElementRef elementAt(qint64 pid, const QPoint &position) = 0;

    // While on, selectedTextChanged() reports every change of selected text in every application,
    // and applications that export their accessibility only on request are asked to.
    virtual void setSelectionWatching(bool on) = 0;
    // The element that has the keyboard focus in the application with this process id; null when
    // focus tracking does not run or that application's focused element is not known.
    virtual AccessibleElementRef focusedElement(qint64 pid) = 0;

    // Follows which element has the keyboard focus in every application, for focusedElement() and
    // queryCaret(). Cheap; it stays on until the service goes.
    virtual void startFocusTracking() = 0;

    using CaretReply = std::function<void(const CaretAnswer &)>;
    // Asks where the caret stands in the focused text element of the application with this
    // process id. Never blocks: the reply runs on the main thread exactly once, never before this
    // call returns, and at the latest timeoutMs later; it gets no caret when the focused element
    // belongs to another application, is not text or a password field, focus tracking does not
    // run, or the application does not answer in time. A responsive application answers within a
    // millisecond or two. The caret is read when the application handles the question, so ask
    // after it has handled the keys whose effect is wanted.
    virtual void queryCaret(qint64 pid, int timeoutMs, CaretReply reply) = 0;

signals:
    // The selected text of the element changed; pid is its application's process id.
    void selectedTextChanged(const AccessibleElementRef &element, qint64 pid);
};

Q_DECLARE_METATYPE(AccessibleElementRef)
Q_DECLARE_METATYPE(AccessibleTextRange)

template<> std::unique_ptr<Accessibility> Platform::createDefault<Accessibility>();
