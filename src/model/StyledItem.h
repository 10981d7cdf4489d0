#pragma once

#include "foundation/KeyedArchiveRegistry.h"
#include "foundation/StyledText.h"
#include "model/PlainOrStyledText.h"
#include "model/StorageItem.h"

#include <QSizeF>

// A clip or a note: styled text with pictures in its text file, and a name
// that is either plain text (UTF-8) or styled text. Styled contents are kept
// as keyed archives of StyledText.
class StyledItem : public StorageItem
{
public:
    static inline const QString NameFileSuffix = QStringLiteral("_desc.rtfd");
    static inline const QString IsAttributedKey = QStringLiteral("isAttributed");
    // Pictures in a styled name are scaled so their shorter side is this long.
    static constexpr QSizeF NamePictureSize { 32, 32 };

    // True when the name file holds styled text.
    bool isAttributed() const { return fields().isAttributed; }
    void setIsAttributed(bool attributed) { fields().isAttributed = attributed; }

    // Absent when the text file is missing or unreadable.
    std::optional<StyledText> string() const;
    // Writes the text file in one step and tells observers. A text that cannot
    // be archived leaves the file as it was.
    void setString(const StyledText &text);
    // Absent when the name file is missing or unreadable.
    std::optional<PlainOrStyledText> name() const;
    // A styled name is written with its pictures scaled down; an absent one
    // writes nothing. Observers are told in every case.
    void setName(const std::optional<PlainOrStyledText> &name);

    QString descriptionPath() const override;

    // Styled text as the bytes of its file, and back (absent when they hold
    // none). NUL characters are dropped; a text whose styles cannot be
    // archived is archived plain rather than lost; absent only when even that fails.
    static std::optional<QByteArray> archivedText(const StyledText &text);
    static std::optional<StyledText> unarchivedText(const QByteArray &bytes);

protected:
    // Called after the text file has been written, with its size.
    virtual void stringWritten(qint64 bytes) { Q_UNUSED(bytes) }

    void encodeFields(KeyedArchiver &archiver) const;
    void decodeFields(KeyedUnarchiver &unarchiver);

    // Registers a clip or note class with the keyed archive under its class name, archived through the
    // fields above; an item held twice is archived once.
    template<class Item> static void registerStyledItemClass()
    {
        using Ptr = QSharedPointer<Item>;
        KeyedArchiveRegistry::registerClass<Ptr>(
            Item::ClassName, {},
            [](const Ptr &item, KeyedArchiver &archiver) { item->encodeFields(archiver); },
            [](KeyedUnarchiver &unarchiver) {
                auto item = Ptr::create();
                item->decodeFields(unarchiver);
                return item;
            },
            [](const Ptr &item) -> const void * { return item.data(); });
    }

    // The item as the archive holds it: a shared pointer of its own class.
    template<class Item> QVariant archivable()
    {
        return QVariant::fromValue(sharedFromThis().template staticCast<Item>());
    }
};
