/*
 * Reads the fiscal periods and sends the three year-end steps, close, open and balance shift, as
 * jobs of the session. The loaded list in m_periods is the shared state: the current and the last
 * closed period are worked out from it, and so is the proposal for the next year. Each step checks
 * the permission and its input, then hands runStep() a path, a body and a look-up that can tell
 * from a fresh list whether the step went through. A step that got its answer ends by starting
 * load() again.
 */
#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/calendar/jalali_date.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/system_periods.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/write/session_jobs.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

#include <algorithm>

namespace {
// Read as it stands for the list; each step appends its own ending to it.
const QString kNfyPeriods = QStringLiteral("/periods");
// Below it a year's name counts as a Jalali year (1404, 1405, ...).
constexpr qint64 kFirstGregorianYearName = 1700;

// The step's message, then " (count)" when the answer reports one.
QString nfyWithCount(const QString &message, const std::optional<QString> &count)
{
    // With the message "Done" and a count of "12" this gives "Done (12)"; without a count the
    // message stays as it is.
    return count ? message + QStringLiteral(" (") + *count + QLatin1Char(')') : message;
}
} // namespace

NewFiscalYearController::NewFiscalYearController(QObject *parent)
    : SystemFeatureController(parent)
    , m_periodsModel(new ServerListModel(this))
    , m_nameField(new TextController(this))
{
    // lookUpPeriods() uses the same kPeriods key to find the page that is open, so the two have to
    // stay equal.
    useJobs(SessionJobs::kPeriods);
}

