#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <functional>
#include <type_traits>

// Ties a control to one value of a settings object (MSettings or
// IOSMenuSettingsHolder) in both directions, in one line:
//
//     SettingBinding::bind(box, MSettings::instance(), &MSettings::isInsertSpace,
//     &MSettings::setIsInsertSpace);
//
// The control shows the value at once and again whenever the settings
// announce a change; what the user changes goes to the setter. Getter and
// setter may also be callables taking the settings object, for a switch
// stored inverted. Saving stays with the caller, as after any setter. Give a
// spin box or slider its range before binding it, so the value is not clamped.
namespace SettingBinding {

namespace detail {

template<class Settings, class Get> using ValueOf = std::decay_t<std::invoke_result_t<Get, Settings &>>;

// `read` takes the value from the control and `show` puts it there; the
// control is written only when it shows something else, so the two
// directions never feed each other.
template<class Settings, class Get, class Set, class Control, class Signal, class Read, class Show>
void tie(Control *control, Settings &settings, Get get, Set set, Signal changedSignal, Read read, Show show)
{
    const auto refresh = [control, &settings, get, read, show] {
        const auto value = std::invoke(get, settings);
        if (read(control) != value)
            show(control, value);
    };
    refresh();
    QObject::connect(&settings, &Settings::changed, control, refresh);
    QObject::connect(control, changedSignal, &settings,
        [control, &settings, set, read] { std::invoke(set, settings, read(control)); });
}

} // namespace detail

// A check box, radio button or checkable button: a bool setting.
template<class Settings, class Get, class Set>
void bind(QAbstractButton *button, Settings &settings, Get get, Set set)
{
    detail::tie(
        button, settings, get, set, &QAbstractButton::toggled,
        [](QAbstractButton *control) { return control->isChecked(); },
        [](QAbstractButton *control, bool checked) { control->setChecked(checked); });
}

// A spin box: a whole-number setting.
template<class Settings, class Get, class Set> void bind(QSpinBox *box, Settings &settings, Get get, Set set)
{
    detail::tie(
        box, settings, get, set, &QSpinBox::valueChanged, [](QSpinBox *control) { return control->value(); },
        [](QSpinBox *control, auto value) { control->setValue(int(value)); });
}

// A line edit: a text setting.
template<class Settings, class Get, class Set>
void bind(QLineEdit *edit, Settings &settings, Get get, Set set)
{
    detail::tie(
        edit, settings, get, set, &QLineEdit::textChanged, [](QLineEdit *control) { return control->text(); },
        [](QLineEdit *control, const QString &text) { control->setText(text); });
}

// A combo box: a text setting by the item's text, a number by the item's index.
template<class Settings, class Get, class Set>
void bind(QComboBox *combo, Settings &settings, Get get, Set set)
{
    if constexpr (std::is_same_v<detail::ValueOf<Settings, Get>, QString>) {
        detail::tie(
            combo, settings, get, set, &QComboBox::currentTextChanged,
            [](QComboBox *control) { return control->currentText(); },
            [](QComboBox *control, const QString &text) { control->setCurrentText(text); });
    } else {
        detail::tie(
            combo, settings, get, set, &QComboBox::currentIndexChanged,
            [](QComboBox *control) { return control->currentIndex(); },
            [](QComboBox *control, auto index) { control->setCurrentIndex(int(index)); });
    }
}

// A slider: a whole number as it is; a fraction from 0 to 1 spread over the
// slider's range from 0 to its maximum.
template<class Settings, class Get, class Set>
void bind(QAbstractSlider *slider, Settings &settings, Get get, Set set)
{
    using Value = detail::ValueOf<Settings, Get>;
    if constexpr (std::is_floating_point_v<Value>) {
        detail::tie(
            slider, settings, get, set, &QAbstractSlider::valueChanged,
            [](QAbstractSlider *control) { return Value(control->value()) / Value(control->maximum()); },
            [](QAbstractSlider *control, Value fraction) {
                control->setValue(qRound(fraction * control->maximum()));
            });
    } else {
        detail::tie(
            slider, settings, get, set, &QAbstractSlider::valueChanged,
            [](QAbstractSlider *control) { return control->value(); },
            [](QAbstractSlider *control, auto value) { control->setValue(int(value)); });
    }
}

} // namespace SettingBinding
