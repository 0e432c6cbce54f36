#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/shared/transfers/transfers_chrome.h"
#include "presentation/shared/transfers/transfers_shared.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QDate>
#include <QDebug>
#include <QPointer>

namespace {
QString orderToday()
{
    return CalendarPrefs::toApiDate(QDate::currentDate());
}

QVariant orderIdOrNull(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant::fromValue(nullptr);
}

std::optional<qint64> firstCurrencyOf(const QList<DebtorsLookupItem> &currencies)
{
    return currencies.isEmpty() ? std::nullopt : std::optional<qint64>(currencies.first().id);
}
} // namespace

TransferPayForUsController::TransferPayForUsController(std::optional<qint64> initialNumber, QObject *parent)
    : PageController(parent)
    , initialNumber(initialNumber)
    , numberCtrl(new TextController(this))
    , amount(new TextController(this))
    , remark(new TextController(this))
    , creditorFee(new TextController(this))
    , creditorCost(new TextController(this))
    , debtorFee(new TextController(this))
    , debtorCost(new TextController(this))
    , currencyLock(new FlagController(false, this))
    , payerLock(new FlagController(false, this))
    , recipientLock(new FlagController(false, this))
{
    connect(m_lookups, &FormLookups::reloaded, this, &TransferPayForUsController::lookupsReloaded);
    for (FlagController *lock : {currencyLock, payerLock, recipientLock})
        connect(lock, &FlagController::valueChanged, this, &PageController::changed);
}

QList<TextController *> TransferPayForUsController::orderFields() const
{
    return {amount, remark, creditorFee, creditorCost, debtorFee, debtorCost};
}

double TransferPayForUsController::rowsTotal() const
{
    double total = 0;
    for (const TfAllocationRow &row : m_rows)
        total += row.amount;
    return total;
}

double TransferPayForUsController::remain() const
{
    return tradeParseDouble(amount->text()) - rowsTotal();
}

void TransferPayForUsController::onInit()
{
    m_date = orderToday();
    m_time = tradeNowApiTime();
    fireAndForget(bootstrap());
}

void TransferPayForUsController::onClose()
{
    m_voucherLoad.invalidate();
}

QCoro::Task<void> TransferPayForUsController::loadLookups()
{
    QPointer<TransferPayForUsController> self(this);
    // Both lists are asked for at once.
    QCoro::Task<QList<DebtorsLookupItem>> currencies = DebtorsScope::loadCurrencies();
    QCoro::Task<QList<DebtorsLookupItem>> accounts = CashChequeScope::loadAccounts();
    QList<DebtorsLookupItem> loadedCurrencies = co_await std::move(currencies);
    if (!self)
        co_return;
    m_currencies = std::move(loadedCurrencies);
    QList<DebtorsLookupItem> loadedAccounts = co_await std::move(accounts);
    if (!self)
        co_return;
    m_accounts = std::move(loadedAccounts);
}

void TransferPayForUsController::lookupsReloaded()
{
    emit changed();
}

QCoro::Task<void> TransferPayForUsController::bootstrap()
{
    QPointer<TransferPayForUsController> self(this);
    m_loading = true;
    m_error.clear();
    emit changed();
    QCoro::Task<void> loadingLookups = m_lookups->load();
    co_await std::move(loadingLookups);
    if (!self)
        co_return;

    QString failure;
    std::optional<qint64> number = initialNumber;
    if (!number) {
        const TradeRouteInt byNumber = tradeRouteArgInt(QStringLiteral("number"));
        const TradeRouteInt byVoucherNo = byNumber.failed() || byNumber.value ? byNumber
                                                                              : tradeRouteArgInt(QStringLiteral("voucherNo"));
        if (byVoucherNo.failed())
            failure = byVoucherNo.failure;
        number = byVoucherNo.value;
    }
    if (failure.isEmpty() && number.value_or(0) >= 1) {
        numberCtrl->setText(QString::number(*number));
        auto load = loadVoucher();
        co_await std::move(load);
        if (!self)
            co_return;
    } else if (failure.isEmpty() && !applyPrefill()) {
        failure = m_error;
    }
    if (!failure.isEmpty()) {
        qDebug().noquote() << QStringLiteral("TransferPayForUs bootstrap failed: ") + failure;
        m_error = failure;
    }
    m_loading = false;
    emit changed();
}

