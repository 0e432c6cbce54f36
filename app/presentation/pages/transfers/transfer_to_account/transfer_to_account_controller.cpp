#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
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
#include "presentation/shared/transfers/transfers_scope.h"
#include "presentation/shared/transfers/transfers_shared.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QDate>
#include <QDebug>
#include <QPointer>

namespace {
const QString feeKeys[4] = {QStringLiteral("expense"), QStringLiteral("revenue"), QStringLiteral("expense2"),
                            QStringLiteral("revenue2")};

QString today()
{
    return CalendarPrefs::toApiDate(QDate::currentDate());
}

// The text of a number put into an amount field.
QString plainNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QVariant either(const QVariantMap &record, const char *first, const char *second)
{
    const QVariant value = record.value(QLatin1String(first));
    return value.isValid() && !value.isNull() ? value : record.value(QLatin1String(second));
}

QVariant idOrZero(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant(0);
}

QVariant idOrNull(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant();
}
} // namespace

TransferToAccountController::TransferToAccountController(std::optional<qint64> initialNumber, QObject *parent)
    : PageController(parent)
    , initialNumber(initialNumber)
    , numberCtrl(new TextController(this))
    , assetCost(new TextController(this))
    , assetCostPercent(new TextController(this))
    , currencyLock(new FlagController(false, this))
    , debitLock(new FlagController(false, this))
    , creditLock(new FlagController(false, this))
{
    connect(m_lookups, &FormLookups::reloaded, this, &TransferToAccountController::lookupsReloaded);
    for (TransferModeFields &fields : m_modes) {
        fields.amount = new TextController(this);
        fields.remark = new TextController(this);
        fields.remarkSecret = new TextController(this);
        fields.bankVoucher = new TextController(this);
    }
    m_modes[partners].reason = 1;
    m_modes[assets].reason = 0;
    for (TransferFee &fee : m_fees) {
        fee.amount = new TextController(this);
        fee.percent = new TextController(this);
    }
    for (FlagController *lock : {currencyLock, debitLock, creditLock})
        connect(lock, &FlagController::valueChanged, this, &PageController::changed);
}

QList<TextController *> TransferToAccountController::allFields() const
{
    QList<TextController *> out;
    for (const TransferModeFields &fields : m_modes)
        out << fields.amount << fields.remark << fields.remarkSecret << fields.bankVoucher;
    for (const TransferFee &fee : m_fees)
        out << fee.amount << fee.percent;
    out << assetCost << assetCostPercent;
    return out;
}

QList<DebtorsLookupItem> TransferToAccountController::assetAccounts() const
{
    return TransfersScope::assetAccounts(m_accounts);
}

double TransferToAccountController::firstPartyTotal() const
{
    return tradeParseDouble(m_modes[partners].amount->text()) + tradeParseDouble(m_fees[expense].amount->text())
           - tradeParseDouble(m_fees[revenue].amount->text());
}

double TransferToAccountController::secondPartyTotal() const
{
    return tradeParseDouble(m_modes[partners].amount->text()) + tradeParseDouble(m_fees[revenue2].amount->text())
           - tradeParseDouble(m_fees[expense2].amount->text());
}

void TransferToAccountController::onInit()
{
    m_date = today();
    m_time = tradeNowApiTime();
    fireAndForget(bootstrap());
}

void TransferToAccountController::onClose()
{
    m_voucherLoad.invalidate();
}

QCoro::Task<void> TransferToAccountController::loadLookups()
{
    QPointer<TransferToAccountController> self(this);
    // Both lists are asked for at once.
    QCoro::Task<QList<DebtorsLookupItem>> currencies = DebtorsScope::loadCurrencies();
    QCoro::Task<QList<DebtorsLookupItem>> accounts = CashChequeScope::loadAccounts();
    QList<DebtorsLookupItem> loadedCurrencies = co_await std::move(currencies);
    QList<DebtorsLookupItem> loadedAccounts = co_await std::move(accounts);
    if (!self)
        co_return;
    m_currencies = std::move(loadedCurrencies);
    m_accounts = std::move(loadedAccounts);
}

void TransferToAccountController::lookupsReloaded()
{
    // A new voucher's modes take the first currency, as at the start.
    if (!isEdit() && !m_currencies.isEmpty()) {
        for (TransferModeFields &fields : m_modes) {
            if (!fields.cry)
                fields.cry = m_currencies.first().id;
        }
        syncFeeCurrencies();
    }
    emit changed();
}

