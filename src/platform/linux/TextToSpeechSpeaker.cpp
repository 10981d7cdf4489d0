#include "TextToSpeechSpeaker.h"

#include "foundation/Logging.h"

#include <QTextToSpeech>

namespace {

// The engine of the speech thread, made at its first speech.
QTextToSpeech *engineIn(QObject *context)
{
    if (auto *engine = context->findChild<QTextToSpeech *>())
        return engine;
    return new QTextToSpeech(context);
}

} // namespace

TextToSpeechSpeaker::TextToSpeechSpeaker()
    : m_context(new QObject)
{
    m_thread.setObjectName(QStringLiteral("speech"));
    m_context->moveToThread(&m_thread);
    // The engine goes with its thread, and with it any speech under way.
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

TextToSpeechSpeaker::~TextToSpeechSpeaker()
{
    m_thread.quit();
    m_thread.wait();
}

void TextToSpeechSpeaker::speak(const QString &text)
{
    QMetaObject::invokeMethod(m_context, [context = m_context, text] {
        QTextToSpeech *engine = engineIn(context);
        if (engine->state() == QTextToSpeech::Error)
            qCWarning(lcPlatform, CannotSpeakLog, qPrintable(engine->errorString()));
        else if (engine->availableVoices().isEmpty())
            qCWarning(lcPlatform, "%s", NoVoiceLog);
        else
            engine->say(text);
    });
}

template<> std::unique_ptr<Speaker> Platform::createDefault<Speaker>()
{
    return std::make_unique<TextToSpeechSpeaker>();
}
