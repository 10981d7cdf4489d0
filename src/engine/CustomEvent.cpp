#include "CustomEvent.h"

#include "engine/EngineHooks.h"
#include "engine/PasteboardClearer.h"
#include "foundation/Logging.h"
#include "platform/KeySender.h"
#include "platform/Pasteboard.h"

namespace {

PasteboardContents contentsOf(const PlainOrStyledText &text)
{
    if (const StyledText *styled = text.styled()) {
        const QList<StyledPicture> pictures = styled->pictures();
        const bool onlyPicture = pictures.size() == 1 && styled->length() == 1;
        return PasteboardContents::styledText(
            styled->toHtml(), styled->convertToString(), onlyPicture ? pictures.first().data : QByteArray());
    }
    return PasteboardContents::plainText(*text.plain());
}

} // namespace

CustomEvent &CustomEvent::instance()
{
    static CustomEvent *events = [] {
        auto *created = new CustomEvent; // lives as long as the program
        created->m_fetchTimer.setSingleShot(true);
        connect(&created->m_fetchTimer, &QTimer::timeout, created, &CustomEvent::stepDone);
        return created;
    }();
    return *events;
}

void CustomEvent::toPressKeyWith(MacKeys::KeyCode keyCode, MacKeys::Flags withFlags, int andRepeatIt)
{
    instance().enqueue([=] { Platform::get<KeySender>().pressKey(keyCode, withFlags, andRepeatIt); });
}

void CustomEvent::toPrint(const std::optional<PlainOrStyledText> &text)
{
    if (!text)
        return;
    CustomEvent &events = instance();
    events.m_pastePending = true;
    events.enqueue([&events, text = *text] { events.paste(text); });
}

void CustomEvent::afterPastes(std::function<void()> action)
{
    instance().enqueue(std::move(action));
}

bool CustomEvent::getIsSymulateKeypress()
{
    return instance().m_pastePending;
}

void CustomEvent::resetForTesting()
{
    CustomEvent &events = instance();
    events.m_steps.clear();
    events.m_waiting = false;
    events.m_pastePending = false;
    events.m_savedContents.reset();
    events.m_fetchTimer.stop();
    disconnect(events.m_fetchConnection);
}

void CustomEvent::enqueue(Step step)
{
    m_steps.push_back(std::move(step));
    runSteps();
}

// Runs the queued steps in order until one has to wait; a step that waits calls stepDone when it is finished.
void CustomEvent::runSteps()
{
    if (m_running)
        return;
    m_running = true;
    while (!m_waiting && !m_steps.empty()) {
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
    }
    m_running = false;
    if (!m_waiting && m_pastePending)
        restoreSavedContents();
}

void CustomEvent::stepDone()
{
    m_fetchTimer.stop();
    disconnect(m_fetchConnection);
    m_waiting = false;
    runSteps();
}

// The user's contents are saved before the first paste. A save already held is kept while the clipboard
// still holds the engine's text; once anyone else has put something there, that is what the user has now.
void CustomEvent::paste(const PlainOrStyledText &text)
{
    Pasteboard &pasteboard = Platform::get<Pasteboard>();
    m_waiting = true;
    if (m_savedContents && pasteboard.ownsContents()) {
        writeAndPress(text);
        return;
    }
    EngineHooks::instance().pasteboardWillBeSaved();
    pasteboard.readAll(this, [this, text](const Pasteboard::Read &read) {
        if (read.ok())
            m_savedContents = read.contents;
        else
            qCWarning(lcEngine) << "The clipboard could not be saved before a paste:" << read.error;
        writeAndPress(text);
    });
}

void CustomEvent::writeAndPress(const PlainOrStyledText &text)
{
    EngineHooks::instance().increasePasteboardChangeCounterManually();
    Platform::get<Pasteboard>().write(contentsOf(text));
    waitForFetch();
    Platform::get<KeySender>().pressChord(KeySender::Chord::Paste);
}

void CustomEvent::waitForFetch()
{
    m_fetchConnection = connect(&Platform::get<Pasteboard>(), &Pasteboard::contentsFetched, this,
        [this] { m_fetchTimer.start(FetchSettleMs); });
    m_fetchTimer.start(FetchTimeoutMs);
}

void CustomEvent::restoreSavedContents()
{
    Pasteboard &pasteboard = Platform::get<Pasteboard>();
    if (m_savedContents && pasteboard.ownsContents()) {
        EngineHooks::instance().increasePasteboardChangeCounterManually();
        if (m_savedContents->isEmpty())
            PasteboardClearer::clearer().clear();
        else
            pasteboard.write(*m_savedContents);
    }
    m_savedContents.reset();
    m_pastePending = false;
}
