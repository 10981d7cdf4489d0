// Records clips and saves the shortcut file without pause until it is killed,
// in the data folders of its environment. After each completed write it
// prints what is now on disk ("clip <text>", "shortcuts <count>"), so the
// test that kills it knows what must survive.
#include "foundation/NotificationCenter.h"
#include "model/MDict.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "model/StyledItem.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeWorkspace.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString run = app.arguments().value(1);
    FakeKeyValueStore::install();
    FakeHotKeyCenter::install();
    FakeAlerts::install();
    FakeWorkspace::install();
    StorageRegistry &registry = StorageRegistry::sharedRegistry();
    StringStoragePtr history
        = registry.storageWithName(StorageRegistry::HistoryName, StringStorage::ClippingsType);
    if (!history)
        history = registry.createStorageWithName(StorageRegistry::HistoryName, StringStorage::ClippingsType);
    MDict &dict = MDict::instance();
    // The test's kill moments count from here, not from the process start.
    std::printf("writing\n");
    std::fflush(stdout);
    for (int n = 0;; ++n) {
        const QString text = QStringLiteral("run %1 clip %2").arg(run).arg(n);
        history->insertStringData(*StyledItem::archivedText(StyledText(text)), QVariantList { "text/plain" });
        registry.flush();
        std::printf("clip %s\n", qPrintable(text));
        std::fflush(stdout);
        ShortcutNodeList roots = dict.myShortcuts();
        roots.append(ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(text, QString(text))));
        dict.setMyShortcuts(roots);
        if (dict.saveDictionary(Path::shortcutPath()).ok()) {
            std::printf("shortcuts %lld\n", qlonglong(roots.size()));
            std::fflush(stdout);
        }
    }
}
