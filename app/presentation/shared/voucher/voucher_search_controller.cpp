/*
 * Gathers the search terms, turns them into request parameters and feeds the reply to a list
 * model. The setters store a value and emit changed(); search() asks the model to load, and the
 * model gets its rows through _find(), which reads query(). State changes of the model are passed
 * on as changed(), so a view has one signal to watch.
 */
#include "presentation/shared/voucher/voucher_search_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"


// Opened on 17 May, the range runs from 1 May to 17 May.
VoucherSearchController::VoucherSearchController(int regType, QDate today, QObject *parent)
    : QObject(parent)
    , m_regType(regType)
    , m_number(new TextController(this))
    , m_fromDate(CalendarPrefs::toApiDate(QDate(today.year(), today.month(), 1)))
    , m_toDate(CalendarPrefs::toApiDate(today))
    , m_list(new ServerListModel([this] { return _find(); }, AppLocalizations::of().homeCreateFailed(), this))
{
    connect(m_list, &ServerListModel::stateChanged, this, &VoucherSearchController::changed);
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
    const int brid = ServerConnection::brid();
    QVariantMap query{
        {QStringLiteral("RegType"), m_regType},
        {QStringLiteral("FromDate"), m_fromDate},
        {QStringLiteral("ToDate"), m_toDate},
        {QStringLiteral("CurrentPeriod"), m_currentPeriodOnly},
        {QStringLiteral("brid"), brid},
        {QStringLiteral("branchId"), brid},
    };
    // Text that yields no number above zero leaves VoucherId out, so typing 0 searches by the
    // other terms instead of asking for voucher 0.
    const std::optional<qint64> voucherId = systemInt(m_number->text().trimmed());
    if (voucherId && *voucherId > 0)
        query.insert(QStringLiteral("VoucherId"), *voucherId);
    return query;
}

QCoro::Task<ListAnswer> VoucherSearchController::_find() const
{
    // Everything is read before the wait: only the reply is touched after it.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/vouchers/find");
    const QVariantMap params = query();
    ApiResult<QVariant> result = co_await repository->getRows(path, params);
    // The lambda holds its own shared pointer, so the repository is still alive when the body is
    // turned into rows.
    co_return ServerListModel::answerOf(std::move(result),
                                        [repository](QVariant body) { return repository->asMapList(std::move(body)); });
}

QCoro::Task<void> VoucherSearchController::search()
{
    return m_list->load();
}
