#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Holds up the erase and the paste that replace a word while the key that
// ended it is still down. A typist holds a key for a moment, and some
// applications read the keyboard's state as they handle a key and drop keys
// pressed while another is still down; so the burst waits for the key's
// release, at most HoldLimitMs from its press.
class DelimiterRelease : public QObject
{
public:
    static constexpr int HoldLimitMs = 300;

    // A key the user pressed, by its native code (0 when unknown), and until when it may hold up a burst.
    struct Key
    {
        quint32 code = 0;
        QDeadlineTimer limit;
    };

    DelimiterRelease();

    // The user typed the key; the last one typed is the one that may end a word.
    void keyTyped(quint32 code);
    Key lastKey() const { return m_lastKey; }
    // Runs `next` once the key is up or its limit has passed; at once when it is neither down nor known.
    void await(const Key &key, std::function<void()> next);
    // Drops what waits.
    void cancel();

private:
    void released();

    Key m_lastKey;
    QTimer m_limit;
    QMetaObject::Connection m_keyUp;
    std::function<void()> m_next;
};
