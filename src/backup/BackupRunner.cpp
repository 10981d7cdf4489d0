/*
 * Runs one backup as a chain of callbacks: start asks the target to get ready, shows the sheet and
 * prepares; backUpFrom then carries one chosen item per step; finish or fail closes the sheet; and
 * end shows the closing alert and reports. Every callback captures one shared Run, and with it the
 * coordinator ticket, so no other run can begin until the last callback lets go of it. Manual runs
 * come from takebackupNow with a ticket of their own, and scheduled runs come from takeBackUp with
 * a report and no ticket. The item and target switches are read from MSettings at each step.
 */
#include "BackupRunner.h"

#include "backup/BackupTargetTexts.h"
#include "model/MSettings.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <array>

namespace {

// The index into this array is what backUpFrom passes from one step to the next.
constexpr std::array<BackupItem::Kind, 3> ItemOrder { BackupItem::General, BackupItem::Shortcuts,
    BackupItem::Storages };

// Any kind other than Daily or Weekly falls to the monthly text.
QString periodText(BackupSchedule::Kind schedule)
{
    switch (schedule) {
    case BackupSchedule::Daily:
        return QStringLiteral("'once a day'");
    case BackupSchedule::Weekly:
        return QStringLiteral("'once a week'");
    default:
        return QStringLiteral("'once a month'");
    }
}

} // namespace

// What a run carries from step to step. The run is over when the last copy
// of its ticket goes, after its closing alert. A scheduled run holds no ticket
// of its own (the scheduler's report does) and reports how it ended.
struct BackupRunner::Run
{
    // Null for a scheduled run; for a manual run, it keeps the coordinator taken for as long as
    // this Run exists.
    BackupCoordinator::Ticket ticket;
    BackupTarget &target;
    Report report;
    // Set once any item has been carried; finish uses it to skip both the stored date and the
    // closing alert.
    bool carriedAny = false;
    // Decides the closing alert for targets whose texts set finishedOnlyWithStorages.
    bool carriedStorages = false;

    // A manual run passes an empty report, so holding a report function is what marks a run as
    // scheduled.
    bool isScheduled() const { return bool(report); }
};