bool TransferPayForUsController::applyPrefill()
{
    QStringList failures;
    auto integer = [&failures](const char *key) {
        const TradeRouteInt read = tradeRouteArgInt(QLatin1String(key));
        if (read.failed())
            failures << read.failure;
        return read.value;
    };
    std::optional<qint64> request = integer("reqSanad");
    if (!request)
        request = integer("bankPayRequestSanadId");
    if (request)
        m_linkedRequest = request;
    if (const std::optional<qint64> from = integer("fromAid")) {
        m_recipient = from;
        m_recipientFromRequest = true;
    }
    const std::optional<qint64> cry = integer("cry");
    m_currency = cry ? cry : firstCurrencyOf(m_currencies);
    const TransferRouteNumber number = tfRouteArgNum(QStringLiteral("amount"));
    if (number.failed())
        failures << number.failure;
    if (number.value) {
        // The number's own text: 1500, 1500.5, and 1500.0 for a whole fraction.
        const QVariant raw = Router::instance().rawArguments().toMap().value(QStringLiteral("amount"));
        amount->setText(systemTextForm(raw));
    }
    std::optional<QString> text = tfRouteArgStr(QStringLiteral("remark"));
    if (!text)
        text = tfRouteArgStr(QStringLiteral("description"));
    if (text && !text->isEmpty())
        remark->setText(*text);
    if (!failures.isEmpty())
        m_error = failures.first();
    return failures.isEmpty();
}

void TransferPayForUsController::setError(const QString &text)
{
    m_error = text;
    emit changed();
}

void TransferPayForUsController::setDate(const QString &date)
{
    m_date = date;
    emit changed();
}

void TransferPayForUsController::setTime(const QString &time)
{
    m_time = time;
    emit changed();
}

void TransferPayForUsController::setCurrency(std::optional<qint64> id)
{
    m_currency = id;
    emit changed();
}

void TransferPayForUsController::setPayer(std::optional<qint64> id)
{
    m_payer = id;
    emit changed();
}

void TransferPayForUsController::setRecipient(std::optional<qint64> id)
{
    m_recipient = id;
    emit changed();
}

void TransferPayForUsController::unlock()
{
    if (!canUnlock())
        return;
    m_readOnly = false;
    emit changed();
}

QCoro::Task<void> TransferPayForUsController::loadVoucher()
{
    QPointer<TransferPayForUsController> self(this);
    // The order being saved or deleted stays until the server answers.
    if (m_life.busy())
        co_return;
    const std::optional<qint64> id = systemInt(numberCtrl->text().trimmed());
    if (!id || *id < 1) {
        Utils::showSnackBar(AppLocalizations::of().bkEnterVoucherNo(), SnackBarType::info);
        co_return;
    }
    const LatestAnswer::Ticket ticket = m_voucherLoad.next();
    m_voucherLoading = true;
    m_error.clear();
    emit changed();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    auto request = repository->get(ApiEndpoints::accountTransferOrderById(*id));
    const ApiResult<QVariant> result = co_await std::move(request);
    // A newer load, or New, answers for this one.
    if (!self || !m_voucherLoad.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
        Utils::showSnackBar(m_error, SnackBarType::error);
    } else {
        m_life.moveOn();
        applyRecord(repository->asMap(result.value()));
    }
    m_voucherLoading = false;
    emit changed();
}

void TransferPayForUsController::applyRecord(const QVariantMap &record)
{
    const auto integer = [&record](const char *key) { return systemInt(record.value(QLatin1String(key))); };
    const auto text = [&record](const char *key) { return systemStr(record.value(QLatin1String(key))); };
    m_orderId = integer("id");
    if (m_orderId)
        numberCtrl->setText(QString::number(*m_orderId));
    m_documentNumber = integer("refGenSanad");
    m_linkedRequest = integer("reqSanad");
    m_payer = integer("payerAid");
    m_recipient = integer("recipientAid");
    m_recipientFromRequest = false;
    m_currency = integer("cry");
    m_status = integer("status");
    amount->setText(text("amount"));
    remark->setText(text("remark"));
    creditorFee->setText(text("expense"));
    creditorCost->setText(text("revenue"));
    debtorFee->setText(text("expense2"));
    debtorCost->setText(text("revenue2"));
    const QString dateText = systemStr(
        systemFirstPresent(record, {QStringLiteral("date"), QStringLiteral("datetime"), QStringLiteral("dateTime")}));
    m_date = dateText.isEmpty() ? orderToday() : dateText.left(10);
    const QString time = ccParseApiTime(text("time"), dateText);
    m_time = time.isEmpty() ? tradeNowApiTime() : time;
    // Only the integer 1 locks: true, 0 and 2 do not.
    const QVariant locked = record.value(QStringLiteral("locked"));
    m_locked = locked.typeId() != QMetaType::Bool && systemInt(locked) == std::optional<qint64>(1);
    m_rows.clear();
    const QVariant rows = systemFirstPresent(record, {QStringLiteral("accountTransferDetails"),
                                                      QStringLiteral("accountTransferNumbers"),
                                                      QStringLiteral("transactions")});
    if (rows.typeId() == QMetaType::QVariantList) {
        for (const QVariant &row : rows.toList()) {
            if (row.typeId() == QMetaType::QVariantMap)
                m_rows << TfAllocationRow::fromMap(row.toMap());
        }
    }
    m_savedWithoutId = false;
    m_readOnly = true;
}

