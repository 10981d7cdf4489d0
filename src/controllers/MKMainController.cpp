#include "MKMainController.h"

#include "controllers/AboutWindow.h"
#include "controllers/ClipsTabPage.h"
#include "controllers/CustomWindow.h"
#include "controllers/NotesTabPage.h"
#include "controllers/RemindersTabPage.h"
#include "controllers/ScriptsTabPage.h"
#include "controllers/ShortcutsTabPage.h"
#include "engine/Engine.h"
#include "engine/MKModel.h"
#include "engine/Paster.h"
#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "foundation/StyledTextDocument.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Alerts.h"
#include "platform/KeyValueStore.h"
#include "platform/Pasteboard.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "settings/SettingsTabPage.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#ifndef TALLOWFEN_MANUAL_HOST
#define TALLOWFEN_MANUAL_HOST "www.brindlecove.com"
#endif

namespace {

MKMainController *theController = nullptr;

const QString TrayIconResource = QStringLiteral(":/images/tallowfenicon.png");

// The size text of a stored tab size, "{width, height}".
QString sizeText(const QSize &size)
{
    return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height());
}

std::optional<QSize> sizeFromText(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\{\s*([0-9]+(?:\.[0-9]*)?)\s*,\s*([0-9]+(?:\.[0-9]*)?)\s*\}$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QSize(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble()));
}

QString tabSizeKey(int index)
{
    return MKMainController::TabIndexPrefix + QString::number(index);
}

} // namespace

// The pictures are built into this library, which the linker would drop unless asked for.
static void initImages()
{
    Q_INIT_RESOURCE(images);
}

MKMainController::MKMainController(Engine &engine, QWidget *parent)
    : MKMainWindow(parent)
    , m_engine(&engine)
{
    initImages();
    theController = this;
    setWindowTitle(QStringLiteral("Tallowfen"));
    buildTabs();
    buildStatusMenu();
    restoreCurrentTabSize();
    setShortcutsMenuStatus();
    setClipsMenuStatus();
    setNotesMenuStatus();
    setScriptsMenuStatus();
    setRemindersMenuStatus();
    reloadLocalization();
}

MKMainController::~MKMainController()
{
    if (theController == this)
        theController = nullptr;
}

MKMainController *MKMainController::mainController()
{
    return theController;
}

ReplaceThrade *MKMainController::mainReplaceThread() const
{
    return m_engine ? &m_engine->starter().replaceThread() : nullptr;
}

QLineEdit *MKMainController::replaceTextField() const
{
    return m_shortcutsTab->replaceTextField();
}

void MKMainController::buildTabs()
{
    m_mainTabs = new QTabWidget(this);
    m_shortcutsTab = new ShortcutsTabPage;
    m_mainTabs->addTab(m_shortcutsTab, QString());
    m_mainTabs->addTab(new ClipsTabPage, QString());
    m_mainTabs->addTab(new NotesTabPage, QString());
    m_mainTabs->addTab(new ScriptsTabPage, QString());
    m_mainTabs->addTab(new RemindersTabPage, QString());
    m_mainTabs->addTab(new SettingsTabPage, QString());
    setCentralWidget(m_mainTabs);
    resize(820, 560);
    connect(m_mainTabs, &QTabWidget::currentChanged, this, &MKMainController::tabSelected);
    keepSplitInBounds(m_shortcutsTab->primary());
    keepSplitInBounds(m_shortcutsTab->secondary());
}

void MKMainController::buildStatusMenu()
{
    m_statusMenu = new QMenu(this);
    m_snippetsIconMenu = m_statusMenu->addMenu(new QMenu(m_statusMenu));
    m_clipsMenu = new QMenu(m_statusMenu);
    m_clipsMenuItem = m_statusMenu->addMenu(m_clipsMenu);
    m_notesMenu = new QMenu(m_statusMenu);
    m_notesMenuItem = m_statusMenu->addMenu(m_notesMenu);
    m_reminderMenu = m_statusMenu->addMenu(new QMenu(m_statusMenu));
    m_statusMenu->addSeparator();
    m_statusMenu->addAction(tr("Open Tallowfen"), this, &MKMainController::showWindow);
    m_statusMenu->addAction(tr("About Tallowfen"), this, &MKMainController::OpenAboutWindow);
    m_statusMenu->addSeparator();
    m_statusMenu->addAction(tr("Quit Tallowfen"), qApp, &QCoreApplication::quit);
}

