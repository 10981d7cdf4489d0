#pragma once

#include "engine/MKBuffer.h"

// The engine's process-wide model: the typing buffer and the number of the
// hot key being recorded (0 when none is).
class MKModel
{
public:
    static MKModel &getModel();
    // Empties the buffer and ends any recording, as at start.
    static void resetForTesting();

    MKBuffer &curTextBuffer() { return m_curTextBuffer; }
    qint32 hotkeyObjectTag() const { return m_hotkeyObjectTag; }
    void setHotkeyObjectTag(qint32 tag) { m_hotkeyObjectTag = tag; }

private:
    MKModel() = default;

    MKBuffer m_curTextBuffer;
    qint32 m_hotkeyObjectTag = 0;
};