BackupRunner::BackupRunner(
    BackupCoordinator &coordinator, BackupSheet &sheet, TargetFor targetFor, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_sheet(sheet)
    , m_targetFor(std::move(targetFor))
{ }

// Off, Daily, Weekly and Monthly only show currentSummary under no ticket; only Manual goes on to
// take the coordinator and run.
void BackupRunner::takebackupNow()
{
    const BackupSchedule::Kind schedule = BackupSchedule::current();
    if (schedule != BackupSchedule::Manual) {
        alert({ .title = SummaryTitle, .text = currentSummary(), .sign = Alert::Sign::Information }, nullptr);
        return;
    }
    // When tryBegin gives no ticket, the press does nothing and shows nothing.
    auto ticket = m_coordinator.tryBegin();
    if (!ticket)
        return;
    if (std::none_of(ItemOrder.begin(), ItemOrder.end(), isChosen)) {
        // The ticket goes into the alert's callback, so the coordinator stays taken until this
        // alert is dismissed.
        alert({ ErrorTitle, NoItemText }, ticket);
        return;
    }
    const auto kind = chosenTarget();
    if (!kind) {
        alert({ ErrorTitle, NoTargetText }, ticket);
        return;
    }
    // A kind this build lacks gives null: the ticket is dropped here and nothing is shown.
    if (BackupTarget *target = m_targetFor(*kind))
        start(std::make_shared<Run>(Run { std::move(ticket), *target, {} }));
}

void BackupRunner::takeBackUp(const Report &report)
{
    if (std::none_of(ItemOrder.begin(), ItemOrder.end(), isChosen)) {
        // The report fires with false once the alert is dismissed, so the scheduler counts the run
        // as failed.
        Platform::get<Alerts>().show({ ErrorTitle, NoItemText }, [report](int) { report(false); });
        return;
    }
    const auto kind = chosenTarget();
    // Returns without calling report, both for a local folder and when no target is chosen.
    if (!kind || *kind == BackupTarget::LocalFolder)
        return;
    if (BackupTarget *target = m_targetFor(*kind))
        start(std::make_shared<Run>(Run { nullptr, *target, report }));
}

QString BackupRunner::scheduleSummary(BackupSchedule::Kind schedule, const QDateTime &backupDate,
    BackupTarget::Kind target, const QLocale &locale)
{
    // Each part is joined as it stands: no part is read as a format.
    QString text = QStringLiteral("Backup now set for ") + periodText(schedule) + QStringLiteral(" at '")
        + locale.toString(backupDate.time(), QStringLiteral("h:mm AP")) + QLatin1Char('\'');
    // The local folder has no name in the texts table, so its summary ends after the time.
    const QString name = BackupTargetTexts::of(target).name;
    if (!name.isEmpty())
        text += QStringLiteral(" to '") + name + QLatin1Char('\'');
    return text;
}

// When several switches are on, the first one tested wins: with Dropbox and the local folder both
// on, this gives Dropbox.
std::optional<BackupTarget::Kind> BackupRunner::chosenTarget()
{
    const MSettings &settings = MSettings::instance();
    if (settings.bgoogleBack())
        return BackupTarget::GoogleDrive;
    if (settings.bdropboxBack())
        return BackupTarget::Dropbox;
    if (settings.bcloudBack())
        return BackupTarget::ICloud;
    if (settings.blocalBack())
        return BackupTarget::LocalFolder;
    return std::nullopt;
}

// All four switches are written, so chosenTarget reads back exactly this kind.
void BackupRunner::setChosenTarget(BackupTarget::Kind kind)
{
    MSettings &settings = MSettings::instance();
    settings.setBlocalBack(kind == BackupTarget::LocalFolder);
    settings.setBcloudBack(kind == BackupTarget::ICloud);
    settings.setBdropboxBack(kind == BackupTarget::Dropbox);
    settings.setBgoogleBack(kind == BackupTarget::GoogleDrive);
}

bool BackupRunner::isChosen(BackupItem::Kind item)
{
    const MSettings &settings = MSettings::instance();
    switch (item) {
    case BackupItem::General:
        return settings.bgeneralBack();
    case BackupItem::Shortcuts:
        return settings.bshortcutBack();
    case BackupItem::Storages:
        return settings.bcnsBack();
    }
    return false;
}

QString BackupRunner::currentSummary()
{
    const BackupSchedule::Kind schedule = BackupSchedule::current();
    if (!BackupSchedule::isPeriodic(schedule))
        return ScheduleOffText;
    const auto target = chosenTarget();
    if (!target)
        return NoTargetText;
    if (*target == BackupTarget::LocalFolder)
        return ScheduledLocalText;
    // A missing key gives an invalid variant and the NoBackupDateText answer.
    const QVariant date = Platform::get<UserDefaults>().value(BackupSchedule::BackupDateKey);
    if (!date.isValid())
        return NoBackupDateText;
    // Converted to local time before formatting, so the time shown matches the user's clock.
    return scheduleSummary(schedule, date.toDateTime().toLocalTime(), *target, QLocale());
}

void BackupRunner::start(const std::shared_ptr<Run> &run)
{
    run->target.getReady([this, run](BackupTarget::Readiness readiness) {
        const BackupTargetTexts &texts = BackupTargetTexts::of(run->target.kind());
        // A scheduled run and a manual one get different alerts for the same unreachable target.
        if (readiness == BackupTarget::Readiness::Unavailable) {
            end(run, false,
                run->isScheduled() ? Alert { ScheduledUnavailableTitle, texts.scheduledUnavailableText }
                                   : Alert { texts.unavailableTitle, texts.unavailableText });
        }
        // After Unavailable, end has already run, and this return keeps the sheet from showing.
        if (readiness != BackupTarget::Readiness::Ready)
            return;
        m_sheet.show(texts.sheetTitle);
        run->target.prepare([this, run](bool success, const QString &error) {
            // A successful prepare starts the items at index 0; a failed one ends the run with the
            // target's own error text.
            success ? backUpFrom(run, 0) : fail(run, error);
        });
    });
}

// Skips items that are unchosen or that the target does not carry, starts the first remaining one
// and returns, so only one backUp is ever under way. Its callback resumes at item + 1. With only
// Shortcuts and Storages chosen, the call at 0 skips General and starts Shortcuts (1); its
// callback calls 2, which starts Storages; that callback calls 3, the loop does not run, and
// finish follows.
void BackupRunner::backUpFrom(const std::shared_ptr<Run> &run, int item)
{
    // The boxes are read again at every step.
    for (; item < int(ItemOrder.size()); ++item) {
        const BackupItem::Kind kind = ItemOrder[item];
        if (!isChosen(kind) || !run->target.carries(kind))
            continue;
        run->target.backUp(kind, [this, run, item, kind](bool success, const QString &error) {
            if (!success) {
                fail(run, error);
                return;
            }
            run->carriedAny = true;
            // The or-assignment keeps the flag true once Storages has been carried, whatever
            // follows.
            run->carriedStorages |= kind == BackupItem::Storages;
            backUpFrom(run, item + 1);
        });
        return;
    }
    finish(run);
}

void BackupRunner::finish(const std::shared_ptr<Run> &run)
{
    // The sheet closes before any alert, so the alert is not shown behind it.
    m_sheet.close();
    // A scheduled run with nothing the target carries (iCloud and only the general item) has done all it
    // had to: it counts as a success, so the next date moves on instead of showing the sheet every tick.
    if (!run->carriedAny) {
        end(run, true, std::nullopt);
        return;
    }
    const BackupTargetTexts &texts = BackupTargetTexts::of(run->target.kind());
    // The scheduler stores the dates of its own runs.
    if (!run->isScheduled()) {
        UserDefaults &defaults = Platform::get<UserDefaults>();
        // Stored and synchronized before the signal, so listeners read the new date.
        defaults.setValue(BackupSchedule::PreviousBackupDateKey, Platform::get<Clock>().now());
        defaults.synchronize();
        emit previousBackupDateChanged();
    }
    // With finishedOnlyWithStorages set, as for Dropbox, a run that carried only General and
    // Shortcuts ends with no alert and reports at once.
    const bool closingAlert = !texts.finishedOnlyWithStorages || run->carriedStorages;
    end(run, true,
        closingAlert ? std::optional<Alert>(
            Alert { .title = QString(), .text = texts.finishedText, .sign = Alert::Sign::Information })
                     : std::nullopt);
}

void BackupRunner::fail(const std::shared_ptr<Run> &run, const QString &error)
{
    m_sheet.close();
    // The target's error text is shown as it stands, under the common error title.
    end(run, false, Alert { ErrorTitle, error });
}

void BackupRunner::end(const std::shared_ptr<Run> &run, bool success, const std::optional<Alert> &shown)
{
    // The run, and with it its ticket, lives until the report.
    const auto report = [run, success] {
        // Empty for a manual run, where this lambda only keeps the run, and so the ticket, alive.
        if (run->report)
            run->report(success);
    };
    // Without an alert the report runs at once, so a run that carried nothing reports success
    // without waiting.
    if (shown)
        Platform::get<Alerts>().show(*shown, [report](int) { report(); });
    else
        report();
}

void BackupRunner::alert(const Alert &shown, const BackupCoordinator::Ticket &ticket)
{
    // The callback does nothing but hold its copy of the ticket, so a real ticket stays taken
    // until the alert is dismissed; a null one holds nothing.
    Platform::get<Alerts>().show(shown, [ticket](int) {});
}