QCoro::Task<void> TransferToAccountController::bootstrap()
{
    QPointer<TransferToAccountController> self(this);
    m_loading = true;
    m_error.clear();
    emit changed();
    QCoro::Task<void> loadingLookups = m_lookups->load();
    co_await std::move(loadingLookups);
    if (!self)
        co_return;

    const VoucherStart start = VoucherLifeCycle::startNumber(
        initialNumber, {QStringLiteral("number"), QStringLiteral("voucherNo")}, VoucherLifeCycle::TextArgument::fails);
    QString failure = start.failure;
    const std::optional<qint64> number = start.number;
    if (failure.isEmpty() && number.value_or(0) >= 1) {
        numberCtrl->setText(QString::number(*number));
        auto load = loadVoucher();
        co_await std::move(load);
        if (!self)
            co_return;
    } else if (failure.isEmpty()) {
        if (!m_currencies.isEmpty()) {
            for (TransferModeFields &fields : m_modes)
                fields.cry = m_currencies.first().id;
        }
        if (!applyPrefill())
            failure = m_error;
        syncFeeCurrencies();
    }
    if (!failure.isEmpty()) {
        qDebug().noquote() << QStringLiteral("TransferToAccount bootstrap failed: ") + failure;
        m_error = failure;
    }
    m_loading = false;
    emit changed();
}

bool TransferToAccountController::applyPrefill()
{
    QStringList failures;
    auto integer = [&failures](const char *key) {
        const TradeRouteInt read = tradeRouteArgInt(QLatin1String(key));
        if (read.failed())
            failures << read.failure;
        return read.value;
    };
    if (const std::optional<qint64> mode = integer("mode"))
        m_mode = modeIndex(int(*mode));
    if (const std::optional<qint64> reason = integer("reason")) {
        m_modes[partners].reason = int(*reason);
        m_modes[assets].reason = int(*reason);
    }
    if (const std::optional<qint64> cry = integer("cry")) {
        for (TransferModeFields &fields : m_modes)
            fields.cry = cry;
    }
    if (const std::optional<qint64> debit = integer("debitAid")) {
        m_modes[partners].debitAid = debit;
        m_modes[assets].debitAid = debit;
    }
    if (const std::optional<qint64> credit = integer("creditAid")) {
        m_modes[partners].creditAid = credit;
        m_modes[assets].creditAid = credit;
    }
    const TransferRouteNumber amount = tfRouteArgNum(QStringLiteral("amount"));
    if (amount.failed())
        failures << amount.failure;
    if (amount.value) {
        m_modes[partners].amount->setText(plainNumber(*amount.value));
        m_modes[assets].amount->setText(plainNumber(*amount.value));
    }
    if (!failures.isEmpty())
        m_error = failures.first();
    return failures.isEmpty();
}

void TransferToAccountController::syncFeeCurrencies()
{
    for (TransferFee &fee : m_fees)
        fee.cry = m_modes[partners].cry;
}

void TransferToAccountController::setError(const QString &text)
{
    m_error = text;
    emit changed();
}

void TransferToAccountController::setMode(int mode)
{
    // The mode of a stored voucher is its own.
    if (isEdit() || mode == m_mode)
        return;
    m_mode = modeIndex(mode);
    emit changed();
}

void TransferToAccountController::setDate(const QString &date)
{
    m_date = date;
    emit changed();
}

void TransferToAccountController::setTime(const QString &time)
{
    m_time = time;
    emit changed();
}

void TransferToAccountController::setPending(bool value)
{
    // A frozen voucher keeps its flag; the switch shows it again.
    if (!frozen())
        m_pending = value;
    emit changed();
}

void TransferToAccountController::setHidden(bool value)
{
    // A frozen voucher keeps its flag; the switch shows it again.
    if (!frozen())
        m_hidden = value;
    emit changed();
}

void TransferToAccountController::setOpenNewAfterSave(bool value)
{
    m_openNewAfterSave = value;
    emit changed();
}

void TransferToAccountController::setSecretDesc(bool value)
{
    m_secretDesc = value;
    emit changed();
}

void TransferToAccountController::setReason(int mode, int reason)
{
    m_modes[modeIndex(mode)].reason = reason;
    emit changed();
}

