/*
 * Keeps the shortcut tree and its file in step. Each structural edit first checks with holds that
 * its nodes belong to the roots. It then sends an about-to signal, changes the lists through
 * detach and attach, sends the done signal, posts ContentChangedNotification and calls saveSoon;
 * updateNode sends only nodeChanged. Scheduled saves go through m_writer, which asks snapshot for
 * copies of the tree on the main thread and turns them into XML away from it, while saveDictionary
 * writes at once after settling that writer.
 */
#include "MDict.h"

#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "model/MKDictRecord.h"
#include "model/ModelObjects.h"
#include "model/Path.h"
#include "model/toDictFile.h"
#include "model/toNode.h"
#include "platform/Alerts.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Paths are compared in absolute form, so a relative and an absolute spelling of the shortcut file
// both count as it.
bool isShortcutFile(const QString &path)
{
    return QFileInfo(path).absoluteFilePath() == QFileInfo(Path::shortcutPath()).absoluteFilePath();
}

void postContentChanged()
{
    NotificationCenter::defaultCenter().post(MDict::ContentChangedNotification);
}

// The node and its descendants with copies of their data, which the editor may change meanwhile.
ShortcutNode::Ptr copyOf(const ShortcutNode &node)
{
    const std::shared_ptr<ShortcutTreeNode> &data = node.representedObject();
    // A node without data gets a copy without data; children are copied depth-first in their
    // order.
    ShortcutNode::Ptr copy = ShortcutNode::create(data ? std::make_shared<ShortcutTreeNode>(*data) : nullptr);
    for (const ShortcutNode::Ptr &child : node.childNodes())
        copy->appendChild(copyOf(*child));
    return copy;
}

// The shortcut file's root array: one dictionary per root.
QVariantList fileArray(const ShortcutNodeList &roots)
{
    QVariantList array;
    array.reserve(roots.size());
    for (const ShortcutNode::Ptr &root : roots)
        array.append(QVariant::fromValue(toDict::dictFromShortcutNode(*root)));
    return array;
}

} // namespace

MDict &MDict::instance()
{
    return ModelObjects::current().dictionary();
}

void MDict::resetForTesting()
{
    ModelObjects::current().forget<MDict>();
}

void MDict::loadShortcutFile()
{
    // A missing or unreadable file gives an empty tree, and nothing is scheduled, so loading alone
    // never rewrites the file.
    resetRoots(std::make_shared<ShortcutNodeList>(loadDataWithPath(Path::shortcutPath())));
}

MDict::MDict()
    : m_roots(std::make_shared<ShortcutNodeList>())
    , m_writer([this] { return snapshot(); }, SaveDelay)
{
    // Each background write reports its outcome here, on the object's thread.
    connect(&m_writer, &BackgroundFileWriter::written, this, &MDict::backgroundSaveEnded);
}

MDict::~MDict()
{
    // Written while the roots are still there.
    m_writer.flush();
}

void MDict::setMyShortcuts(Roots roots)
{
    resetRoots(std::move(roots));
    // Unlike loadShortcutFile, a tree set from outside is written back soon.
    saveSoon();
}

void MDict::resetRoots(Roots roots)
{
    emit treeAboutToBeReset();
    // A null array becomes an empty one, so m_roots is never null and myShortcuts and siblingsOf
    // can dereference it freely.
    m_roots = roots ? std::move(roots) : std::make_shared<ShortcutNodeList>();
    emit treeReset();
    postContentChanged();
}

