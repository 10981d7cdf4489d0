#pragma once

#include <QAbstractButton>

// A checkable button drawn as an on/off switch: a rounded track with a knob
// that sits on the right, over the highlight colour, while the button is
// checked. It is toggled like any button: a click, or Space while it has focus.
class FeatureSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit FeatureSwitch(QWidget *parent = nullptr);
    // A switch named for screen readers; the name also serves as its tool tip.
    explicit FeatureSwitch(const QString &accessibleName, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The whole switch answers clicks, not only a text area.
    bool hitButton(const QPoint &pos) const override;
};