void TransferToAccountController::setCurrency(int mode, std::optional<qint64> id)
{
    if (modeIndex(mode) == partners) {
        onPartnersCurrencyChanged(id);
        return;
    }
    m_modes[modeIndex(mode)].cry = id;
    emit changed();
}

void TransferToAccountController::setDebitAccount(int mode, std::optional<qint64> id)
{
    if (modeIndex(mode) == partners) {
        onDebitAccountChanged(id);
        return;
    }
    m_modes[modeIndex(mode)].debitAid = id;
    emit changed();
}

void TransferToAccountController::setCreditAccount(int mode, std::optional<qint64> id)
{
    if (modeIndex(mode) == partners) {
        onCreditAccountChanged(id);
        return;
    }
    m_modes[modeIndex(mode)].creditAid = id;
    emit changed();
}

void TransferToAccountController::setFeeCurrency(int index, std::optional<qint64> id)
{
    m_fees.at(index).cry = id;
    emit changed();
}

void TransferToAccountController::setFeeAccount(int index, std::optional<qint64> id)
{
    m_fees.at(index).aid = id;
    emit changed();
}

void TransferToAccountController::setTransactionNumber(int mode, const QString &number)
{
    m_modes[modeIndex(mode)].bankVoucher->setText(number);
}

void TransferToAccountController::raiseTotals()
{
    ++m_totalsTick;
    emit changed();
}

void TransferToAccountController::unlock()
{
    if (m_locked)
        return;
    m_readOnly = false;
    emit changed();
}

void TransferToAccountController::onDebitAccountChanged(std::optional<qint64> id)
{
    m_modes[partners].debitAid = id;
    if (id) {
        for (int index : {int(expense), int(revenue)}) {
            if (!m_fees[index].aid)
                m_fees[index].aid = id;
        }
    }
    emit changed();
}

void TransferToAccountController::onCreditAccountChanged(std::optional<qint64> id)
{
    m_modes[partners].creditAid = id;
    if (id) {
        for (int index : {int(expense2), int(revenue2)}) {
            if (!m_fees[index].aid)
                m_fees[index].aid = id;
        }
    }
    emit changed();
}

void TransferToAccountController::onPartnersCurrencyChanged(std::optional<qint64> id)
{
    m_modes[partners].cry = id;
    syncFeeCurrencies();
    emit changed();
}

