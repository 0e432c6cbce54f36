#include "presentation/pages/system/new_fiscal_year/new_fiscal_year_controller.h"

#include "core/async/busy_lease.h"
#include "core/calendar/calendar_prefs.h"
#include "core/calendar/jalali_date.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/system_periods.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
const QString kNfyPeriods = QStringLiteral("/periods");
// Below it a year's name counts as a Jalali year (1404, 1405, ...).
constexpr qint64 kFirstGregorianYearName = 1700;

// The step's message, then " (count)" when the answer reports one.
QString nfyWithCount(const QString &message, const std::optional<QString> &count)
{
    return count ? message + QStringLiteral(" (") + *count + QLatin1Char(')') : message;
}
} // namespace

NewFiscalYearController::NewFiscalYearController(QObject *parent)
    : SystemFeatureController(parent)
    , m_periodsModel(new ServerListModel(this))
    , m_nameField(new TextController(this))
{
}

std::optional<QVariantMap> NewFiscalYearController::currentPeriod() const
{
    return SystemPeriods::current(m_periods);
}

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

std::optional<QString> NewFiscalYearController::countIn(const QVariant &answer, const QString &key)
{
    const QVariant value = ExchangeScope::system()->asMap(answer).value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return systemTextForm(value);
}

QCoro::Task<void> NewFiscalYearController::load()
{
    QPointer<NewFiscalYearController> self(this);
    setLoading(true);
    clearError();
    QCoro::Task<ApiResult<QVariant>> request = ExchangeScope::system()->getRows(kNfyPeriods);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    if (result.isFailure()) {
        showError(result.error());
    } else {
        m_periods = systemNormalizeMapList(result.value());
        m_periodsModel->showRows(m_periods);
        propose();
    }
    setLoading(false);
    emit changed();
}

void NewFiscalYearController::propose()
{
    const std::optional<QVariantMap> period = currentPeriod();
    if (!period || !m_nameField->text().trimmed().isEmpty())
        return;
    bool whole = false;
    const qint64 year = systemTextForm(period->value(QStringLiteral("name"))).toLongLong(&whole);
    if (!whole)
        return;
    const QString next = QString::number(year + 1);
    m_nameField->setText(next);
    if (year + 1 < kFirstGregorianYearName) {
        // A year named in the Jalali calendar: its first and last days, as the
        // server's Gregorian dates (its text read as Gregorian is centuries off).
        const int jalali = int(year + 1);
        m_openDate = CalendarPrefs::toApiDate(JalaliDate{jalali, 1, 1}.toGregorian());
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
    if (!currentPeriod()) {
        showError(loc.sysNoOpenPeriod());
        co_return;
    }
    if (m_closing)
        co_return;
    QPointer<NewFiscalYearController> self(this);
    QCoro::Task<bool> asked = systemConfirm(loc.sysFiscalCloseCurrentPeriod(), loc.sysFiscalConfirmClose());
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    auto lease = BusyLease::take(this, m_closing, [this] { emit changed(); });
    if (!lease)
        co_return;
    QCoro::Task<ApiResult<QVariant>> request = ExchangeScope::system()->post(kNfyPeriods + QStringLiteral("/close"),
                                                                             QVariantMap{});
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    if (result.isFailure()) {
        showError(result.error());
        co_return;
    }
    Utils::showSnackBar(nfyWithCount(loc.sysFiscalCloseSuccess(), countIn(result.value(), QStringLiteral("lockedLines"))),
                        SnackBarType::success);
    m_nameField->clear();
    m_openDate.clear();
    m_closeDate.clear();
    lease->release();
    fireAndForget(load());
}

QCoro::Task<void> NewFiscalYearController::openPeriod()
{
    if (!systemWriteAllowed(kResource, QStringLiteral("open"), kMenuKey))
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    const QString name = m_nameField->text().trimmed();
    if (name.isEmpty() || m_openDate.isEmpty() || m_closeDate.isEmpty()) {
        showError(loc.requiredField());
        co_return;
    }
    // Never two periods from one double press.
    auto lease = BusyLease::take(this, m_opening, [this] { emit changed(); });
    if (!lease)
        co_return;
    QPointer<NewFiscalYearController> self(this);
    const QVariantMap body{{QStringLiteral("name"), name},
                           {QStringLiteral("openDate"), m_openDate},
                           {QStringLiteral("closeDate"), m_closeDate}};
    QCoro::Task<ApiResult<QVariant>> request = ExchangeScope::system()->post(kNfyPeriods + QStringLiteral("/open"), body);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    if (result.isFailure()) {
        showError(result.error());
        co_return;
    }
    Utils::showSnackBar(loc.sysFiscalOpenSuccess(), SnackBarType::success);
    lease->release();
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
    const std::optional<qint64> fromId = systemInt(source->value(QStringLiteral("id")));
    const std::optional<qint64> toId = systemInt(target->value(QStringLiteral("id")));
    if (!fromId || !toId || m_shifting)
        co_return;
    QPointer<NewFiscalYearController> self(this);
    const QString question = systemStr(source->value(QStringLiteral("name"))) + QStringLiteral(" \u2190 ")
                             + systemStr(target->value(QStringLiteral("name")));
    QCoro::Task<bool> asked = systemConfirm(loc.sysFiscalTransferBalances(), question);
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    auto lease = BusyLease::take(this, m_shifting, [this] { emit changed(); });
    if (!lease)
        co_return;
    const QVariantMap body{{QStringLiteral("fromPeriodId"), *fromId}, {QStringLiteral("toPeriodId"), *toId}};
    QCoro::Task<ApiResult<QVariant>> request =
        ExchangeScope::system()->post(kNfyPeriods + QStringLiteral("/shift-balances"), body);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    if (result.isFailure()) {
        showError(result.error());
        co_return;
    }
    Utils::showSnackBar(nfyWithCount(loc.sysFiscalShiftSuccess(), countIn(result.value(), QStringLiteral("accounts"))),
                        SnackBarType::success);
    lease->release();
    fireAndForget(load());
}
