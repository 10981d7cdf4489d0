#pragma once

#include "model/StorageItem.h"

#include <QStringList>

// A script of a script type: its text in a script file, its name in a text
// file beside it, both UTF-8 (which reads files of plain ASCII as they are).
class ScriptDescription : public StorageItem
{
public:
    static inline const QString ClassName = QStringLiteral("ScriptDescription");
    static inline const QString NameFileSuffix = QStringLiteral(".txt");
    static inline const QString LanguageTypeKey = QStringLiteral("languageType");
    static inline const QStringList LanguageTypes = { QStringLiteral("AppleScript"), QStringLiteral("Shell"),
        QStringLiteral("Python"), QStringLiteral("Swift"), QStringLiteral("Ruby"), QStringLiteral("Perl"),
        QStringLiteral("PHP") };

    const QString &languageType() const { return fields().languageType; }
    void setLanguageType(const QString &type) { fields().languageType = type; }

    // Absent when the script file is missing or unreadable.
    std::optional<QString> script() const;
    // Writes the script file in one step and tells observers.
    void setScript(const QString &script);
    // Absent when the name file is missing or unreadable.
    std::optional<QString> name() const;
    // An absent name writes nothing; observers are told in every case.
    void setName(const std::optional<QString> &name);

    QString descriptionPath() const override;
    QString className() const override { return ClassName; }
    QVariant toArchivable() override;
    static void registerArchivedClass();

protected:
    Thawer thawer() const override { return &withFields<ScriptDescription>; }
};

Q_DECLARE_METATYPE(QSharedPointer<ScriptDescription>)
