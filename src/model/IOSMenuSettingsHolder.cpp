/*
 * Loads, keeps and stores the menu button settings in the platform key-value store: colours as
 * keyed archives of four components, size type, opacity, on/off switches and the available
 * actions. load takes a default wherever a value is missing or of another type and passes each
 * result to a setter. Each setter keeps the value and writes it back. The size helpers turn a size
 * type and a title into a button size.
 */
#include "IOSMenuSettingsHolder.h"

#include "foundation/KeyedArchiveRegistry.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/Logging.h"
#include "model/ButtonTextMetrics.h"
#include "model/ModelObjects.h"
#include "platform/KeyValueStore.h"

#include <memory>

namespace {

using H = IOSMenuSettingsHolder;

// One boolean setting for load: the member that holds it, its store key and the value taken when
// nothing usable is stored.
struct SwitchRow
{
    bool IOSMenuSettingsHolder::*member;
    QString key;
    bool defaultValue;
};

void registerColorClass()
{
    KeyedArchiveRegistry::registerClass<QColor>(
        H::ColorClass, {},
        [](const QColor &color, KeyedArchiver &archiver) {
            archiver.encodeDouble(H::RedField, color.redF());
            archiver.encodeDouble(H::GreenField, color.greenF());
            archiver.encodeDouble(H::BlueField, color.blueF());
            archiver.encodeDouble(H::AlphaField, color.alphaF());
        },
        [](KeyedUnarchiver &unarchiver) {
            double components[4];
            const QString fields[4] = { H::RedField, H::GreenField, H::BlueField, H::AlphaField };
            for (int i = 0; i < 4; ++i) {
                components[i] = unarchiver.decodeDouble(fields[i]);
                // The negated range test also rejects NaN, since every comparison with NaN is
                // false. Any failed component makes the result an invalid QColor.
                if (!(components[i] >= 0 && components[i] <= 1))
                    unarchiver.fail(QStringLiteral("A colour component lies outside 0 to 1."));
            }
            return unarchiver.failed()
                ? QColor()
                : QColor::fromRgbF(components[0], components[1], components[2], components[3]);
        });
}

QVariant stored(const QString &key, QMetaType type)
{
    const QVariant value = Platform::get<KeyValueStore>().value(key);
    // A value of any other type counts as absent, so the caller falls back to its default.
    return value.metaType() == type ? value : QVariant();
}

QColor storedColor(const QString &key, const QColor &defaultColor)
{
    const QVariant data = stored(key, QMetaType::fromType<QByteArray>());
    if (!data.isValid())
        return defaultColor;
    const Result<QVariant> color = KeyedUnarchiver::unarchiveObject(data.toByteArray());
    // An archive that fails to decode and one holding a non-colour object both fall back to the
    // default, with a warning.
    if (!color || color->metaType() != QMetaType::fromType<QColor>()) {
        qCWarning(lcModel) << "The colour under" << key << "does not unarchive; the default is used."
                           << color.error();
        return defaultColor;
    }
    return color->value<QColor>();
}

QList<int> storedActions()
{
    const QVariant actions = stored(H::ActionsAvailableKey, QMetaType::fromType<QVariantList>());
    // A missing list gives the single action 0. A stored list keeps only its 64-bit integer
    // entries, so a list of other values gives an empty one.
    if (!actions.isValid())
        return { 0 };
    QList<int> numbers;
    for (const QVariant &number : actions.toList()) {
        if (number.metaType() == QMetaType::fromType<qint64>())
            numbers.append(int(number.toLongLong()));
    }
    return numbers;
}

} // namespace

IOSMenuSettingsHolder &IOSMenuSettingsHolder::commonHolder()
{
    return ModelObjects::current().menuSettings();
}

void IOSMenuSettingsHolder::resetForTesting()
{
    ModelObjects::current().forget<IOSMenuSettingsHolder>();
}

IOSMenuSettingsHolder::IOSMenuSettingsHolder()
{
    // A function-local static is initialised once, so the colour class is registered only by the
    // first holder, even after a reset.
    static const bool registered = (registerColorClass(), true);
    Q_UNUSED(registered)
}

void IOSMenuSettingsHolder::load()
{
    // The default button colour is opaque green (red 0, green 0.5, blue 0), and the default text
    // colour is opaque white.
    setButtonColor(storedColor(ButtonColorKey, QColor::fromRgbF(0, 0.5, 0, 1)));
    const QVariant size = stored(ButtonSizeKey, QMetaType::fromType<qint64>());
    setButtonSizeType(size.isValid() ? int(size.toLongLong()) : 0);
    const QVariant opacity = stored(ButtonOpacityKey, QMetaType::fromType<double>());
    setOpacity(opacity.isValid() ? opacity.toFloat() : 1.0f);
    setTextColor(storedColor(ButtonTextColorKey, QColor::fromRgbF(1, 1, 1, 1)));

    static const SwitchRow switches[] = {
        { &H::m_isMenuActive, IsActiveKey, true },
        { &H::m_isClipActive, IsClipActiveKey, false },
        { &H::m_isBackupActive, IsBackupKey, true },
        { &H::m_isNotesActive, IsNotesActiveKey, true },
        { &H::m_isScriptActive, IsScriptActiveKey, true },
        { &H::m_isShortcutActive, IsShortCutActiveKey, false },
        { &H::m_isReminderActive, IsReminderActiveKey, true },
        { &H::m_generalLocCloud, GeneralLocCloudKey, true },
        { &H::m_shortCutLocCloud, ShortCutLocCloudKey, true },
        { &H::m_stringLocCloud, StringLocCloudKey, true },
    };
    for (const SwitchRow &row : switches) {
        const QVariant value = stored(row.key, QMetaType::fromType<bool>());
        // Each switch goes through setSwitch, so a default taken here is written to the store as
        // well.
        setSwitch(row.member, row.key, value.isValid() ? value.toBool() : row.defaultValue);
    }
    setActionsAvailable(storedActions());
}

