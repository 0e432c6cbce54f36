/*
 * Searches the customers a payment can be assigned to and shapes each row into a card. The picker
 * holds the currency and the range, and query() builds the request from both whenever the list
 * model loads. Changing the range stores it, tells listeners and starts a new load, whose state
 * changes come out as changed() too. The constructor does not search, so the owner has to call
 * search() for the first rows.
 */
#include "presentation/shared/transfers/assignable_customer_picker.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/amount_text.h"

namespace {
QString customerMoney(const QVariant &value)
{
    const QVariant number = systemNum(value);
    // A value that is no number is passed on as none and not as 0, so a missing balance is not
    // presented as a real zero.
    return moneyText(number.isValid() ? std::optional<double>(number.toDouble()) : std::nullopt);
}

// The query is taken by value, because the coroutine outlives the temporary map it is called with.
QCoro::Task<ListAnswer> fetchAssignable(QVariantMap query)
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    auto request = repository->getRows(QStringLiteral("/bank-pay-requests/assignable-customers/list"), query);
    ApiResult<QVariant> result = co_await std::move(request);
    co_return ServerListModel::answerOf(std::move(result),
                                        [](QVariant value) { return systemNormalizeMapList(std::move(value)); });
}
} // namespace

AssignableCustomerPicker::AssignableCustomerPicker(std::optional<qint64> cry, QObject *parent)
    : QObject(parent)
    , m_cry(cry.value_or(0))
    , m_list(new ServerListModel(this))
{
    m_list->setErrorFallback(QStringLiteral("Error"));
    // The query is read before the fetch waits.
    m_list->setFetch([this] { return fetchAssignable(query()); });
    connect(m_list, &ServerListModel::stateChanged, this, &AssignableCustomerPicker::changed);
}

QVariantMap AssignableCustomerPicker::query() const
{
    // The currency is sent even when it is 0, the value that stands for any currency.
    return {{QStringLiteral("cry"), m_cry}, {QStringLiteral("range"), m_range}};
}

void AssignableCustomerPicker::setRange(const QString &range)
{
    // Choosing the current range again sends no request.
    if (range == m_range)
        return;
    // The new range must be stored before the signal and the search, as listeners read range() and
    // the fetch reads query().
    m_range = range;
    emit changed();
    fireAndForget(search());
}

QCoro::Task<void> AssignableCustomerPicker::search()
{
    return m_list->load();
}

RecordCard AssignableCustomerPicker::rowOf(const QVariantMap &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    const QString name = systemStr(row.value(QStringLiteral("detailName")));
    card.title = name.isEmpty() ? QStringLiteral("\u2014") : name;
    card.subtitle = t.dcAccountBalance() + QStringLiteral(": ") + customerMoney(row.value(QStringLiteral("balance")))
        + itemSeparator() + t.tfAllocated() + QStringLiteral(": ")
        + customerMoney(row.value(QStringLiteral("allocated"))) + itemSeparator() + t.tfDifference()
        + QStringLiteral(": ") + customerMoney(row.value(QStringLiteral("difference")));
    card.subtitleLeftToRight = true;
    return card;
}