QCoro::Task<void> TransferToAccountController::loadVoucher()
{
    QPointer<TransferToAccountController> self(this);
    // The voucher being saved or deleted stays until the server answers.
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
    auto request = repository->get(ApiEndpoints::accountTransferById(*id));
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

void TransferToAccountController::applyRecord(const QVariantMap &record)
{
    m_voucherId = systemInt(either(record, "id", "number"));
    if (m_voucherId)
        numberCtrl->setText(QString::number(*m_voucherId));
    m_documentNumber = systemInt(either(record, "refGenSanad", "sanad"));
    m_mode = modeIndex(int(systemInt(record.value(QStringLiteral("mode"))).value_or(0)));
    const QString date = systemStr(either(record, "date", "datetime")).left(10);
    m_date = date.isEmpty() ? today() : date;
    const QString time = systemStr(record.value(QStringLiteral("time")));
    m_time = time.isEmpty() ? tradeNowApiTime() : time;
    m_pending = systemInt(record.value(QStringLiteral("isPending"))).value_or(0) != 0;
    m_hidden = systemBool(record.value(QStringLiteral("isHidden")));
    m_locked = systemInt(record.value(QStringLiteral("locked"))) == std::optional<qint64>(1);

    const std::optional<qint64> cry = systemInt(record.value(QStringLiteral("cry")));
    for (TransferModeFields &fields : m_modes) {
        fields.debitAid = systemInt(record.value(QStringLiteral("debitAid")));
        fields.creditAid = systemInt(record.value(QStringLiteral("creditAid")));
        fields.cry = cry;
        fields.amount->setText(systemStr(record.value(QStringLiteral("amount"))));
        fields.remark->setText(systemStr(record.value(QStringLiteral("remark"))));
        fields.remarkSecret->setText(systemStr(record.value(QStringLiteral("remarkSecret"))));
        fields.bankVoucher->setText(systemStr(record.value(QStringLiteral("bankVoucher"))));
    }
    const std::optional<qint64> reason = systemInt(record.value(QStringLiteral("reason")));
    m_modes[partners].reason = int(reason.value_or(1));
    m_modes[assets].reason = int(reason.value_or(0));
    m_secretDesc = systemBool(record.value(QStringLiteral("secretDesc")));
    for (int index = 0; index < 4; ++index) {
        const QString &key = feeKeys[index];
        m_fees[index].amount->setText(systemStr(record.value(key)));
        m_fees[index].percent->setText(systemStr(record.value(key + QStringLiteral("Prcnt"))));
        const std::optional<qint64> feeCry = systemInt(record.value(key + QStringLiteral("Cry")));
        m_fees[index].cry = feeCry ? feeCry : cry;
        m_fees[index].aid = systemInt(record.value(key + QStringLiteral("Aid")));
    }
    assetCost->setText(systemStr(record.value(QStringLiteral("expense"))));
    assetCostPercent->setText(systemStr(record.value(QStringLiteral("expensePrcnt"))));
    m_chequeBookStatusId = systemInt(record.value(QStringLiteral("chequeBookStatusId")));
    m_depositId = systemInt(record.value(QStringLiteral("unknownReceiveBankId")));
    m_depositLabel = systemStr(record.value(QStringLiteral("remark")));
    m_readOnly = true;
}

void TransferToAccountController::newVoucher()
{
    if (m_life.busy())
        return;
    // A load still on its way must not refill the fresh voucher.
    m_voucherLoad.invalidate();
    m_life.moveOn();
    m_voucherLoading = false;
    m_voucherId.reset();
    m_documentNumber.reset();
    numberCtrl->clear();
    m_date = today();
    m_time = tradeNowApiTime();
    m_pending = m_hidden = m_readOnly = m_locked = false;
    if (!debitLock->value()) {
        m_modes[partners].debitAid.reset();
        m_modes[assets].debitAid.reset();
    }
    if (!creditLock->value()) {
        for (TransferModeFields &fields : m_modes)
            fields.creditAid.reset();
    }
    m_modes[partners].reason = 1;
    m_modes[assets].reason = 0;
    if (!currencyLock->value()) {
        for (TransferModeFields &fields : m_modes)
            fields.cry = m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.first().id);
    }
    for (TransferFee &fee : m_fees)
        fee.aid.reset();
    m_secretDesc = true;
    syncFeeCurrencies();
    m_chequeBookStatusId.reset();
    m_chequeNumber.reset();
    m_modes[unknown].debitAid.reset();
    m_depositId.reset();
    m_depositLabel.clear();
    for (TextController *field : allFields())
        field->clear();
    m_error.clear();
    emit changed();
}

std::optional<QString> TransferToAccountController::validate(const AppLocalizations &loc) const
{
    const TransferModeFields &fields = current();
    const int mode = modeIndex(m_mode);
    if (mode == unknown) {
        if (!m_depositId)
            return loc.tfPickDepositFirst();
    } else if (!fields.debitAid) {
        return loc.homeDebitAccount();
    }
    if (!fields.creditAid)
        return loc.homeCreditAccount();
    if (!fields.cry)
        return loc.homeCurrency();
    if (tradeParseDouble(fields.amount->text()) <= 0)
        return loc.homeAmount();
    if (mode == assets && fields.reason == 1 && !m_chequeBookStatusId)
        return loc.tfPickChequeFirst();
    return std::nullopt;
}

QVariantMap TransferToAccountController::payload() const
{
    const int mode = modeIndex(m_mode);
    QVariantMap body = mode == assets ? assetsPayload() : mode == unknown ? unknownPayload() : partnersPayload();
    const TransferModeFields &fields = current();
    body.insert(ccVoucherDateFields(m_date, m_time));
    body.insert(QStringLiteral("period"), 1);
    body.insert(QStringLiteral("brid"), ExchangeScope::brid());
    for (const char *key : {"isOwner", "identityId", "isOwner2", "identityId2"})
        body.insert(QLatin1String(key), 0);
    body.insert(QStringLiteral("isPending"), m_pending ? 1 : 0);
    body.insert(QStringLiteral("isHidden"), m_hidden);
    body.insert(QStringLiteral("debitAid"), idOrNull(fields.debitAid));
    body.insert(QStringLiteral("creditAid"), idOrNull(fields.creditAid));
    body.insert(QStringLiteral("amount"), tradeParseDouble(fields.amount->text()));
    body.insert(QStringLiteral("cry"), idOrNull(fields.cry));
    body.insert(QStringLiteral("remark"), fields.remark->text().trimmed());
    body.insert(QStringLiteral("remarkSecret"), fields.remarkSecret->text().trimmed());
    body.insert(QStringLiteral("bankVoucher"), fields.bankVoucher->text().trimmed());
    return body;
}