void IOSMenuSettingsHolder::write(const QString &key, const QVariant &value)
{
    KeyValueStore &store = Platform::get<KeyValueStore>();
    // A refused value is only logged; the store is still synchronised.
    if (!store.setValue(key, value))
        qCWarning(lcModel) << "The settings store refused the value of" << key;
    store.synchronize();
}

void IOSMenuSettingsHolder::setSwitch(bool IOSMenuSettingsHolder::*member, const QString &key, bool value)
{
    keep(member, key, value);
    write(key, value);
}

void IOSMenuSettingsHolder::setButtonColor(const QColor &color)
{
    setColor(&IOSMenuSettingsHolder::m_buttonColor, ButtonColorKey, color);
}

void IOSMenuSettingsHolder::setTextColor(const QColor &color)
{
    setColor(&IOSMenuSettingsHolder::m_textColor, ButtonTextColorKey, color);
}

void IOSMenuSettingsHolder::setColor(
    QColor IOSMenuSettingsHolder::*member, const QString &key, const QColor &color)
{
    // An invalid colour changes nothing, neither the kept value nor the store.
    if (!color.isValid())
        return;
    keep(member, key, color);
    const Result<QByteArray> archive = KeyedArchiver::archivedData(QVariant::fromValue(color));
    if (archive)
        write(key, *archive);
    else
        qCWarning(lcModel) << "The colour under" << key << "could not be archived:" << archive.error();
}

void IOSMenuSettingsHolder::setButtonSizeType(int type)
{
    keep(&IOSMenuSettingsHolder::m_buttonSizeType, ButtonSizeKey, type);
    // Written as qint64 because load accepts only that type for this key.
    write(ButtonSizeKey, qint64(type));
}

void IOSMenuSettingsHolder::setOpacity(float opacity)
{
    // Clamped to 0 to 1, e.g. 1.5 is kept as 1.0 and -0.2 as 0.
    keep(&IOSMenuSettingsHolder::m_opacity, ButtonOpacityKey, qBound(0.0f, opacity, 1.0f));
    write(ButtonOpacityKey, double(m_opacity));
}

void IOSMenuSettingsHolder::setActionsAvailable(const QList<int> &actions)
{
    keep(&IOSMenuSettingsHolder::m_actionsAvailable, ActionsAvailableKey, actions);
    QVariantList numbers;
    // Each action is widened to qint64, so storedActions, which keeps only qint64 entries, reads
    // them all back.
    for (int action : actions)
        numbers.append(qint64(action));
    write(ActionsAvailableKey, numbers);
}

QColor IOSMenuSettingsHolder::trueButtonColor() const
{
    QColor color = m_buttonColor;
    // The opacity replaces the colour's own alpha, e.g. a stored alpha of 1 with opacity 0.4 gives
    // alpha 0.4.
    color.setAlphaF(m_opacity);
    return color;
}

QSizeF IOSMenuSettingsHolder::buttonSizeForType(int sizeType, const QString &text)
{
    struct Shape
    {
        qreal margin;
        qreal height;
    };
    // Type 1 adds 25 to the text width and is 28 high, and type 2 adds 35 and is 34 high. Every
    // other type adds 15 and is 20 high.
    const Shape shape = sizeType == 1 ? Shape { 25, 28 }
        : sizeType == 2               ? Shape { 35, 34 }
                                      : Shape { 15, 20 };
    // Types without a font size of their own are measured like the small buttons they are drawn as.
    const int pointSize = fontSizeForType(sizeType) > 0 ? fontSizeForType(sizeType) : fontSizeForType(0);
    // E.g. type 5 has no font size, so its title is measured at 10 points, then gets margin 15 and
    // height 20.
    return { ButtonTextMetrics::textWidth(text, pointSize) + shape.margin, shape.height };
}

int IOSMenuSettingsHolder::fontSizeForType(int sizeType)
{
    switch (sizeType) {
    case 0:
        return 10;
    case 1:
        return 14;
    case 2:
        return 17;
    default:
        // 0 marks a type with no size of its own; ButtonTextMetrics::font leaves the application
        // font's size unchanged for it.
        return 0;
    }
}
