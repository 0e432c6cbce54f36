#include "presentation/pages/orders/payment_order/payment_order_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/orders/common/order_scans.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/orders/orders_scope.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QDate>
#include <QPointer>

namespace {
QString paymentOrderToday()
{
    return CalendarPrefs::toApiDate(QDate::currentDate());
}

QVariant paymentOrderNullable(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

std::optional<double> paymentOrderNumber(const QVariant &value)
{
    const QVariant n = systemNum(value);
    return n.isValid() ? std::optional<double>(n.toDouble()) : std::nullopt;
}

// The id a create answered: a bare number, else the "id" of its record.
std::optional<qint64> paymentOrderCreatedId(const QVariant &answer, const SystemRepository &repository)
{
    if (systemIsNumber(answer))
        if (const std::optional<qint64> id = systemInt(answer))
            return id;
    return systemInt(repository.asMap(answer).value(QStringLiteral("id")));
}
} // namespace

PaymentOrderController::PaymentOrderController(std::optional<qint64> number, std::optional<QVariantMap> prefill,
                                               QObject *parent)
    : PageController(parent)
    , number(number)
    , prefill(std::move(prefill))
    , numberCtrl(new TextController(this))
    , beneficiaryCtrl(new TextController(this))
    , beneficiaryCityCtrl(new TextController(this))
    , beneficiaryAddressCtrl(new TextController(this))
    , amountCtrl(new TextController(this))
    , commissionCtrl(new TextController(this))
    , referenceCtrl(new TextController(this))
    , remarkCtrl(new TextController(this))
    , remarkSecretCtrl(new TextController(this))
    , bankNameCtrl(new TextController(this))
    , bankAcNoCtrl(new TextController(this))
    , bankAcHolderCtrl(new TextController(this))
    , bankSwiftCtrl(new TextController(this))
{
    connect(m_lookups, &FormLookups::reloaded, this, &PaymentOrderController::lookupsReloaded);
}

QString PaymentOrderController::settleResource() const
{
    return isPay() ? QStringLiteral("listOfPaymentOrders") : QStringLiteral("listOfReceiveOrders");
}

QString PaymentOrderController::settleAction() const
{
    return isPay() ? QStringLiteral("payment") : QStringLiteral("receive");
}

QString PaymentOrderController::orderPayMethodLabel(int method)
{
    const AppLocalizations &t = AppLocalizations::of();
    if (method == 1)
        return t.ordPayCashCheck();
    if (method == 2)
        return t.ordPayBankTransfer();
    return t.ordPayFree();
}

QString PaymentOrderController::byIdPath(qint64 id) const
{
    return ApiEndpoints::payRequestById(id);
}

QString PaymentOrderController::createPath() const
{
    return QStringLiteral("/pay-requests");
}

QString PaymentOrderController::printPath(qint64 id) const
{
    return ApiEndpoints::payRequestPrint(id);
}

QString PaymentOrderController::printName(qint64 id) const
{
    return QStringLiteral("pay_order_") + QString::number(id);
}

bool PaymentOrderController::isSettled() const
{
    return m_payStatus >= 2 || m_payGenSanad.value_or(0) >= 1;
}

double PaymentOrderController::amount() const
{
    return remReadDouble(amountCtrl->text());
}

std::optional<QString> PaymentOrderController::accountLabel() const
{
    const std::optional<DebtorsLookupItem> item = DebtorsScope::findLookup(m_accounts, m_accountId);
    if (item)
        return item->label;
    return m_accountId ? std::optional<QString>(QString::number(*m_accountId)) : std::nullopt;
}

QList<TextController *> PaymentOrderController::orderBoxes() const
{
    return {beneficiaryCtrl, beneficiaryCityCtrl, beneficiaryAddressCtrl, amountCtrl,     commissionCtrl,
            referenceCtrl,   remarkCtrl,          remarkSecretCtrl,       bankNameCtrl,   bankAcNoCtrl,
            bankAcHolderCtrl, bankSwiftCtrl};
}

void PaymentOrderController::setAccountId(std::optional<qint64> id)
{
    if (m_accountLocked)
        return;
    m_accountId = id;
    touch();
}

void PaymentOrderController::setSuggestedAccountId(std::optional<qint64> id)
{
    m_suggestedAccountId = id;
    touch();
}

void PaymentOrderController::setCurrencyId(std::optional<qint64> id)
{
    m_currencyId = id;
    touch();
}

void PaymentOrderController::setPreferredPayment(int method)
{
    m_preferredPayment = method;
    touch();
}

void PaymentOrderController::setIsPayable(bool value)
{
    m_isPayable = value;
    touch();
}

void PaymentOrderController::setValueDate(const QString &apiDate)
{
    m_valueDate = apiDate;
    touch();
}

void PaymentOrderController::setDate(const QString &apiDate)
{
    m_date = apiDate;
    touch();
}

void PaymentOrderController::setTime(const QString &time)
{
    m_time = time;
    touch();
}

void PaymentOrderController::setOpenNewAfterSave(bool value)
{
    m_openNewAfterSave = value;
    touch();
}

void PaymentOrderController::setAccountLocked(bool value)
{
    m_accountLocked = value;
    touch();
}

void PaymentOrderController::unlock()
{
    m_blocked = false;
    touch();
}

void PaymentOrderController::toggleReferUser(qint64 userId, bool ticked)
{
    if (ticked && !m_referToUserIds.contains(userId))
        m_referToUserIds.append(userId);
    else if (!ticked)
        m_referToUserIds.removeAll(userId);
    touch();
}

void PaymentOrderController::onInit()
{
    m_date = paymentOrderToday();
    m_time = tradeNowApiTime();
    m_valueDate = m_date;
    fireAndForget(bootstrap());
}

void PaymentOrderController::onClose()
{
    // An answer still on its way finds no order to fill.
    m_voucherLoad.invalidate();
}

std::optional<qint64> PaymentOrderController::defaultCurrencyId() const
{
    if (const std::optional<qint64> base = TradesScope::baseCurrencyId())
        return base;
    if (!m_currencies.isEmpty())
        return m_currencies.first().id;
    return std::nullopt;
}

QCoro::Task<void> PaymentOrderController::loadLookups()
{
    QPointer<PaymentOrderController> self(this);
    // The three lookups go out together.
    QCoro::Task<QList<DebtorsLookupItem>> currencies = DebtorsScope::loadCurrencies();
    QCoro::Task<QList<DebtorsLookupItem>> accounts = CashChequeScope::loadAccounts();
    QCoro::Task<QList<DebtorsLookupItem>> users = OrdersScope::loadUsers();
    QList<DebtorsLookupItem> loadedCurrencies = co_await std::move(currencies);
    QList<DebtorsLookupItem> loadedAccounts = co_await std::move(accounts);
    QList<DebtorsLookupItem> loadedUsers = co_await std::move(users);
    if (!self)
        co_return;
    m_currencies = std::move(loadedCurrencies);
    m_accounts = std::move(loadedAccounts);
    m_users = std::move(loadedUsers);
}

void PaymentOrderController::lookupsReloaded()
{
    if (!m_currencyId)
        m_currencyId = defaultCurrencyId();
    touch();
}

QCoro::Task<void> PaymentOrderController::bootstrap()
{
    QPointer<PaymentOrderController> self(this);
    m_loading = true;
    m_error.clear();
    touch();
    QCoro::Task<void> loadingLookups = m_lookups->load();
    co_await std::move(loadingLookups);
    if (!self)
        co_return;
    m_currencyId = defaultCurrencyId();
    if (number.value_or(0) >= 1) {
        QCoro::Task<void> loading = loadVoucher(*number);
        co_await std::move(loading);
        if (!self)
            co_return;
    } else {
        applyPrefill();
    }
    m_loading = false;
    touch();
}

void PaymentOrderController::applyPrefill()
{
    if (!prefill)
        return;
    const QVariantMap &p = *prefill;
    if (const std::optional<qint64> cry = systemInt(systemFirstPresent(p, prefillCurrencyKeys())))
        m_currencyId = cry;
    if (const std::optional<double> amount = paymentOrderNumber(p.value(QStringLiteral("amount"))))
        amountCtrl->setText(tradeNumText(amount));
    if (const std::optional<qint64> account = systemInt(systemFirstPresent(
            p, {QStringLiteral("account"), QStringLiteral("onAccoutAid"), QStringLiteral("aid")})))
        m_accountId = account;
    const QString beneficiary = systemStr(p.value(QStringLiteral("beneficiary"))).trimmed();
    if (!beneficiary.isEmpty())
        beneficiaryCtrl->setText(beneficiary);
    const QString remark = systemStr(p.value(QStringLiteral("remark"))).trimmed();
    if (!remark.isEmpty())
        remarkCtrl->setText(remark);
}

QCoro::Task<void> PaymentOrderController::loadVoucher(qint64 id)
{
    QPointer<PaymentOrderController> self(this);
    // The order being saved or deleted stays until the server answers.
    if (m_life.busy())
        co_return;
    const LatestAnswer::Ticket ticket = m_voucherLoad.next();
    m_voucherLoading = true;
    m_error.clear();
    touch();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->get(byIdPath(id));
    const ApiResult<QVariant> result = co_await std::move(request);
    // A newer load, or New, answers for this one.
    if (!self || !m_voucherLoad.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
    } else {
        m_life.moveOn();
        patch(repository->asMap(result.value()));
        QCoro::Task<void> extra = afterLoad();
        co_await std::move(extra);
        if (!self || !m_voucherLoad.isLatest(ticket))
            co_return;
    }
    m_voucherLoading = false;
    touch();
    emit voucherLoaded();
}

void PaymentOrderController::patch(const QVariantMap &record)
{
    auto text = [&record](const char *key) { return systemStr(record.value(QLatin1String(key))).trimmed(); };
    m_id = systemInt(systemFirstPresent(record, {QStringLiteral("id"), QStringLiteral("number")}));
    if (m_id)
        numberCtrl->setText(QString::number(*m_id));
    m_refGenSanad = systemInt(record.value(QStringLiteral("refGenSanad")));
    m_accountId = systemInt(record.value(QStringLiteral("onAccoutAid")));
    m_suggestedAccountId = systemInt(record.value(QStringLiteral("suggestedAccAid")));
    m_currencyId = systemInt(record.value(QStringLiteral("cry")));
    m_preferredPayment = int(systemInt(record.value(QStringLiteral("preferredPayment"))).value_or(0));
    m_isPayable = systemBool(record.value(QStringLiteral("isPayable")));
    m_payStatus = int(systemInt(record.value(QStringLiteral("payStatus"))).value_or(0));
    m_payGenSanad = systemInt(record.value(QStringLiteral("payGenSanad")));
    beneficiaryCtrl->setText(text("beneficiary"));
    beneficiaryCityCtrl->setText(text("beneficiaryCity"));
    beneficiaryAddressCtrl->setText(text("beneficiaryAdd"));
    amountCtrl->setText(tradeNumText(paymentOrderNumber(record.value(QStringLiteral("amount")))));
    commissionCtrl->setText(tradeNumText(paymentOrderNumber(record.value(QStringLiteral("commission")))));
    referenceCtrl->setText(text("refrence"));
    remarkCtrl->setText(text("remark"));
    remarkSecretCtrl->setText(text("remarkSecret"));
    bankNameCtrl->setText(text("bankName"));
    bankAcNoCtrl->setText(text("bankAcNo"));
    bankAcHolderCtrl->setText(text("bankAcHolder"));
    bankSwiftCtrl->setText(text("bankSwift"));
    m_doc1 = systemBool(record.value(QStringLiteral("doc1")));
    m_doc2 = systemBool(record.value(QStringLiteral("doc2")));
    m_referToUserIds.clear();
    for (const QVariantMap &row : systemNormalizeMapList(record.value(QStringLiteral("referedUsers")))) {
        const qint64 user = systemInt(row.value(QStringLiteral("userId"))).value_or(0);
        if (user != 0)
            m_referToUserIds.append(user);
    }
    const QString date = text("date").left(10);
    m_date = date.isEmpty() ? paymentOrderToday() : date;
    const QString time = text("time");
    m_time = time.isEmpty() ? tradeNowApiTime() : time;
    const QString valueDate = text("valueDate").left(10);
    m_valueDate = valueDate.isEmpty() ? m_date : valueDate;
    patchExtra(record);
    m_blocked = true;
}

void PaymentOrderController::onLoadPressed()
{
    bool ok = false;
    const qint64 typed = numberCtrl->text().trimmed().toLongLong(&ok);
    if (ok && typed > 0)
        fireAndForget(loadVoucher(typed));
}

void PaymentOrderController::newVoucher()
{
    if (m_life.busy())
        return;
    // A load still on its way must not refill the blank order.
    m_voucherLoad.invalidate();
    m_life.moveOn();
    m_voucherLoading = false;
    m_id.reset();
    m_refGenSanad.reset();
    numberCtrl->clear();
    if (!m_accountLocked) {
        m_accountId.reset();
        m_suggestedAccountId.reset();
    }
    m_currencyId = defaultCurrencyId();
    m_preferredPayment = 0;
    m_isPayable = true;
    m_payStatus = 0;
    m_payGenSanad.reset();
    m_referToUserIds.clear();
    m_doc1 = m_doc2 = false;
    for (TextController *box : orderBoxes())
        box->clear();
    clearExtra();
    m_date = paymentOrderToday();
    m_time = tradeNowApiTime();
    m_valueDate = m_date;
    m_blocked = false;
    m_error.clear();
    touch();
}

QString PaymentOrderController::displayDate(const QString &apiDate) const
{
    return CalendarPrefs::displayApiDate(apiDate);
}

QVariantMap PaymentOrderController::payload() const
{
    QVariantList referred;
    for (qint64 user : m_referToUserIds)
        referred << user;
    const QVariant cry = paymentOrderNullable(m_currencyId);
    return {
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ExchangeScope::brid()},
        {QStringLiteral("refrence"), referenceCtrl->text().trimmed()},
        {QStringLiteral("onAccoutAid"), paymentOrderNullable(m_accountId)},
        {QStringLiteral("beneficiary"), beneficiaryCtrl->text().trimmed()},
        {QStringLiteral("beneficiaryCity"), beneficiaryCityCtrl->text().trimmed()},
        {QStringLiteral("beneficiaryAdd"), beneficiaryAddressCtrl->text().trimmed()},
        {QStringLiteral("preferredPayment"), m_preferredPayment},
        {QStringLiteral("amount"), amount()},
        {QStringLiteral("cry"), cry},
        {QStringLiteral("remark"), remarkCtrl->text().trimmed()},
        {QStringLiteral("remarkSecret"), remarkSecretCtrl->text().trimmed()},
        {QStringLiteral("cashId"), 0},
        {QStringLiteral("doc1"), QString()},
        {QStringLiteral("doc2"), QString()},
        {QStringLiteral("bankName"), bankNameCtrl->text().trimmed()},
        {QStringLiteral("bankAcNo"), bankAcNoCtrl->text().trimmed()},
        {QStringLiteral("bankAcHolder"), bankAcHolderCtrl->text().trimmed()},
        {QStringLiteral("bankSwift"), bankSwiftCtrl->text().trimmed()},
        {QStringLiteral("valueDate"), m_valueDate},
        {QStringLiteral("valueDateShow"), displayDate(m_valueDate)},
        {QStringLiteral("isPayable"), m_isPayable},
        {QStringLiteral("payStatus"), m_payStatus},
        {QStringLiteral("payStatusDesc"), QString()},
        {QStringLiteral("payPeriod"), 0},
        {QStringLiteral("payId"), 0},
        {QStringLiteral("payGenSanad"), 0},
        {QStringLiteral("payDate"), QString()},
        {QStringLiteral("dateShow"), displayDate(m_date)},
        {QStringLiteral("date"), m_date},
        {QStringLiteral("time"), m_time},
        {QStringLiteral("paySignatureId"), 0},
        {QStringLiteral("payNote"), QString()},
        {QStringLiteral("lastStep"), 0},
        {QStringLiteral("commission"), remReadNumber(commissionCtrl->text())},
        {QStringLiteral("vat"), 0},
        {QStringLiteral("payable"), 0},
        {QStringLiteral("paid"), 0},
        {QStringLiteral("inAccount"), 0},
        {QStringLiteral("isOwner"), 0},
        {QStringLiteral("identityId"), 0},
        {QStringLiteral("revenue"), 0},
        {QStringLiteral("revenueCry"), cry},
        {QStringLiteral("suggestedAccAid"), paymentOrderNullable(m_suggestedAccountId)},
        {QStringLiteral("referToUserIds"), referred},
    };
}

