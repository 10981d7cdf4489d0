/*
 * Fits extra tools into an already built ShortcutsTabPage, reaching its layouts and widgets
 * through the page's accessors. All placing happens once, in the constructor. reloadLocalization
 * must come last there, because it writes into the emoji button that placeButtons makes.
 */
#include "ShortcutTabTools.h"

#include "ui/shortcuts/MyFontManager.h"
#include "ui/shortcuts/NameLabelFormatters.h"
#include "ui/shortcuts/ShortcutSearchField.h"
#include "ui/shortcuts/ShortcutsTabPage.h"
#include "ui/shortcuts/SnippetInsertMenu.h"
#include "ui/shortcuts/TableAppListTransformer.h"
#include "ui/widgets/TextViewWithPlaceHolder.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeView>

ShortcutTabTools::ShortcutTabTools(ShortcutsTabPage &page, ShortcutSearchField *search,
    SnippetInsertMenu &insertMenu, std::function<void()> openEmoji, QObject *parent)
    : QObject(parent)
    , m_page(page)
{
    placeSearchField(search);
    placeFontToolbar();
    placeButtons(insertMenu, std::move(openEmoji));
    followGroupRule();
    reloadLocalization();
}

void ShortcutTabTools::placeSearchField(ShortcutSearchField *search)
{
    // Nothing is placed unless the page's layout is a box layout; index 0 puts the field above
    // every other row of the page.
    if (auto *page = qobject_cast<QBoxLayout *>(m_page.layout()))
        page->insertWidget(0, search);
}

void ShortcutTabTools::placeFontToolbar()
{
    QBoxLayout *editor = m_page.editorLayout();
    TextViewWithPlaceHolder *styled = m_page.withRTFTextView();
    auto *fontToolbar = new MyFontManager(styled);
    // Over the stack that holds both editors.
    editor->insertWidget(editor->indexOf(styled->parentWidget()), fontToolbar);
    // toggled only fires on a change, so the toolbar's starting visibility is copied from the
    // radio button once.
    fontToolbar->setVisible(m_page.rtfRadioBtn()->isChecked());
    connect(m_page.rtfRadioBtn(), &QRadioButton::toggled, fontToolbar, &QWidget::setVisible);
}

void ShortcutTabTools::placeButtons(SnippetInsertMenu &insertMenu, std::function<void()> openEmoji)
{
    m_emojiButton = new QToolButton;
    m_emojiButton->setObjectName(QStringLiteral("emojiButton"));
    connect(m_emojiButton, &QToolButton::clicked, this, [openEmoji = std::move(openEmoji)] { openEmoji(); });
    // Beside the plain or styled choice, before its stretch: a row of their own would take from the
    // shortcut list the height the styled editor's toolbar needs.
    QBoxLayout *row = m_page.choicesLayout();
    // count() - 1 is where the stretch sits. With the plain button, the styled button and the
    // stretch (count 3), Insert goes to 2. The count is then 4, so Emoji goes to 3, right after
    // Insert and still before the stretch.
    row->insertWidget(row->count() - 1, insertMenu.button());
    row->insertWidget(row->count() - 1, m_emojiButton);
}

void ShortcutTabTools::followGroupRule()
{
    QTreeView *apps = m_page.appTable();
    const auto show = [apps](int rule) { apps->setHidden(TableAppListTransformer::transformedValue(rule)); };
    // checkedId() is -1 while no rule button is checked, and that value is passed on as it is.
    show(m_page.appStatusButtons()->checkedId());
    connect(m_page.appStatusButtons(), &QButtonGroup::idToggled, apps, [show](int rule, bool checked) {
        // idToggled also fires for the button being unchecked; applying only the checked one keeps
        // the old rule from overriding the new one.
        if (checked)
            show(rule);
    });
}

void ShortcutTabTools::reloadLocalization()
{
    m_emojiButton->setText(tr("Emoji"));
    m_emojiButton->setAccessibleName(tr("Emoji and symbols"));
    // The captions are found by the object names ShortcutsTabPage gives them, and each is left
    // alone if it is not found.
    if (auto *caption = m_page.findChild<QLabel *>(QStringLiteral("groupTitle")))
        caption->setText(NameLabelFormatters::transformedValue(true));
    if (auto *caption = m_page.findChild<QLabel *>(QStringLiteral("shortcutTitle")))
        caption->setText(NameLabelFormatters::transformedValue(false));
}
