#pragma once

#include "ui/widgets/LinkController.h"

#include <QColor>
#include <QPointer>
#include <QTextEdit>

class StyledText;

// An expansion editor: a text edit that shows a grey placeholder while it is empty and has no focus,
// changes the font family or size of the selection or of what is typed next, and links its selection
// through the "Links" window. Tab types a tab, so Ctrl+Tab and Ctrl+Shift+Tab move the keyboard on.
class TextViewWithPlaceHolder : public QTextEdit
{
    Q_OBJECT

public:
    // Sizes stay within these points; a requested size from SizeIgnoredFrom on changes nothing.
    static constexpr int MinFontSize = 1;
    static constexpr int MaxFontSize = 999;
    static constexpr int SizeIgnoredFrom = 9999;
    static inline const QColor PlaceholderColor = QColor(Qt::gray);

    explicit TextViewWithPlaceHolder(QWidget *parent = nullptr);
    ~TextViewWithPlaceHolder() override;

    void setNullPlaceHolderText(const QString &text);
    const QString &nullPlaceHolderText() const { return m_nullPlaceHolderText; }

    void changeFontName(const QString &family) { changeFontSizeExample(0, family); }
    void changeFontSize(int size) { changeFontSizeExample(size, QString()); }
    // A size from 1 below SizeIgnoredFrom is set as it stands; any other size is a step added to the size of
    // each selected run (so 0 changes no size). A non-empty family replaces the family. Without a
    // selection only a size set as it stands and the family reach what is typed next.
    void changeFontSizeExample(int size, const QString &family);

    // Opens the "Links" window with a copy of the selection.
    void addLink();
    // Replaces the selection with the text, its attributes kept.
    void insertStyledText(const StyledText &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void changeSelectedRuns(int size, const QString &family);
    void changeTypingFont(int size, const QString &family);
    static bool isSizeSetAsItStands(int size) { return size > 0 && size < SizeIgnoredFrom; }

    QString m_nullPlaceHolderText;
    QPointer<LinkController> m_linkController;
};
