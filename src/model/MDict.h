#pragma once

#include "foundation/Result.h"
#include "foundation/SearchPredicate.h"
#include "model/ShortcutSource.h"

#include <memory>
#include <optional>

// The one shortcut tree of the running program: the root nodes in order, the
// search filter of the Shortcuts tab and the shortcut file behind them. It is
// made (and the shortcut file loaded) at first use, and it is the source the
// engine looks typed words up in. Main thread only.
class MDict : public ShortcutSource
{
public:
    static inline const QString ContentChangedNotification
        = QStringLiteral("ShortcutDictContentChangedNotification");
    static inline const QString DemoGroupName = QStringLiteral("Demo Shortcuts");
    static inline const QString ZimroGroupName = QStringLiteral("Zimro");
    static constexpr const char *LoadLog = "loadDataWithPath : %s ";
    static constexpr const char *SaveLog = "saveDictionary writeToFile : %s";

    using Roots = std::shared_ptr<ShortcutNodeList>;

    static MDict &instance();
    // Drops the instance, so the next use loads the shortcut file again.
    static void resetForTesting();

    ~MDict() override;

    // The roots as stored, unfiltered. The array given to setMyShortcuts is
    // this very array, so changes made to it through either side are shared.
    const ShortcutNodeList &myShortcuts() const override { return *m_roots; }
    ShortcutNodeList &myShortcuts() { return *m_roots; }
    static ShortcutNodeList &mainContent() { return instance().myShortcuts(); }
    // Keeps the array itself, then posts ContentChangedNotification.
    void setMyShortcuts(Roots roots);
    void setMyShortcuts(const ShortcutNodeList &roots);

    // Reads a shortcut file into new root nodes without touching the tree.
    // Missing and unreadable files give no roots; an unreadable shortcut file
    // is moved aside, so that the next save cannot write over it.
    ShortcutNodeList loadDataWithPath(const QString &path);
    // Writes every root (the full tree; the filter does not apply) as an XML
    // shortcut file, replacing the file in one step.
    Result<void> saveDictionary(const QString &path) const;

    // Absent until first set; the no-filter predicate shows everything.
    static const std::optional<SearchPredicate> &predicate();
    // Stores the predicate and posts ContentChangedNotification, even when it is unchanged.
    static void setPredicate(const std::optional<SearchPredicate> &predicate);

    // Whether a load since the instance was made met a root group named DemoGroupName.
    static bool DemoShortCutsExists();

    // Appends a group ZimroGroupName holding the records of the earlier
    // product's dictionary file as shortcuts. When the file is missing or
    // unreadable the roots stay as they are and the error says why. Nothing
    // is saved here.
    static Result<void> addShortCutsFromZimro();

private:
    MDict();

    Roots m_roots;
    std::optional<SearchPredicate> m_predicate;
    const ShortcutSource *m_previousSource;
};
