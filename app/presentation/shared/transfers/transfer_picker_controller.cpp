/*
 * Searches the server for either unknown deposits or transaction numbers and turns the rows into
 * cards. The kind, fixed at construction, selects the endpoint, the request body and the row
 * formatter. search() asks the list model to load, the model's fetch builds the body from the text
 * controllers and passes it to find(), and the model's state changes are passed on as changed().
 * The amount controller exists for deposits only.
 */
#include "presentation/shared/transfers/transfer_picker_controller.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/voucher/voucher_frame_ops.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"

namespace {

// Skips empty parts so that a missing value leaves no stray separator: {"a", "", "b"} becomes a
// and b with one separator between them.
QString joinPresent(const QStringList &parts)
{
    QStringList present;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            present << part;
    }
    return present.join(itemSeparator());
}
} // namespace

TransferPickerController::TransferPickerController(Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_query(new TextController(this))
    , m_list(new ServerListModel(this))
{
    m_list->setErrorFallback(QStringLiteral("Error"));
    // Everything of the controller is read before the fetch waits.
    m_list->setFetch([this] {
        const QString path = m_kind == Kind::unknownDeposit ? QStringLiteral("/receive-banks/search")
                                                            : QStringLiteral("/account-transfer-orders/search/numbers");
        return find(path, requestBody());
    });
    connect(m_list, &ServerListModel::stateChanged, this, &TransferPickerController::changed);
}

// The shared constructor leaves m_amountFrom null, so it has to be created here before any deposit
// request body is built.
TransferPickerController::TransferPickerController(QObject *parent)
    : TransferPickerController(Kind::unknownDeposit, parent)
{
    m_amountFrom = new TextController(this);
}

TransferPickerController::TransferPickerController(std::optional<qint64> creditAid, std::optional<qint64> debitAid,
                                                   const QString &initialQuery, QObject *parent)
    : TransferPickerController(Kind::transactionNumber, parent)
{
    m_creditAid = creditAid;
    m_debitAid = debitAid;
    m_query->setText(initialQuery);
}

// Deposits leave out a blank voucher and a zero amount, whereas transaction numbers send the query
// even when it is blank. For example, the query " 123 " with credit account 5 and no debit account
// gives transactionNumber "123" and creditAid 5, with no debitAid key.
QVariantMap TransferPickerController::requestBody() const
{
    QVariantMap body;
    const QString query = m_query->text().trimmed();
    if (m_kind == Kind::unknownDeposit) {
        body.insert(QStringLiteral("isKnow"), 0);
        if (!query.isEmpty())
            body.insert(QStringLiteral("bankVoucher"), query);
        // An unreadable or zero amount is left out rather than refused.
        const double amount = tradeParseDouble(m_amountFrom->text());
        if (amount != 0.0)
            body.insert(QStringLiteral("amountFrom"), amount);
        return body;
    }
    body.insert(QStringLiteral("transactionNumber"), query);
    if (m_creditAid)
        body.insert(QStringLiteral("creditAid"), *m_creditAid);
    if (m_debitAid)
        body.insert(QStringLiteral("debitAid"), *m_debitAid);
    return body;
}

// Takes path and body by value because the coroutine outlives the call that starts it, and
// references could dangle across the wait. The local shared_ptr likewise keeps the repository
// alive until the reply is in.
QCoro::Task<ListAnswer> TransferPickerController::find(QString path, QVariantMap body) const
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    auto request = repository->postRows(path, body);
    ApiResult<QVariant> result = co_await std::move(request);
    co_return ServerListModel::answerOf(std::move(result),
                                        [](QVariant reply) { return systemNormalizeMapList(std::move(reply)); });
}

QCoro::Task<void> TransferPickerController::search()
{
    return m_list->load();
}

RecordCard TransferPickerController::depositRow(const QVariantMap &row)
{
    RecordCard shown;
    const QString name = systemStr(row.value(QStringLiteral("onAccountDetailName")));
    // A deposit without an account name is titled by its id, such as "#42".
    shown.title = name.isEmpty() ? QStringLiteral("#") + systemStr(row.value(QStringLiteral("id"))) : name;
    // The date as the server sent it, not in the calendar of choice.
    const QString date = row.value(QStringLiteral("dateTime")).toString().left(10);
    shown.subtitle = joinPresent({date, VoucherFrameOps::amountLine(row),
                                  systemStr(row.value(QStringLiteral("onBankAccountDetailName")))});
    shown.subtitleLeftToRight = true;
    return shown;
}

RecordCard TransferPickerController::numberRow(const QVariantMap &row)
{
    RecordCard shown;
    const QString number = systemStr(row.value(QStringLiteral("transNo")));
    // A dash stands in for a missing number, so the card still has a title.
    shown.title = number.isEmpty() ? QStringLiteral("\u2014") : number;
    shown.titleLeftToRight = true;
    shown.subtitle = joinPresent({systemStr(row.value(QStringLiteral("creditDetailName"))),
                                  systemStr(row.value(QStringLiteral("debitDetailName"))),
                                  VoucherFrameOps::amountLine(row)});
    shown.subtitleLeftToRight = true;
    return shown;
}

RecordCardsModel::RowFormatter TransferPickerController::rowFormatter() const
{
    // Both formatters are static and work from the row alone, so the function handed out does not
    // depend on this controller's lifetime.
    return m_kind == Kind::unknownDeposit ? &TransferPickerController::depositRow : &TransferPickerController::numberRow;
}
