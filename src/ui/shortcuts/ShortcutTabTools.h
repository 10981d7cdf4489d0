#pragma once

#include <QObject>
#include <functional>

class QToolButton;
class ShortcutSearchField;
class ShortcutsTabPage;
class SnippetInsertMenu;

// Puts the editing tools into the Shortcuts tab: the search field over the lists, the font toolbar over the
// styled expansion editor (shown while the styled kind is chosen), the Insert and Emoji buttons under the
// editors, the large tool tip of the shortcut list, the panels' captions, and the application list shown
// only for the group rules that name applications.
class ShortcutTabTools : public QObject
{
    Q_OBJECT

public:
    ShortcutTabTools(ShortcutsTabPage &page, ShortcutSearchField *search, SnippetInsertMenu &insertMenu,
        std::function<void()> openEmoji, QObject *parent = nullptr);

    void reloadLocalization();

private:
    void placeSearchField(ShortcutSearchField *search);
    void placeFontToolbar();
    void placeButtons(SnippetInsertMenu &insertMenu, std::function<void()> openEmoji);
    void followGroupRule();

    ShortcutsTabPage &m_page;
    QToolButton *m_emojiButton = nullptr;
};