QVariantMap TransferToAccountController::partnersPayload() const
{
    const TransferModeFields &fields = m_modes[partners];
    QVariantMap body{{QStringLiteral("reason"), fields.reason}, {QStringLiteral("secretDesc"), m_secretDesc}};
    const bool feesSent = fields.reason != 0;
    for (int index = 0; index < 4; ++index) {
        const QString &key = feeKeys[index];
        const TransferFee &fee = m_fees[index];
        body.insert(key, feesSent ? tradeParseDouble(fee.amount->text()) : 0.0);
        body.insert(key + QStringLiteral("Prcnt"), feesSent ? tradeParseDouble(fee.percent->text()) : 0.0);
        body.insert(key + QStringLiteral("Cry"), idOrZero(fee.cry ? fee.cry : fields.cry));
        // The first party's fees fall to the debit account, the second's to the credit account.
        const std::optional<qint64> party = index == expense || index == revenue ? fields.debitAid : fields.creditAid;
        body.insert(key + QStringLiteral("Aid"), idOrZero(fee.aid ? fee.aid : party));
    }
    return body;
}

QVariantMap TransferToAccountController::assetsPayload() const
{
    const TransferModeFields &fields = m_modes[assets];
    const bool costSent = fields.reason != 1;
    return {{QStringLiteral("reason"), fields.reason},
            {QStringLiteral("expense"), costSent ? tradeParseDouble(assetCost->text()) : 0.0},
            {QStringLiteral("expensePrcnt"), costSent ? tradeParseDouble(assetCostPercent->text()) : 0.0},
            {QStringLiteral("chequeBookStatusId"), idOrZero(m_chequeBookStatusId)}};
}

QVariantMap TransferToAccountController::unknownPayload() const
{
    return {{QStringLiteral("reason"), 0},
            {QStringLiteral("secretDesc"), true},
            {QStringLiteral("expense"), 0},
            {QStringLiteral("expensePrcnt"), 0},
            {QStringLiteral("unknownReceiveBankId"), idOrNull(m_depositId)}};
}

QString TransferToAccountController::postEndpoint() const
{
    switch (modeIndex(m_mode)) {
    case assets:
        return QStringLiteral("/account-transfers/assets");
    case unknown:
        return QStringLiteral("/account-transfers/unknown");
    default:
        return QStringLiteral("/account-transfers/partners");
    }
}

QString TransferToAccountController::putEndpoint(qint64 id) const
{
    switch (modeIndex(m_mode)) {
    case assets:
        return ApiEndpoints::accountTransferAssetsById(id);
    case unknown:
        return ApiEndpoints::accountTransferUnknownById(id);
    default:
        return ApiEndpoints::accountTransferPartnersById(id);
    }
}

