#pragma once

#include <QHashFunctions>
#include <QString>

// A file's path kept as its folder and its name, the folder shared with every other path in that folder:
// thousands of clips in one folder keep its text once, not once per clip. The folders are kept for the
// rest of the program's run (a program has few), so two paths in one folder point at the same one.
class CompactPath
{
public:
    CompactPath() = default;
    // Keeps the path exactly, a null one null and an empty one empty, in text of its own; safe on any thread.
    explicit CompactPath(const QString &path);

    // The path as it was given.
    QString toString() const;
    // The name after the last slash; the whole path when it has no slash.
    const QString &name() const { return m_name; }
    // The path up to and with its last slash, one object for all paths in that folder; null when the
    // path has no slash.
    const QString *folder() const { return m_folder; }
    bool isNull() const { return !m_folder && m_name.isNull(); }

    bool operator==(const CompactPath &other) const = default;
    friend size_t qHash(const CompactPath &path, size_t seed = 0)
    {
        return qHashMulti(seed, path.m_folder, path.m_name);
    }

private:
    // The path up to and with its last slash; null when the path has no slash.
    const QString *m_folder = nullptr;
    QString m_name;
};