void MKMainController::reloadLocalization()
{
    const QStringList labels
        = { tr("Shortcuts"), tr("Clips"), tr("Notes"), tr("Scripts"), RemindersLabel, tr("Preferences") };
    for (int i = 0; i < labels.size(); ++i)
        m_mainTabs->setTabText(i, labels.at(i));
    m_snippetsIconMenu->setText(tr("Shortcuts"));
    m_clipsMenuItem->setText(tr("Clips"));
    m_notesMenuItem->setText(tr("Notes"));
    m_reminderMenu->setText(tr("Reminders"));
    m_shortcutsTab->ptRadioBtn()->setText(tr("Plain Text"));
    m_shortcutsTab->rtfRadioBtn()->setText(tr("Picture/Styled Text"));
}

// A switch that reads true means its feature is off.
void MKMainController::setShortcutsMenuStatus()
{
    m_snippetsIconMenu->setVisible(!IOSMenuSettingsHolder::commonHolder().isShortcutActive());
}

void MKMainController::setClipsMenuStatus()
{
    m_clipsMenuItem->setVisible(!IOSMenuSettingsHolder::commonHolder().isClipActive());
}

void MKMainController::setNotesMenuStatus()
{
    m_notesMenuItem->setVisible(!IOSMenuSettingsHolder::commonHolder().isNotesActive());
}

void MKMainController::setRemindersMenuStatus()
{
    m_reminderMenu->setVisible(!IOSMenuSettingsHolder::commonHolder().isReminderActive());
}

void MKMainController::setScriptsMenuStatus()
{
    const QList<QAction *> items = m_statusMenu->actions();
    const auto titled = [&](const QString &title) -> qsizetype {
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i)->text() == title)
                return i;
        }
        return -1;
    };
    const QString title = tr("Scripts");
    const qsizetype existing = titled(title);
    if (IOSMenuSettingsHolder::commonHolder().isScriptActive()) {
        if (existing > 0) {
            QAction *item = items.at(existing);
            m_statusMenu->removeAction(item);
            delete item->menu();
            m_scriptsMenu = nullptr;
        }
        return;
    }
    if (existing >= 0)
        return; // already there; a second one would be a duplicate entry
    const qsizetype index = titled(tr("Shortcuts")) + 3;
    m_scriptsMenu = new QMenu(title, m_statusMenu);
    m_statusMenu->insertMenu(index < items.size() ? items.at(index) : nullptr, m_scriptsMenu);
}

bool MKMainController::initController()
{
    m_shortcutsTab->primary()->setObjectName(PrimarySplitName);
    m_shortcutsTab->secondary()->setObjectName(SecondarySplitName);
    if (!Platform::get<AccessibilityTrust>().isTrusted())
        return refuseToRun();
    if (MSettings::instance().isShowatStart())
        hideWindow();
    else
        showWindow();
    if (!Platform::get<UserDefaults>().contains(AppVersionNoKey))
        openFirstRun();
    m_myModel = &MKModel::getModel();
    reloadLocalization();
    if (!m_trayIcon && QSystemTrayIcon::isSystemTrayAvailable()) {
        m_trayIcon = new QSystemTrayIcon(QIcon(TrayIconResource), this);
        connect(
            m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Context)
                    showWindow();
                else
                    m_statusMenu->popup(QCursor::pos());
            });
        m_trayIcon->show();
    }
    if (!m_engine || !m_engine->starter().start())
        return refuseToRun(); // trust went away since the question above
    observeNotifications();
    return true;
}

bool MKMainController::refuseToRun()
{
    Platform::get<Alerts>().show(
        { TrustRefusedTitle, TrustRefusedText }, [this](int) { emit terminationRequested(); });
    return false;
}

void MKMainController::openFirstRun()
{
    openPrHelp();
    OpenAboutWindow();
    UserDefaults &defaults = Platform::get<UserDefaults>();
    defaults.setValue(AppVersionNoKey, QCoreApplication::applicationVersion());
    defaults.synchronize();
}

void MKMainController::observeNotifications()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(Paster::HelpNotification, this, [this](const Notification &) { openPrHelp(); });
    center.addObserver(MSettings::AddSnippetFromClipboardNotification, this,
        [this](const Notification &) { openAndAddFromClipboard(); });
}

void MKMainController::changeEvent(QEvent *event)
{
    MKMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        darkModeChanged();
}

