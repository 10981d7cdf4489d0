#pragma once

#include "engine/MKBuffer.h"

// The engine's model: the typing buffer and the number of the hot key being
// recorded (0 when none is). The engine owns one, which its tap uses.
class MKModel
{
public:
    MKBuffer &curTextBuffer() { return m_curTextBuffer; }
    qint32 hotkeyObjectTag() const { return m_hotkeyObjectTag; }
    void setHotkeyObjectTag(qint32 tag) { m_hotkeyObjectTag = tag; }

private:
    MKBuffer m_curTextBuffer;
    qint32 m_hotkeyObjectTag = 0;
};