QCoro::Task<void> PaymentOrderController::save()
{
    QPointer<PaymentOrderController> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    if (m_life.busy())
        co_return;
    if (m_blocked) {
        m_error = t.bkReadonly();
        touch();
        co_return;
    }
    if (!m_accountId) {
        Utils::showSnackBar(t.ordSelectAccount(), SnackBarType::error);
        co_return;
    }
    if (beneficiaryCtrl->text().trimmed().isEmpty()) {
        Utils::showSnackBar(t.ordBeneficiaryRequired(), SnackBarType::error);
        co_return;
    }
    if (!m_currencyId || !(amount() > 0)) {
        Utils::showSnackBar(t.homeAmount(), SnackBarType::error);
        co_return;
    }
    auto lease = m_life.takeSave(this, [this] { touch(); });
    if (!lease)
        co_return;
    const bool isNew = !m_id;
    if (isNew) {
        QCoro::Task<bool> asked = m_life.mayCreate(this, regType(), *lease, [this](std::optional<qint64> found) {
            touch();
            if (found) {
                numberCtrl->setText(QString::number(*found));
                fireAndForget(loadVoucher(*found));
            }
        });
        const bool send = co_await std::move(asked);
        if (!self || !send)
            co_return;
    }
    m_error.clear();
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const QVariantMap body = payload();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    // One wait per branch: a conditional around two waits miscompiles here.
    ApiResult<QVariant> result;
    if (isNew) {
        QCoro::Task<ApiResult<QVariant>> request = repository->post(createPath(), body);
        result = co_await std::move(request);
    } else {
        QCoro::Task<ApiResult<QVariant>> request = repository->put(byIdPath(*m_id), body);
        result = co_await std::move(request);
    }
    if (!self)
        co_return;
    lease->release();
    if (result.isFailure()) {
        const QString failure = m_life.noteSaveFailure(isNew, result.error())
                                    ? t.voucherCreateUnanswered()
                                    : result.error().messageOr(t.homeCreateFailed());
        if (m_life.stillShows(ticket)) {
            m_error = failure;
            touch();
        } else {
            Utils::showSnackBar(failure, SnackBarType::error);
        }
        co_return;
    }
    Utils::showSnackBar(isNew ? t.homeCreated() : t.infoUpdated(), SnackBarType::success);
    // The answer belongs to the order it saved; the form shows another now.
    if (!m_life.stillShows(ticket))
        co_return;
    if (m_openNewAfterSave) {
        newVoucher();
        co_return;
    }
    if (!isNew) {
        m_blocked = true;
        touch();
        co_return;
    }
    if (const std::optional<qint64> created = paymentOrderCreatedId(result.value(), *repository)) {
        QCoro::Task<void> loading = loadVoucher(*created);
        co_await std::move(loading);
    }
}