QCoro::Task<void> TransferToAccountController::save(const AppLocalizations &loc)
{
    QPointer<TransferToAccountController> self(this);
    if (m_life.busy())
        co_return;
    if (m_voucherId && m_locked) {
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
    // Taken before the duplicate check: a second Save during the check or its
    // dialog must not post the transfer twice.
    auto lease = m_life.takeSave(this, [this] { emit changed(); });
    if (!lease)
        co_return;
    const QString number = current().bankVoucher->text().trimmed();
    if (!number.isEmpty()) {
        auto check = TransfersChrome::confirmIfDuplicateTxn(loc, number, m_voucherId, regType());
        const bool goOn = co_await std::move(check);
        if (!self || !goOn)
            co_return;
    }
    m_error.clear();
    emit changed();
    const bool isNew = !m_voucherId;
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const QVariantMap body = payload();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    // One wait per branch.
    ApiResult<QVariant> result;
    if (isNew) {
        auto request = repository->post(postEndpoint(), body);
        result = co_await std::move(request);
    } else {
        auto request = repository->put(putEndpoint(*m_voucherId), body);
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
    if (!m_life.stillShows(ticket)) {
        Utils::showSnackBar(isNew ? loc.homeCreated() : loc.infoUpdated(), SnackBarType::success);
        co_return;
    }
    std::optional<qint64> id = m_voucherId;
    if (isNew) {
        const QVariant &answer = result.value();
        id = systemIsNumber(answer) ? systemTruncate(answer)
                                    : systemInt(repository->asMap(answer).value(QStringLiteral("id")));
    }
    if (id) {
        numberCtrl->setText(QString::number(*id));
        m_voucherId = id;
        auto reload = loadVoucher();
        co_await std::move(reload);
        if (!self)
            co_return;
    }
    if (isNew) {
        Utils::showSnackBar(loc.homeCreated(), SnackBarType::success);
        if (m_openNewAfterSave) {
            newVoucher();
            co_return;
        }
    } else {
        Utils::showSnackBar(loc.infoUpdated(), SnackBarType::success);
    }
    m_readOnly = true;
    emit changed();
}

QCoro::Task<void> TransferToAccountController::deleteRecord(const AppLocalizations &loc)
{
    QPointer<TransferToAccountController> self(this);
    if (!m_voucherId || m_locked || m_life.busy())
        co_return;
    auto lease = m_life.takeDelete(this, [this] { emit changed(); });
    if (!lease)
        co_return;
    const qint64 id = *m_voucherId;
    auto asking = BanksScope::confirmDelete(loc);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    auto request = repository->delete_(ApiEndpoints::accountTransferById(id));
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
        newVoucher();
}

QCoro::Task<void> TransferToAccountController::pickUnknownDeposit(const AppLocalizations &loc)
{
    QPointer<TransferToAccountController> self(this);
    auto picking = TransfersChrome::pickUnknownDeposit(loc);
    const std::optional<QVariantMap> row = co_await std::move(picking);
    if (!self || !row)
        co_return;
    applyDeposit(*row);
}

void TransferToAccountController::applyDeposit(const QVariantMap &row)
{
    TransferModeFields &fields = m_modes[unknown];
    fields.amount->setText(systemStr(row.value(QStringLiteral("amount"))));
    if (const std::optional<qint64> cry = systemInt(row.value(QStringLiteral("cry")))) {
        fields.cry = cry;
    } else {
        const QString symbol = systemStr(row.value(QStringLiteral("crySymbol")));
        for (const DebtorsLookupItem &currency : m_currencies) {
            if (currency.label == symbol) {
                fields.cry = currency.id;
                break;
            }
        }
    }
    const QString accountName = systemStr(row.value(QStringLiteral("onAccountDetailName")));
    const std::optional<qint64> creditAid = systemInt(row.value(QStringLiteral("creditAid")));
    if (creditAid.value_or(0) >= 1) {
        fields.debitAid = creditAid;
    } else {
        const std::optional<DebtorsLookupItem> match = TransfersScope::matchAccountByName(m_accounts, accountName);
        fields.debitAid = match ? std::optional<qint64>(match->id) : std::nullopt;
    }
    static const QStringList remarkKeys{QStringLiteral("onBankAccountDetailName"), QStringLiteral("bankName"),
                                        QStringLiteral("remark")};
    fields.remark->setText(systemStr(systemFirstPresent(row, remarkKeys)));
    m_depositLabel = accountName.isEmpty() ? QStringLiteral("#") + systemStr(row.value(QStringLiteral("id"))) : accountName;
    m_depositId = systemInt(row.value(QStringLiteral("id")));
    emit changed();
}

QCoro::Task<void> TransferToAccountController::pickWithdrawalCheque(const AppLocalizations &loc)
{
    QPointer<TransferToAccountController> self(this);
    auto picking = TransfersChrome::pickWithdrawalCheque(loc);
    const std::optional<TfWithdrawalCheque> cheque = co_await std::move(picking);
    if (!self || !cheque)
        co_return;
    TransferModeFields &fields = m_modes[assets];
    fields.amount->setText(plainNumber(cheque->amount));
    if (cheque->currencyId)
        fields.cry = cheque->currencyId;
    m_chequeBookStatusId = cheque->chequeBookStatusId;
    m_chequeNumber = cheque->chequeNumber;
    if (cheque->bankAid)
        fields.creditAid = cheque->bankAid;
    emit changed();
}