bool MKMainController::isDarkAppearance(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void MKMainController::darkModeChanged()
{
    if (!m_shortcutsTab->rtfRadioBtn()->isChecked())
        return;
    QTextEdit *editor = m_shortcutsTab->withRTFTextView();
    const QColor color = isDarkAppearance(palette()) ? Qt::white : Qt::black;
    QTextCursor all(editor->document());
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(color);
    all.mergeCharFormat(format);
    editor->setTextColor(color);
}

QList<int> MKMainController::indexPathForSender(const QAction *item)
{
    QList<int> path;
    while (item) {
        path.prepend(item->data().toInt());
        const QAction *parentItem = nullptr;
        for (QObject *holder : item->associatedObjects()) {
            auto *menu = qobject_cast<QMenu *>(holder);
            // A menu's own item is an item only when it stands in another menu.
            if (menu && menu->menuAction() != item && !menu->menuAction()->associatedObjects().isEmpty()) {
                parentItem = menu->menuAction();
                break;
            }
        }
        item = parentItem;
    }
    return path;
}

void MKMainController::tabSelected(int index)
{
    saveTabSize(m_shownTab);
    m_shownTab = index;
    restoreCurrentTabSize();
}

void MKMainController::saveCurrentTabSize()
{
    saveTabSize(m_mainTabs->currentIndex());
}

void MKMainController::saveTabSize(int index)
{
    KeyValueStore &store = Platform::get<KeyValueStore>();
    store.setValue(tabSizeKey(index), sizeText(size()));
    store.synchronize();
}

void MKMainController::restoreCurrentTabSize()
{
    const QVariant stored = Platform::get<KeyValueStore>().value(tabSizeKey(m_mainTabs->currentIndex()));
    const std::optional<QSize> size = sizeFromText(stored.toString());
    if (!size || size->isEmpty())
        return;
    // The bottom-left corner stays where it is.
    const QRect frame = geometry();
    setGeometry(frame.x(), frame.y() + frame.height() - size->height(), size->width(), size->height());
}

int MKMainController::constrainSplitPosition(
    Qt::Orientation orientation, int position, int extent, int thickness)
{
    const bool sideBySide = orientation == Qt::Horizontal;
    const int least = sideBySide ? 200 : 199;
    const int leastOther = sideBySide ? 282 : 209;
    if (position < least)
        return least;
    if (extent - (thickness + position) < leastOther)
        return extent - (thickness + leastOther);
    return position;
}

void MKMainController::keepSplitInBounds(QSplitter *splitter)
{
    connect(splitter, &QSplitter::splitterMoved, this, [splitter](int position, int) {
        const int extent = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
        const int thickness = splitter->handleWidth();
        const int kept = constrainSplitPosition(splitter->orientation(), position, extent, thickness);
        if (kept != position)
            splitter->setSizes({ kept, extent - thickness - kept });
    });
}

QUrl MKMainController::manualUrl(const QString &anchor, bool secure)
{
    const QString scheme = secure ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(scheme + QStringLiteral("://") + QStringLiteral(TALLOWFEN_MANUAL_HOST) + ManualPath + anchor);
}

void MKMainController::openManual(const QString &anchor, bool secure)
{
    if (!Platform::get<Workspace>().openUrl(manualUrl(anchor, secure)))
        qCWarning(lcUi) << "No program opened the manual at" << anchor;
}

void MKMainController::openPrHelp()
{
    openManual(QStringLiteral("#PREFERENCES"), false);
}

void MKMainController::openReHelp()
{
    openManual(QStringLiteral("#REMINDERS"), true);
}

void MKMainController::openScHelp()
{
    openManual(QStringLiteral("#SCRIPTS"), true);
}

void MKMainController::openNoHelp()
{
    openManual(QStringLiteral("#NOTES"), true);
}

void MKMainController::openClHelp()
{
    openManual(QStringLiteral("#CLIPS"), true);
}

void MKMainController::openShHelp()
{
    openManual(QStringLiteral("#SHORTCUTS"), true);
}

void MKMainController::OpenAboutWindow()
{
    m_aboutWindow = AboutWindow::open();
}

void MKMainController::openAndAddFromClipboard()
{
    showWindow();
    m_mainTabs->setCurrentIndex(ShortcutsTab);
    QTimer::singleShot(PasteFromClipboardDelayMs, this, &MKMainController::pasteFromClipboard);
}

void MKMainController::pasteFromClipboard()
{
    const QStringList types = { PasteboardContents::HtmlType, PasteboardContents::PlainTextUtf8Type,
        PasteboardContents::PlainTextType };
    Platform::get<Pasteboard>().read(types, this, [this](const Pasteboard::Read &read) {
        std::optional<PlainOrStyledText> expansion;
        const PasteboardContents &contents = read.contents;
        if (contents.contains(PasteboardContents::HtmlType)) {
            QTextDocument document;
            document.setHtml(QString::fromUtf8(contents.data(PasteboardContents::HtmlType)));
            expansion = StyledTextDocument::read(
                document, StyledTextDocument::PictureSources::EmbeddedOrLocalFiles);
        } else {
            for (const QString &type :
                { PasteboardContents::PlainTextUtf8Type, PasteboardContents::PlainTextType }) {
                if (contents.contains(type)) {
                    expansion = QString::fromUtf8(contents.data(type));
                    break;
                }
            }
        }
        if (expansion && !expansion->isEmpty())
            m_shortcutsTab->insertShortcutCreated(ShortcutTreeNode::nodeDataShortcut(QString(), expansion));
        replaceTextField()->setFocus();
    });
}