void MDict::setMyShortcuts(const ShortcutNodeList &roots)
{
    // A new array holding the same node pointers, so later changes to the caller's list do not
    // reach the tree.
    setMyShortcuts(std::make_shared<ShortcutNodeList>(roots));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, as MDict.h says
void MDict::insertNode(ShortcutNode::Ptr node, ShortcutNode::Ptr parent, qsizetype row)
{
    // A null parent means the roots; a parent outside the tree makes the whole call do nothing.
    if (!node || (parent && !holds(parent)))
        return;
    if (holds(node)) {
        moveNode(node, parent, row);
        return;
    }
    // With 3 siblings, a row of 10 becomes 3 (appended) and a row of -1 becomes 0.
    row = std::clamp<qsizetype>(row, 0, siblingsOf(parent).size());
    emit nodeAboutToBeInserted(parent.get(), int(row));
    attach(node, parent, row);
    emit nodeInserted(parent.get(), int(row));
    postContentChanged();
    saveSoon();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, as MDict.h says
void MDict::removeNode(ShortcutNode::Ptr node)
{
    if (!holds(node))
        return;
    // Parent and row are read before detaching, since afterwards rowOf would no longer find the
    // node.
    const ShortcutNode::Ptr parent = node->parentNode();
    const int row = rowOf(node);
    emit nodeAboutToBeRemoved(parent.get(), row);
    detach(node);
    emit nodeRemoved(parent.get(), row);
    postContentChanged();
    saveSoon();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value, as MDict.h says
void MDict::moveNode(ShortcutNode::Ptr node, ShortcutNode::Ptr parent, qsizetype row)
{
    if (!holds(node) || (parent && !holds(parent)))
        return;
    // Walking up from the target parent: if the node is met, the move would hang the node under
    // itself and cut its subtree off from the roots.
    for (ShortcutNode::Ptr above = parent; above; above = above->parentNode()) {
        if (above == node)
            return;
    }
    const ShortcutNode::Ptr from = node->parentNode();
    const int fromRow = rowOf(node);
    // Within the same list the node's own place does not count. Example: siblings [a, b, c],
    // moving a to row 5 gives places 2 and toRow 2, so the list ends as [b, c, a].
    const qsizetype places = siblingsOf(parent).size() - (from == parent ? 1 : 0);
    const int toRow = int(std::clamp<qsizetype>(row, 0, places));
    // A move to where the node already stands sends no signals and schedules no save.
    if (from == parent && fromRow == toRow)
        return;
    emit nodeAboutToBeMoved(from.get(), fromRow, parent.get(), toRow);
    // Detaching first makes toRow an index into the list without the node, matching how places was
    // counted.
    detach(node);
    attach(node, parent, toRow);
    emit nodeMoved(from.get(), fromRow, parent.get(), toRow);
    postContentChanged();
    saveSoon();
}

void MDict::updateNode(const ShortcutNode::Ptr &node, const std::function<void(ShortcutTreeNode &)> &edit)
{
    if (!holds(node) || !node->representedObject())
        return;
    ShortcutTreeNode &data = *node->representedObject();
    data.takeMadeStyled(); // only what this edit does is told
    edit(data);
    const ShortcutNode *parent = node->parentNode().get();
    const int row = rowOf(node);
    emit nodeChanged(parent, row);
    // Reads and clears the flag the edit may have set, so the next edit starts clean.
    if (data.takeMadeStyled())
        emit expansionMadeStyled(parent, row);
    saveSoon();
}

bool MDict::holds(const ShortcutNode::Ptr &node) const
{
    if (!node)
        return false;
    // Climbs to the topmost ancestor; only that one has to be among the roots, so a subtree cut
    // loose from the tree is not held.
    ShortcutNode::Ptr top = node;
    while (ShortcutNode::Ptr parent = top->parentNode())
        top = parent;
    return m_roots->contains(top);
}

const ShortcutNodeList &MDict::siblingsOf(const ShortcutNode::Ptr &parent) const
{
    return parent ? parent->childNodes() : *m_roots;
}

int MDict::rowOf(const ShortcutNode::Ptr &node) const
{
    // Gives -1 for a node not in its list; callers check holds first.
    return int(siblingsOf(node->parentNode()).indexOf(node));
}

void MDict::detach(const ShortcutNode::Ptr &node)
{
    if (node->parentNode())
        node->removeFromParent();
    else
        m_roots->removeOne(node);
}

void MDict::attach(const ShortcutNode::Ptr &node, const ShortcutNode::Ptr &parent, qsizetype row)
{
    if (parent) {
        parent->insertChild(node, row);
        return;
    }
    // A node coming from outside the tree may still hang under a parent there; it leaves that list
    // before joining the roots.
    node->removeFromParent();
    m_roots->insert(row, node);
}

ShortcutNodeList MDict::loadDataWithPath(const QString &path)
{
    qCInfo(lcModel, LoadLog, qUtf8Printable(path));
    ShortcutNodeList roots;
    // An empty path reads nothing and gives no roots.
    if (path.isEmpty())
        return roots;
    const PropertyList::ReadResult read = PropertyList::readFile(path);
    // A missing file is no error: it gives an empty tree and no warning.
    if (read.status == PropertyList::Status::Missing)
        return roots;
    if (!read.ok() || read.value.typeId() != QMetaType::QVariantList) {
        const QString reason = read.ok() ? QStringLiteral("its root is not an array") : read.error;
        qCWarning(lcModel).noquote()
            << QStringLiteral("Cannot read the shortcuts of %1: %2").arg(path, reason);
        // Only the shortcut file is moved aside; an unreadable file at any other path is left
        // where it is.
        if (isShortcutFile(path))
            PropertyList::moveAside(path, reason);
        return roots;
    }
    for (const QVariant &element : read.value.toList()) {
        // A root that is not a dictionary is skipped; the others are still loaded.
        if (element.metaType() != QMetaType::fromType<OrderedDict>()) {
            qCWarning(lcModel).noquote()
                << QStringLiteral("Skipping a root of %1 that is no dictionary").arg(path);
            continue;
        }
        // The metatype check above makes this cast valid.
        const OrderedDict &dict = *static_cast<const OrderedDict *>(element.constData());
        roots.append(toNode::shortcutNodeFromDict(dict));
        // The flag is only ever set here, never cleared, so one load that met the demo group keeps
        // it true.
        if (dict.value(toDict::NameKey) == DemoGroupName)
            m_demoShortcutsExist = true;
    }
    return roots;
}

Result<void> MDict::saveDictionary(const QString &path)
{
    // A write of an older tree still under way or due must not land after this one.
    if (isShortcutFile(path))
        m_writer.settle();
    Result<void> written = PropertyList::writeFile(path, fileArray(*m_roots));
    // The alert is shown and the failed result is still handed back to the caller.
    if (!written)
        tellSaveFailed(path, written.error());
    qCInfo(lcModel, SaveLog, qUtf8Printable(path));
    return written;
}

void MDict::saveSoon()
{
    m_writer.schedule();
}

BackgroundFileWriter::Snapshot MDict::snapshot() const
{
    // The copies are made here on the main thread, so later edits cannot change what the writing
    // thread turns into bytes.
    ShortcutNodeList copies;
    copies.reserve(m_roots->size());
    for (const ShortcutNode::Ptr &root : std::as_const(*m_roots))
        copies.append(copyOf(*root));
    // The copies are let go on the writing thread, as soon as the file's bytes are made.
    auto bytes = [copies = std::move(copies)]() mutable {
        Result<QByteArray> xml = PropertyList::toXml(fileArray(copies));
        copies.clear();
        return xml;
    };
    return { Path::shortcutPath(), std::move(bytes), true };
}

void MDict::backgroundSaveEnded(bool ok, const QString &error)
{
    if (ok) {
        // A success clears the flag, so the next failure is told again.
        m_saveFailureTold = false;
        qCDebug(lcModel, SaveLog, qUtf8Printable(Path::shortcutPath()));
        return;
    }
    // Only the first failure in a row is told: fail, fail, ok, fail gives alerts at the first and
    // the fourth.
    if (!std::exchange(m_saveFailureTold, true))
        tellSaveFailed(Path::shortcutPath(), error);
}

void MDict::tellSaveFailed(const QString &path, const QString &error) const
{
    const QString text = SaveFailedText.arg(path, error);
    qCWarning(lcModel).noquote() << text;
    Platform::get<Alerts>().show({ SaveFailedTitle, text });
}

const std::optional<SearchPredicate> &MDict::predicate()
{
    // Reached through instance, so the first use makes the dictionary and loads its file.
    return instance().m_predicate;
}

void MDict::setPredicate(const std::optional<SearchPredicate> &predicate)
{
    instance().m_predicate = predicate;
    postContentChanged();
}

bool MDict::DemoShortCutsExists()
{
    return instance().m_demoShortcutsExist;
}

Result<void> MDict::addShortCutsFromZimro()
{
    MDict &dict = instance();
    const QString path = Path::ZimroPath();
    // The roots are left untouched when there is nothing to import.
    if (!Path::pathExists(path))
        return Result<void>::failure(QStringLiteral("There is no dictionary to import at %1").arg(path));
    const Result<QList<MKDictRecord>> records = MKDictRecord::recordsFromFile(path);
    if (!records) {
        qCWarning(lcModel).noquote() << records.error();
        return Result<void>::failure(records.error());
    }
    ShortcutNode::Ptr group = ShortcutNode::create(
        ShortcutTreeNode::nodeDataGroup(ZimroGroupName, ShortcutTreeNode::AllApps, {}));
    for (const MKDictRecord &record : records.value()) {
        group->appendChild(ShortcutNode::create(
            ShortcutTreeNode::nodeDataShortcut(record.replaceWord().value_or(QString()), record.withWord())));
    }
    // Appended after the last root through insertNode, so the lists are told and the notification
    // is posted.
    dict.insertNode(group, nullptr, dict.myShortcuts().size());
    return {};
}
