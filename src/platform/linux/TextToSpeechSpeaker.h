#pragma once

#include "platform/Speaker.h"

#include <QThread>

// Speech through Qt TextToSpeech (speech-dispatcher on Linux), on a thread of
// its own: reaching the speech service may first start it, which takes a
// moment that the event loop must not wait for. One engine, made at the first
// speech, lives as long as this speaker; destroying the speaker stops the
// speech. Without the service or a voice, a warning says so and nothing is
// spoken.
class TextToSpeechSpeaker : public Speaker
{
public:
    static constexpr const char *CannotSpeakLog = "Cannot speak: %s";
    static constexpr const char *NoVoiceLog = "Cannot speak: the speech service offers no voice";

    TextToSpeechSpeaker();
    ~TextToSpeechSpeaker() override;

    void speak(const QString &text) override;

private:
    QThread m_thread;
    // Lives on the speech thread and holds the engine.
    QObject *m_context = nullptr;
};
