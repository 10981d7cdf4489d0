#include "MDict.h"

#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "model/MKDictRecord.h"
#include "model/Path.h"
#include "model/toDictFile.h"
#include "model/toNode.h"

#include <QFileInfo>

namespace {

std::unique_ptr<MDict> &theInstance()
{
    static std::unique_ptr<MDict> instance;
    return instance;
}

bool &demoShortcutsExist()
{
    static bool exist = false;
    return exist;
}

bool isShortcutFile(const QString &path)
{
    return QFileInfo(path).absoluteFilePath() == QFileInfo(Path::shortcutPath()).absoluteFilePath();
}

void postContentChanged()
{
    NotificationCenter::defaultCenter().post(MDict::ContentChangedNotification);
}

} // namespace

MDict &MDict::instance()
{
    std::unique_ptr<MDict> &instance = theInstance();
    if (!instance) {
        instance.reset(new MDict());
        // The roots are set only once the instance can be reached, so that
        // observers of the notification may use it.
        instance->setMyShortcuts(instance->loadDataWithPath(Path::shortcutPath()));
    }
    return *instance;
}

void MDict::resetForTesting()
{
    theInstance().reset();
}

MDict::MDict()
    : m_roots(std::make_shared<ShortcutNodeList>())
    , m_previousSource(ShortcutSource::install(this))
{
    demoShortcutsExist() = false;
}

MDict::~MDict()
{
    if (&ShortcutSource::instance() == this)
        ShortcutSource::install(m_previousSource);
}

void MDict::setMyShortcuts(Roots roots)
{
    m_roots = roots ? std::move(roots) : std::make_shared<ShortcutNodeList>();
    postContentChanged();
}

void MDict::setMyShortcuts(const ShortcutNodeList &roots)
{
    setMyShortcuts(std::make_shared<ShortcutNodeList>(roots));
}

ShortcutNodeList MDict::loadDataWithPath(const QString &path)
{
    qCInfo(lcModel, LoadLog, qUtf8Printable(path));
    ShortcutNodeList roots;
    if (path.isEmpty())
        return roots;
    const PropertyList::ReadResult read = PropertyList::readFile(path);
    if (read.status == PropertyList::Status::Missing)
        return roots;
    if (!read.ok() || read.value.typeId() != QMetaType::QVariantList) {
        const QString reason = read.ok() ? QStringLiteral("its root is not an array") : read.error;
        qCWarning(lcModel).noquote()
            << QStringLiteral("Cannot read the shortcuts of %1: %2").arg(path, reason);
        if (isShortcutFile(path))
            PropertyList::moveAside(path, reason);
        return roots;
    }
    for (const QVariant &element : read.value.toList()) {
        if (element.metaType() != QMetaType::fromType<OrderedDict>()) {
            qCWarning(lcModel).noquote()
                << QStringLiteral("Skipping a root of %1 that is no dictionary").arg(path);
            continue;
        }
        const OrderedDict &dict = *static_cast<const OrderedDict *>(element.constData());
        roots.append(toNode::shortcutNodeFromDict(dict));
        if (dict.value(toDict::NameKey) == DemoGroupName)
            demoShortcutsExist() = true;
    }
    return roots;
}

Result<void> MDict::saveDictionary(const QString &path) const
{
    QVariantList array;
    array.reserve(m_roots->size());
    for (const ShortcutNode::Ptr &root : std::as_const(*m_roots))
        array.append(QVariant::fromValue(toDict::dictFromShortcutNode(*root)));
    const Result<void> written = PropertyList::writeFile(path, array);
    if (!written)
        qCWarning(lcModel).noquote()
            << QStringLiteral("Cannot write the shortcuts to %1: %2").arg(path, written.error());
    qCInfo(lcModel, SaveLog, qUtf8Printable(path));
    return written;
}

const std::optional<SearchPredicate> &MDict::predicate()
{
    return instance().m_predicate;
}

void MDict::setPredicate(const std::optional<SearchPredicate> &predicate)
{
    instance().m_predicate = predicate;
    postContentChanged();
}

bool MDict::DemoShortCutsExists()
{
    return demoShortcutsExist();
}

Result<void> MDict::addShortCutsFromZimro()
{
    MDict &dict = instance();
    const QString path = Path::ZimroPath();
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
    ShortcutNodeList roots = dict.myShortcuts();
    roots.append(group);
    dict.setMyShortcuts(roots);
    return {};
}
