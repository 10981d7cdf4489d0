#include "CompactPath.h"

#include <QMutex>
#include <unordered_set>

namespace {

struct StringHash
{
    size_t operator()(const QString &string) const { return qHash(string); }
};

// The folders of every path made so far, each kept once. The set's nodes stay where they are while it
// grows, so a path may point at its folder for the rest of the run.
const QString *sharedFolder(QStringView folder)
{
    static QMutex mutex;
    // Never destroyed: paths held by other static objects may still point into it at exit.
    static auto *folders = new std::unordered_set<QString, StringHash>;
    const QMutexLocker locker(&mutex);
    return &*folders->insert(folder.toString()).first;
}

} // namespace

CompactPath::CompactPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        m_folder = sharedFolder(QStringView(path).left(slash + 1));
    // A copy of its own, even of a whole path: the path given may be part of a larger passing block.
    m_name = QStringView(path).mid(slash + 1).toString();
}

QString CompactPath::toString() const
{
    return m_folder ? *m_folder + m_name : m_name;
}