QCoro::Task<void> PaymentOrderController::deleteRecord()
{
    QPointer<PaymentOrderController> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    if (!m_id || m_life.busy())
        co_return;
    auto lease = m_life.takeDelete(this, [this] { touch(); });
    if (!lease)
        co_return;
    const qint64 id = *m_id;
    QCoro::Task<bool> asked = RemittScope::confirmAction(t.confirm(), t.sysConfirmDelete());
    const bool yes = co_await std::move(asked);
    if (!self || !yes)
        co_return;
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->delete_(byIdPath(id));
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    lease->release();
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(t.homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(t.sysCcDeleteSuccess(), SnackBarType::success);
    if (m_life.stillShows(ticket))
        newVoucher();
}

QCoro::Task<void> PaymentOrderController::printVoucher()
{
    const AppLocalizations &t = AppLocalizations::of();
    if (!m_id) {
        Utils::showSnackBar(t.bkVoucherNo(), SnackBarType::error);
        co_return;
    }
    auto lease = BusyLease::take(this, m_printing);
    if (!lease)
        co_return;
    QCoro::Task<std::optional<QString>> download =
        DownloadManager::downloadGetBlob(printPath(*m_id), printName(*m_id), QStringLiteral("html"));
    const std::optional<QString> file = co_await std::move(download);
    QCoro::Task<void> sharing = Utils::shareExport(file, t);
    co_await std::move(sharing);
}

QCoro::Task<void> PaymentOrderController::settle()
{
    QPointer<PaymentOrderController> self(this);
    if (!m_id)
        co_return;
    auto lease = BusyLease::take(this, m_settling);
    if (!lease)
        co_return;
    const qint64 id = *m_id;
    bool changedOnServer = false;
    if (isSettled()) {
        QCoro::Task<bool> undo = OrdersScope::undoOrderSettlement(id, isPay());
        changedOnServer = co_await std::move(undo);
    } else {
        QCoro::Task<bool> sheet = OrdersScope::openOrderSettleSheet(isPay(), id, m_currencyId, amount(),
                                                                    m_currencies, m_accounts);
        changedOnServer = co_await std::move(sheet);
    }
    if (!self || !changedOnServer)
        co_return;
    lease->release();
    QCoro::Task<void> loading = loadVoucher(id);
    co_await std::move(loading);
}

void PaymentOrderController::setDocument(int slot, bool present)
{
    (slot == 1 ? m_doc1 : m_doc2) = present;
    touch();
}

QCoro::Task<void> PaymentOrderController::uploadScan(int slot)
{
    QPointer<PaymentOrderController> self(this);
    if (!m_id) {
        Utils::showSnackBar(AppLocalizations::of().bkVoucherNo(), SnackBarType::error);
        co_return;
    }
    QCoro::Task<bool> upload = OrderScans::upload(*m_id, isPay(), slot);
    const bool stored = co_await std::move(upload);
    if (self && stored)
        setDocument(slot, true);
}

QCoro::Task<void> PaymentOrderController::viewScan(int slot)
{
    if (!m_id)
        co_return;
    QCoro::Task<void> viewing = OrderScans::view(*m_id, isPay(), slot);
    co_await std::move(viewing);
}

QCoro::Task<void> PaymentOrderController::deleteScan(int slot)
{
    QPointer<PaymentOrderController> self(this);
    if (!m_id)
        co_return;
    QCoro::Task<bool> removal = OrderScans::remove(*m_id, isPay(), slot);
    const bool removed = co_await std::move(removal);
    if (self && removed)
        setDocument(slot, false);
}
