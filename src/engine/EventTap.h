#pragma once

#include "engine/MKModel.h"

#include <QString>

// The engine object that receives what the user does in other applications:
// the text of each key press and the events that end a word. It does nothing
// with them itself; the abbreviation engine overrides both.
class EventTap
{
public:
    explicit EventTap(MKModel &model = MKModel::getModel())
        : m_myModel(model)
    { }
    virtual ~EventTap() = default;
    EventTap(const EventTap &) = delete;
    EventTap &operator=(const EventTap &) = delete;

    MKModel &myModel() const { return m_myModel; }

    // The text of one key press in another application.
    virtual void charReceived(const QString &text) { Q_UNUSED(text) }
    // A click, a caret move or a command key ended the word being typed.
    virtual void clearCurBuffer() { }

private:
    MKModel &m_myModel;
};