void TransferPayForUsController::newRecord()
{
    if (m_life.busy())
        return;
    // A load still on its way must not refill the fresh order.
    m_voucherLoad.invalidate();
    m_life.moveOn();
    m_voucherLoading = false;
    m_orderId.reset();
    m_documentNumber.reset();
    numberCtrl->clear();
    if (!payerLock->value())
        m_payer.reset();
    if (!recipientLock->value())
        m_recipient.reset();
    m_recipientFromRequest = false;
    m_linkedRequest.reset();
    if (!currencyLock->value())
        m_currency = firstCurrencyOf(m_currencies);
    m_status.reset();
    m_date = orderToday();
    m_time = tradeNowApiTime();
    m_readOnly = m_locked = m_savedWithoutId = false;
    m_rows.clear();
    for (TextController *field : orderFields())
        field->clear();
    m_error.clear();
    emit changed();
}

std::optional<QString> TransferPayForUsController::validate(const AppLocalizations &loc) const
{
    if (!m_payer)
        return loc.homeCreditAccount();
    if (!m_recipient)
        return loc.homeDebitAccount();
    if (!m_currency)
        return loc.homeCurrency();
    if (tradeParseDouble(amount->text()) <= 0)
        return loc.homeAmount();
    return std::nullopt;
}

QVariantMap TransferPayForUsController::payload() const
{
    QVariantList transactions;
    for (const TfAllocationRow &row : m_rows)
        transactions << row.toJson();
    QVariantMap body{
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ExchangeScope::brid()},
        {QStringLiteral("payerAid"), orderIdOrNull(m_payer)},
        {QStringLiteral("recipientAid"), orderIdOrNull(m_recipient)},
        {QStringLiteral("bankPayRequestSanadId"), orderIdOrNull(m_linkedRequest)},
        {QStringLiteral("cry"), orderIdOrNull(m_currency)},
        {QStringLiteral("amount"), tradeParseDouble(amount->text())},
        {QStringLiteral("remark"), remark->text().trimmed()},
        {QStringLiteral("expense"), tradeParseDouble(creditorFee->text())},
        {QStringLiteral("revenue"), tradeParseDouble(creditorCost->text())},
        {QStringLiteral("expense2"), tradeParseDouble(debtorFee->text())},
        {QStringLiteral("revenue2"), tradeParseDouble(debtorCost->text())},
        {QStringLiteral("color"), 0},
        {QStringLiteral("transactions"), transactions},
    };
    body.insert(ccVoucherDateFields(m_date, m_time));
    return body;
}

