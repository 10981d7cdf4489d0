#include "Paster.h"

#include "engine/CustomEvent.h"
#include "engine/EngineContext.h"
#include "engine/EngineEnvironment.h"
#include "engine/TextCounts.h"
#include "engine/snippetsParser.h"
#include "foundation/ExpansionTrace.h"
#include "foundation/NotificationCenter.h"
#include "model/MSettings.h"
#include "model/findString.h"
#include "platform/MacKeys.h"
#include "platform/Workspace.h"

#include <QPointer>

namespace {

// The caret moves from the end of the pasted text back to the cursor mark of its build; -1 without a mark.
int caretMovesToCursorMark(const snippetsParser::Expansion &pasted)
{
    return pasted.cursor < 0 ? -1 : TextCounts::graphemes(pasted.text.string().mid(pasted.cursor));
}

QString activeApplicationName()
{
    return Platform::get<Workspace>().activeApplication().name;
}

} // namespace

void Paster::charReceived(const QString &text)
{
    EventTap::charReceived(text);
    addCharToWord(text);
}

void Paster::addCharToWord(const QString &text)
{
    MKBuffer &buffer = myModel().curTextBuffer();
    if (Delimiters.contains(text))
        onTypeFillClipShortCut(text, activeApplicationName());
    else if (text == MacKeys::DeleteText)
        buffer.deleteLastPrefixChar();
    else if (text == MacKeys::ForwardDeleteText)
        buffer.deleteFirstSuffixChar();
    else if (text == MacKeys::LeftArrowText)
        buffer.prefToSuf();
    else if (text == MacKeys::RightArrowText)
        buffer.sufToPref();
    else
        buffer.setPrefix(buffer.prefix() + text);
}

// The word is looked up once: the shortcut it names brings its expansion, or else tells the handlers of
// words without one whether the delimiter follows what they paste. The word is over before it is acted
// on: a replacement that goes out at once first hears the keys typed behind the word, which begin the
// next one.
void Paster::onTypeFillClipShortCut(const QString &delimiter, const QString &forApp)
{
    const QString word = myModel().curTextBuffer().prefix();
    clearCurBuffer();
    if (word == EmojiWord) {
        engine().openEmojiPalette();
    } else if (word.size() >= 2) {
        const EngineEnvironment &environment = engine().environment();
        const TypedWord typed { word, delimiter, forApp,
            findString::nodeForShortcut(environment.shortcuts(), word, forApp) };
        const auto expansion = typed.shortcut ? typed.shortcut->expansion() : std::nullopt;
        if (!expansion)
            engine().wordWithoutShortcut(typed);
        else if (environment.shortcutsEnabled()) {
            ExpansionTrace::stage(ExpansionTrace::WordMatched);
            expand(typed, *expansion);
        }
    }
}

void Paster::clearCurBuffer()
{
    myModel().curTextBuffer().cleanBuffer();
}

void Paster::OnMenuClickPateClipShortcutNotes(const std::optional<PlainOrStyledText> &text)
{
    if (text) {
        const snippetsParser::Expansion pasted = snippetsParser::createExpansion(
            engine().environment().shortcuts(), *text, activeApplicationName());
        engine().pasteQueue().toPrint(pasted.text, caretMovesToCursorMark(pasted));
    }
    clearCurBuffer();
}

int Paster::erasureOf(const QString &word)
{
    // The application has already received the delimiter, so it is erased too.
    return TextCounts::codePoints(word) + 1;
}

void Paster::eraseWord(EngineContext &engine, const QString &word, const QString &delimiter)
{
    engine.pasteQueue().toErase(erasureOf(word), { delimiter });
}

void Paster::beepAfterPaste(EngineContext &engine)
{
    engine.pasteQueue().afterPastes([engine = QPointer<EngineContext>(&engine)] {
        if (engine)
            engine->environment().playExpansionSound();
    });
}

void Paster::expand(const TypedWord &typed, const PlainOrStyledText &expansion)
{
    const QString plain = expansion.convertToString();
    if (plain == HelpExpansion || plain == PreferencesExpansion) {
        eraseWord(engine(), typed.word, typed.delimiter);
        NotificationCenter::defaultCenter().post(plain == HelpExpansion
                ? EngineContext::HelpNotification
                : MSettings::OpenShortcutTabNotification);
        beepAfterPaste(engine());
        return;
    }
    pasteExpansion(engine(), typed, expansion);
}

void Paster::pasteExpansion(EngineContext &engine, const TypedWord &typed, const PlainOrStyledText &expansion)
{
    snippetsParser::Expansion pasted
        = snippetsParser::createExpansion(engine.environment().shortcuts(), expansion, typed.appName);
    const bool typedAgain = typed.shortcut && typed.shortcut->shouldInsertSpace();
    ExpansionTrace::stage(ExpansionTrace::ExpansionBuilt);
    engine.pasteQueue().toReplace(
        erasureOf(typed.word), pasted.text, caretMovesToCursorMark(pasted), { typed.delimiter, typedAgain });
    beepAfterPaste(engine);
}
