/*
 * Holds the filters of a voucher search, turns them into request parameters and keeps the latest
 * answer. The setters only store a value and emit changed(); search() reads all filters through
 * query() when it starts. It emits changed() for the loading state and again once rows or an error
 * are stored.
 */
#include "presentation/shared/banks_voucher_chrome/voucher_search_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/widgets/text_controller.h"

#include <QPointer>

// With today on the 17th, the range runs from the 1st to the 17th of that month, both kept as API
// date strings.
VoucherSearchController::VoucherSearchController(int regType, QDate today, QObject *parent)
    : QObject(parent)
    , m_regType(regType)
    , m_number(new TextController(this))
    , m_fromDate(CalendarPrefs::toApiDate(QDate(today.year(), today.month(), 1)))
    , m_toDate(CalendarPrefs::toApiDate(today))
{
}

void VoucherSearchController::setFromDate(const QString &apiDate)
{
    m_fromDate = apiDate;
    emit changed();
}

void VoucherSearchController::setToDate(const QString &apiDate)
{
    m_toDate = apiDate;
    emit changed();
}

void VoucherSearchController::setCurrentPeriodOnly(bool on)
{
    m_currentPeriodOnly = on;
    emit changed();
}

QVariantMap VoucherSearchController::query() const
{
    const int brid = ExchangeScope::brid();
    QVariantMap query{
        {QStringLiteral("RegType"), m_regType},
        {QStringLiteral("FromDate"), m_fromDate},
        {QStringLiteral("ToDate"), m_toDate},
        {QStringLiteral("CurrentPeriod"), m_currentPeriodOnly},
        {QStringLiteral("brid"), brid},
        {QStringLiteral("branchId"), brid},
    };
    // The number is optional: "42" adds VoucherId 42, while 0, a negative or text that gives no
    // integer leaves the key out. The date range is sent in either case.
    const std::optional<qint64> voucherId = systemInt(m_number->text().trimmed());
    if (voucherId && *voucherId > 0)
        query.insert(QStringLiteral("VoucherId"), *voucherId);
    return query;
}

QCoro::Task<void> VoucherSearchController::search()
{
    QPointer<VoucherSearchController> self(this);
    // A later search wins: an older answer that comes late is dropped.
    const LatestAnswer::Ticket ticket = m_search.next();
    m_loading = true;
    m_error.clear();
    emit changed();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = QStringLiteral("/vouchers/find");
    // Built before the wait, so filters changed meanwhile affect only the next search.
    const QVariantMap params = query();
    ApiResult<QVariant> result = co_await repository->get(path, params);
    // The superseded run returns without clearing m_loading, since the newer run is still loading.
    if (!self || !m_search.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_error = result.error().messageOr(AppLocalizations::of().homeCreateFailed());
        m_rows.clear();
    } else {
        m_rows = repository->asMapList(std::move(result.value()));
    }
    m_loading = false;
    emit changed();
}