QCoro::Task<void> TransferPayForUsController::save(const AppLocalizations &loc)
{
    QPointer<TransferPayForUsController> self(this);
    if (m_life.busy())
        co_return;
    if (m_orderId && m_locked) {
        setError(loc.ccLockedVoucher());
        co_return;
    }
    if (m_readOnly) {
        setError(loc.bkReadonly());
        co_return;
    }
    if (const std::optional<QString> message = validate(loc)) {
        setError(*message);
        co_return;
    }
    auto lease = m_life.takeSave(this, [this] { emit changed(); });
    if (!lease)
        co_return;
    m_error.clear();
    emit changed();
    const bool isNew = !m_orderId;
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const QVariantMap body = payload();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    // One wait per branch.
    ApiResult<QVariant> result;
    if (!isNew) {
        auto request = repository->put(ApiEndpoints::accountTransferOrderById(*m_orderId), body);
        result = co_await std::move(request);
    } else if (m_linkedRequest) {
        auto request = repository->post(QStringLiteral("/bank-pay-requests/new-transfer"), body);
        result = co_await std::move(request);
    } else {
        auto request = repository->post(QStringLiteral("/account-transfer-orders"), body);
        result = co_await std::move(request);
    }
    if (!self)
        co_return;
    lease->release();
    if (result.isFailure()) {
        const QString failure = result.error().messageOr(loc.homeCreateFailed());
        if (m_life.stillShows(ticket))
            setError(failure);
        else
            Utils::showSnackBar(failure, SnackBarType::error);
        co_return;
    }
    const QString done = isNew ? loc.homeCreated() : loc.infoUpdated();
    if (!m_life.stillShows(ticket)) {
        Utils::showSnackBar(done, SnackBarType::success);
        co_return;
    }
    std::optional<qint64> id = m_orderId;
    if (isNew) {
        const QVariant &answer = result.value();
        id = systemIsNumber(answer) ? systemTruncate(answer)
                                    : systemInt(repository->asMap(answer).value(QStringLiteral("id")));
    }
    if (id) {
        numberCtrl->setText(QString::number(*id));
        m_orderId = id;
        auto reload = loadVoucher();
        co_await std::move(reload);
        if (!self)
            co_return;
    } else {
        // Created, but which order is not known: only New goes on from here.
        m_savedWithoutId = true;
    }
    Utils::showSnackBar(done, SnackBarType::success);
    m_readOnly = true;
    emit changed();
}

QCoro::Task<void> TransferPayForUsController::deleteRecord(const AppLocalizations &loc)
{
    QPointer<TransferPayForUsController> self(this);
    if (!m_orderId || m_locked || m_life.busy())
        co_return;
    auto lease = m_life.takeDelete(this, [this] { emit changed(); });
    if (!lease)
        co_return;
    const qint64 id = *m_orderId;
    auto asking = BanksScope::confirmDelete(loc);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    auto request = repository->delete_(ApiEndpoints::accountTransferOrderById(id));
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    lease->release();
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(loc.homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(loc.bkDeleted(), SnackBarType::success);
    if (m_life.stillShows(ticket))
        newRecord();
}

QCoro::Task<bool> TransferPayForUsController::addOrUpdateRow(const AppLocalizations &loc, double rowAmount,
                                                             QString rowDate, std::optional<int> editIndex,
                                                             QString rowRemark, QString rowTime, QString transNo)
{
    QPointer<TransferPayForUsController> self(this);
    for (int index = 0; index < m_rows.size(); ++index) {
        if (index != editIndex && m_rows.at(index).transNo == transNo) {
            Utils::showSnackBar(loc.tfDuplicateAllocationRow(), SnackBarType::error);
            co_return false;
        }
    }
    const std::optional<qint64> orderId = m_orderId;
    auto check = TransfersChrome::confirmIfDuplicateTxn(loc, transNo, orderId, regType());
    const bool goOn = co_await std::move(check);
    if (!self || !goOn)
        co_return false;
    TfAllocationRow row;
    row.amount = rowAmount;
    row.transNo = transNo;
    row.remark = rowRemark;
    row.date = rowDate.trimmed().isEmpty() ? orderToday() : rowDate.trimmed();
    row.time = rowTime.trimmed().isEmpty() ? tradeNowApiTime() : rowTime.trimmed();
    if (editIndex && *editIndex >= 0 && *editIndex < m_rows.size())
        m_rows[*editIndex] = row;
    else
        m_rows << row;
    emit changed();
    co_return true;
}

void TransferPayForUsController::removeRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows.removeAt(index);
    emit changed();
}

QCoro::Task<void> TransferPayForUsController::viewLinkedBankRequest(const AppLocalizations &loc)
{
    if (!m_linkedRequest) {
        Utils::showSnackBar(loc.tfNoLinkedRequest(), SnackBarType::error);
        co_return;
    }
    auto opening = TransfersChrome::viewLinkedBankRequest(loc, *m_linkedRequest);
    co_await std::move(opening);
}

QCoro::Task<void> TransferPayForUsController::pickAssignableCustomer(const AppLocalizations &loc)
{
    QPointer<TransferPayForUsController> self(this);
    auto picking = TransfersChrome::pickAssignableCustomer(loc, m_currency);
    const std::optional<QVariantMap> row = co_await std::move(picking);
    if (!self || !row)
        co_return;
    if (const std::optional<qint64> aid = systemInt(row->value(QStringLiteral("aid"))))
        setRecipient(aid);
}
