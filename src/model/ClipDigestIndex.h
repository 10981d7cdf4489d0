#pragma once

#include "foundation/FileStamp.h"
#include "foundation/StyledText.h"
#include "model/StorageItem.h"

#include "foundation/FolderWatch.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// What the duplicate check of the clip history compares, kept in memory so
// that a new clip is checked against thousands of older ones without reading
// their files: for each clip file, a digest of its text together with the
// file's size and modification time when it was read. The digests are learnt
// away from the main thread when the storages are read, the program's own
// writes keep them in step, and a file changed behind the program's back
// (its folder is watched, file by file) is read again when its size or time
// differs. A copy costs a look at its own file only, and a removed file is
// forgotten.
class ClipDigestIndex : public QObject
{
    Q_OBJECT

public:
    using Digest = size_t;

    static ClipDigestIndex &instance();
    // Forgets everything, as a new start of the program would.
    static void resetForTesting();

    // Texts that differ only in style or letter case are the same clip; when
    // either holds pictures, they must hold the same pictures too, or every
    // two pictures alone would be taken for one.
    static bool sameClipText(const StyledText &a, const StyledText &b);
    // Equal for any two texts that sameClipText takes for one clip.
    static Digest digestOf(const StyledText &text);

    // The digest of the text in the item's file, absent when the file cannot be
    // read. A known file is answered from memory; an unknown one is read now.
    std::optional<Digest> digestOf(const StorageItem &item);
    // Notes the text that the program has just written into the item's file.
    void remember(const StorageItem &item, const StyledText &text);
    // Learns the digests of the items' files away from the main thread and
    // watches their folders from then on.
    void fill(const QList<StorageItemPtr> &items);
    // Reads again, away from the main thread, every file whose size or time changed.
    void refresh();
    // The number of files the index knows, and how many times it has looked at one away from the main
    // thread so far: a copy adds its own file, not the whole history.
    qsizetype size() const { return m_entries.size(); }
    quint64 filesLookedAt() const { return m_filesLookedAt; }
    bool isRefreshing() const { return m_run != nullptr; }
    // Whether the files of items handed to fill() are still being read; until they are, a duplicate
    // check would read them on the main thread.
    bool isLearning() const { return m_fillsLearnt != m_fills; }
    // Runs the action once the files handed to fill() so far have been read (at once when they have
    // been), unless the context object is gone by then.
    void whenLearnt(QObject *context, std::function<void()> action);
    // Ends the read in flight now, keeping what it has read, and counts the files handed to fill() as
    // learnt (at quit, when copies wait for them): a file not read yet is read when a check needs it.
    void stopLearning();

    ~ClipDigestIndex() override;

signals:
    // A fill or refresh has been taken in.
    void refreshed();
    // Every file handed to fill() so far has been read, or the reading was stopped.
    void learnt();

private:
    struct Entry
    {
        std::optional<FileStamp> stamp; // absent until the file has been read
        std::optional<Digest> digest; // absent when the file could not be read
        quint64 generation = 0; // raised by every change made on the main thread
    };
    // One file as the refresh found it.
    struct Checked
    {
        CompactPath path;
        FileStamp stamp;
        std::optional<Digest> digest;
        quint64 generation = 0;
    };
    // A refresh: what its worker found, written on the worker thread and read on the main thread only
    // once the worker has handed it back or ended, and the number of fills it covers.
    struct Run
    {
        QList<Checked> checked;
        quint64 fills = 0;
        qsizetype lookedAt = 0;
        bool all = false; // every known file, not only the changed ones
    };

    friend class ModelObjects;
    ClipDigestIndex();
    static std::optional<Digest> readDigest(const QString &path);
    // Ends early, with what it has read, once `stop` is set.
    static QList<Checked> check(
        const QHash<CompactPath, Entry> &entries, const std::atomic_bool &stop, qsizetype &lookedAt);
    // Starts a check of every file, or of the files changed since the last check, unless one runs.
    void startCheck();
    // A file of a watched folder changed on disk.
    void fileChanged(const QString &path);
    void folderGone(const QString &folder);
    // Takes in what the refresh in flight found.
    void merge();
    void store(const StorageItem &item, const FileStamp &stamp, std::optional<Digest> digest);
    void forget(const CompactPath &path);
    void watchFolderOf(const QString &path);

    // Keyed by the items' own compact paths, so that the keys share the items' texts.
    QHash<CompactPath, Entry> m_entries;
    quint64 m_generation = 0;
    FolderWatch m_watcher;
    QSet<QString> m_watchedFolders;
    QThreadPool m_pool;
    // Set to end the read in flight early (at quit): a read of thousands of files is not finished for
    // nobody.
    std::atomic_bool m_stop = false;
    std::shared_ptr<Run> m_run; // the refresh in flight, null when none is
    bool m_checkAll = false; // every file is to be looked at, not only the changed ones
    QSet<CompactPath> m_changed; // known files that changed on disk since the last check
    quint64 m_filesLookedAt = 0;
    quint64 m_fills = 0; // the number of fills asked for
    quint64 m_fillsLearnt = 0; // the number of fills whose files have been read
    quint64 m_observer = 0;
};
