/*
 * Picks an importer by the end of the file name and builds shortcut nodes. The Importer concept
 * checks at compile time that each listed class has a static importWithPath returning
 * ShortcutNode::Ptr, and the table keeps a pointer to that function. canImport, importWithPath and
 * ImporterSuffixes all read the same table, so one new entry reaches all three.
 */
#include "MKImport.h"

#include "backup/AHK.h"
#include "backup/SysShortImport.h"
#include "backup/TextExpander.h"
#include "backup/TypeIt4MeImport.h"
#include "model/MDict.h"

#include <QFileInfo>
#include <concepts>

namespace {

// What an importer class offers.
template<class T>
concept Importer = requires(const QString &path)
{
    {
        T::importWithPath(path)
        } -> std::same_as<ShortcutNode::Ptr>;
};

struct Entry
{
    QString suffix;
    ShortcutNode::Ptr (*importWithPath)(const QString &path);
};

template<Importer T> Entry entry(const char *suffix)
{
    return { QString::fromLatin1(suffix), &T::importWithPath };
}

// In the order the suffixes are tested.
const QList<Entry> &importers()
{
    // The first suffix that matches wins, and endsWith compares case-sensitively here: "keys.AHK"
    // matches no entry.
    static const QList<Entry> table { entry<AHK>(".ahk"), entry<TextExpander>(".textexpander"),
        entry<TextExpander>(".textexpbackup"), entry<TypeIt4MeImport>(".typeit4me"),
        entry<SysShortImport>(".plist") };
    return table;
}

const Entry *importerFor(const QString &path)
{
    for (const Entry &importer : importers()) {
        if (path.endsWith(importer.suffix))
            return &importer;
    }
    return nullptr;
}

} // namespace

// importers() is a function-local static, so this table is built on its first use whatever the
// order of static initialisation.
const QStringList MKImport::ImporterSuffixes = [] {
    QStringList suffixes;
    for (const Entry &importer : importers())
        suffixes << importer.suffix;
    return suffixes;
}();

bool MKImport::canImport(const QString &path)
{
    return importerFor(path);
}

ShortcutNode::Ptr MKImport::importWithPath(const QString &path)
{
    const Entry *importer = importerFor(path);
    // Null when no suffix matches.
    return importer ? importer->importWithPath(path) : nullptr;
}

ShortcutNode::Ptr MKImport::importIntoTree(const QString &path)
{
    ShortcutNode::Ptr group = importWithPath(path);
    if (group) {
        MDict &dict = MDict::instance();
        // Appended after the last top-level group; nothing is inserted when the import gives null.
        dict.insertNode(group, nullptr, dict.myShortcuts().size());
    }
    return group;
}

ShortcutNode::Ptr MKImport::newGroup(const QString &name, qint64 rule, const QStringList &apps)
{
    return ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(name, rule, apps));
}

ShortcutNode::Ptr MKImport::newShortcut(
    const QString &name, const std::optional<PlainOrStyledText> &expansion)
{
    return ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(name, expansion));
}

ShortcutNode::Ptr MKImport::newGroupNamedAfter(const QString &path)
{
    // completeBaseName keeps every dot but the last: "/a/my.snips.ahk" gives "my.snips".
    return newGroup(QFileInfo(path).completeBaseName());
}