// These texts identify a job: runStep() stores one as the name of the write, and runs() compares
// it with the name of the running job. Two steps with the same text would both show as running.
QString NewFiscalYearController::stepName(Step step)
{
    switch (step) {
    case Step::close: return QStringLiteral("close");
    case Step::open: return QStringLiteral("open");
    case Step::shift: return QStringLiteral("shift");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new step is left out.
    return {};
}

std::optional<QVariantMap> NewFiscalYearController::currentPeriod() const
{
    return SystemPeriods::current(m_periods);
}

// The dash stands for a period with an empty name as well as for no period.
QString NewFiscalYearController::currentPeriodName() const
{
    const std::optional<QVariantMap> period = currentPeriod();
    const QString name = period ? systemStr(period->value(QStringLiteral("name"))) : QString();
    return name.isEmpty() ? QStringLiteral("\u2014") : name;
}

std::optional<QVariantMap> NewFiscalYearController::lastClosedPeriod() const
{
    return SystemPeriods::lastClosed(m_periods);
}

// An equal date is dropped, so a field that hands back the value render() gave it sets off no
// further changed().
void NewFiscalYearController::setOpenDate(const QString &apiDate)
{
    if (m_openDate == apiDate)
        return;
    m_openDate = apiDate;
    emit changed();
}

void NewFiscalYearController::setCloseDate(const QString &apiDate)
{
    if (m_closeDate == apiDate)
        return;
    m_closeDate = apiDate;
    emit changed();
}

// A missing key and a null both give no count, which keeps empty brackets out of the message. A
// count of 0 is neither, so it is still reported.
std::optional<QString> NewFiscalYearController::countIn(const QVariant &answer, const QString &key)
{
    const QVariant value = ServerConnection::system()->asMap(answer).value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return systemTextForm(value);
}

QCoro::Task<void> NewFiscalYearController::load()
{
    // The page can close while the request is under way. The QPointer lives in the coroutine's
    // frame and is tested before a member is touched again.
    QPointer<NewFiscalYearController> self(this);
    setLoading(true);
    clearError();
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->getRows(kNfyPeriods);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    // A failure leaves the earlier periods in place, so the page can go on showing them.
    if (result.isFailure())
        showError(result.error());
    else
        showPeriods(systemNormalizeMapList(result.value()));
    setLoading(false);
    emit changed();
}

// Shared by load() and lookUpPeriods(). The list is stored first because propose() finds the
// current period in it.
void NewFiscalYearController::showPeriods(QList<QVariantMap> periods)
{
    m_periods = std::move(periods);
    m_periodsModel->showRows(m_periods);
    propose();
    emit changed();
}

// Static, as the page that started the step may be gone by the time its outcome is looked up. The
// predicate judges the fresh list, and that list is then shown on whichever page is open.
QCoro::Task<PostInDoubt::Found>
NewFiscalYearController::lookUpPeriods(std::function<bool(const QList<QVariantMap> &)> found)
{
    QCoro::Task<ApiResult<QVariant>> request = ServerConnection::system()->getRows(kNfyPeriods);
    const ApiResult<QVariant> result = co_await std::move(request);
    // A list that could not be read says nothing about the step, so this is reported apart from
    // taken and not taken.
    if (result.isFailure())
        co_return PostInDoubt::lookUpFailed(result.error());
    QList<QVariantMap> periods = systemNormalizeMapList(result.value());
    // Judged before the list is moved into the page below.
    const bool done = found(periods);
    if (auto *page = SessionJobs::instance().page<NewFiscalYearController>(SessionJobs::kPeriods))
        page->showPeriods(std::move(periods));
    co_return done ? PostInDoubt::Found::taken : PostInDoubt::Found::notTaken;
}

// The parameters are values because the coroutine keeps its own copies of them; a reference could
// dangle once it suspends.
QCoro::Task<std::optional<QVariant>> NewFiscalYearController::runStep(Step step, QString path, QVariantMap body,
                                                                      QString running, PostInDoubt::LookUp lookUp,
                                                                      QString done, QString countKey)
{
    // Ends without a message; callers treat the empty result like a failed step and leave their
    // fields alone.
    if (busy())
        co_return std::nullopt;
    WritePath::Write write;
    // Captures copies and not the page, so the request does not depend on the page's lifetime.
    // longJob() is called once, when the lambda is made.
    write.send = [path, body, job = jobs()->longJob()] {
        return ServerConnection::system()->runJob(path, body, std::nullopt, job);
    };
    write.name = stepName(step);
    write.lookUp = std::move(lookUp);
    write.running = std::move(running);
    // openPeriod() passes no key and gets the plain text; closePeriod() passes "lockedLines", so
    // an answer with 42 under it adds " (42)".
    write.doneText = [done, countKey](const QVariant &answer) {
        return countKey.isEmpty() ? done : nfyWithCount(done, countIn(answer, countKey));
    };
    QCoro::Task<std::optional<QVariant>> sending = runJob(std::move(write));
    co_return co_await std::move(sending);
}

// Fills the name and both dates for the year after the current one. From "1404" it proposes 1405,
// running from 21 March 2026 to 20 March 2027.
void NewFiscalYearController::propose()
{
    const std::optional<QVariantMap> period = currentPeriod();
    // Text in the name field stops the proposal, be it typed or proposed earlier, so a reload
    // never overwrites it.
    if (!period || !m_nameField->text().trimmed().isEmpty())
        return;
    bool whole = false;
    // The flag is set only when the whole text is a number: "1404" passes, "1404-B" proposes
    // nothing.
    const qint64 year = systemTextForm(period->value(QStringLiteral("name"))).toLongLong(&whole);
    if (!whole)
        return;
    const QString next = QString::number(year + 1);
    m_nameField->setText(next);
    // The next year's number decides, not the current one's: after 1699 comes 1700, which already
    // counts as Gregorian.
    if (year + 1 < kFirstGregorianYearName) {
        // A year named in the Jalali calendar: its first and last days, as the
        // server's Gregorian dates (its text read as Gregorian is centuries off).
        const int jalali = int(year + 1);
        m_openDate = CalendarPrefs::toApiDate(JalaliDate{jalali, 1, 1}.toGregorian());
        // The twelfth Jalali month has 29 or 30 days depending on the year, so its last day is
        // worked out.
        m_closeDate = CalendarPrefs::toApiDate(JalaliDate{jalali, 12, JalaliDate::daysInMonth(jalali, 12)}.toGregorian());
    } else {
        m_openDate = next + QStringLiteral("-01-01");
        m_closeDate = next + QStringLiteral("-12-30");
    }
    emit changed();
}

QCoro::Task<void> NewFiscalYearController::closePeriod()
{
    if (!systemWriteAllowed(kResource, QStringLiteral("close"), kMenuKey))
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    // Tested ahead of busy() so that a missing open period is always explained to the user, while
    // a running job ends the call silently.
    if (!currentPeriod()) {
        showError(loc.sysNoOpenPeriod());
        co_return;
    }
    // Spares the user a question that could lead nowhere. runStep() tests again, since another job
    // may start while the question is open.
    if (busy())
        co_return;
    QPointer<NewFiscalYearController> self(this);
    QCoro::Task<bool> asked = systemConfirm(loc.sysFiscalCloseCurrentPeriod(), loc.sysFiscalConfirmClose());
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    // The close names no period: the one current when it was sent is looked up.
    const std::optional<QVariantMap> closed = currentPeriod();
    // Taken after the confirmation, as the list may have been read again meanwhile, and copied
    // into the look-up, which must not depend on what is current later.
    const QVariant closedId = closed ? closed->value(QStringLiteral("id")) : QVariant();
    QCoro::Task<std::optional<QVariant>> step = runStep(
        Step::close, kNfyPeriods + QStringLiteral("/close"), QVariantMap{}, loc.sysFiscalJobClosing(), [closedId] {
            // Ids are compared as texts, so a number 7 and a text "7" meet. The close counts as
            // done when that period is no longer open; a period missing from the list counts as
            // not done.
            return lookUpPeriods([closedId](const QList<QVariantMap> &periods) {
                for (const QVariantMap &period : periods) {
                    if (systemTextForm(period.value(QStringLiteral("id"))) == systemTextForm(closedId))
                        return !SystemPeriods::isOpen(period);
                }
                return false;
            });
        }, loc.sysFiscalCloseSuccess(), QStringLiteral("lockedLines"));
    const std::optional<QVariant> answer = co_await std::move(step);
    if (!self || !answer)
        co_return;
    // An empty name is what lets propose() fill the form again after load(). The dates go with it
    // because they belong to the old proposal.
    m_nameField->clear();
    m_openDate.clear();
    m_closeDate.clear();
    fireAndForget(load());
}

QCoro::Task<void> NewFiscalYearController::openPeriod()
{
    if (!systemWriteAllowed(kResource, QStringLiteral("open"), kMenuKey))
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    // The trimmed name is both sent and searched for, so blanks around it cannot make the look-up
    // miss the new period.
    const QString name = m_nameField->text().trimmed();
    if (name.isEmpty() || m_openDate.isEmpty() || m_closeDate.isEmpty()) {
        showError(loc.requiredField());
        co_return;
    }
    QPointer<NewFiscalYearController> self(this);
    // A copy of the fields as they are now; edits made while the job runs do not reach the
    // request.
    const QVariantMap body{{QStringLiteral("name"), name},
                           {QStringLiteral("openDate"), m_openDate},
                           {QStringLiteral("closeDate"), m_closeDate}};
    // Never two periods from one double press, nor from a second press after no answer.
    QCoro::Task<std::optional<QVariant>> step = runStep(
        Step::open, kNfyPeriods + QStringLiteral("/open"), body, loc.sysFiscalJobOpening(), [name] {
            // The new period has no id on this side yet, so its name is what tells whether it was
            // made.
            return lookUpPeriods([name](const QList<QVariantMap> &periods) {
                return std::any_of(periods.cbegin(), periods.cend(), [&name](const QVariantMap &period) {
                    return systemTextForm(period.value(QStringLiteral("name"))).trimmed() == name;
                });
            });
        }, loc.sysFiscalOpenSuccess());
    const std::optional<QVariant> answer = co_await std::move(step);
    if (!self || !answer)
        co_return;
    fireAndForget(load());
}

QCoro::Task<void> NewFiscalYearController::shiftBalances()
{
    if (!systemWriteAllowed(kResource, QStringLiteral("shift"), kMenuKey))
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    const std::optional<QVariantMap> source = lastClosedPeriod();
    const std::optional<QVariantMap> target = currentPeriod();
    if (!source || !target) {
        showError(loc.sysShiftNeedsPeriods());
        co_return;
    }
    // An id that is not a whole number ends the step without a request, as does a running job.
    const std::optional<qint64> fromId = systemInt(source->value(QStringLiteral("id")));
    const std::optional<qint64> toId = systemInt(target->value(QStringLiteral("id")));
    if (!fromId || !toId || busy())
        co_return;
    QPointer<NewFiscalYearController> self(this);
    // The closed period comes first, as in "1404 ← 1405"; in right-to-left text the arrow points
    // from the old year to the new.
    const QString question = systemStr(source->value(QStringLiteral("name"))) + QStringLiteral(" \u2190 ")
                             + systemStr(target->value(QStringLiteral("name")));
    QCoro::Task<bool> asked = systemConfirm(loc.sysFiscalTransferBalances(), question);
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    // Uses the ids read before the question, so the pair sent is the pair the user confirmed, even
    // if the list changed meanwhile.
    const QVariantMap body{{QStringLiteral("fromPeriodId"), *fromId}, {QStringLiteral("toPeriodId"), *toId}};
    const qint64 into = *toId;
    QCoro::Task<std::optional<QVariant>> step = runStep(
        Step::shift, kNfyPeriods + QStringLiteral("/shift-balances"), body, loc.sysFiscalJobShifting(), [into] {
            // The flag is read on the period that receives the balances, not on the closed one.
            return lookUpPeriods([into](const QList<QVariantMap> &periods) {
                for (const QVariantMap &period : periods) {
                    if (systemInt(period.value(QStringLiteral("id"))) == into)
                        return systemBool(period.value(QStringLiteral("balanceShifted")));
                }
                return false;
            });
        }, loc.sysFiscalShiftSuccess(), QStringLiteral("accounts"));
    const std::optional<QVariant> answer = co_await std::move(step);
    if (!self || !answer)
        co_return;
    fireAndForget(load());
}
