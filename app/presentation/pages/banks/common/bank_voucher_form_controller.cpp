#include "presentation/pages/banks/common/bank_voucher_form_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/system_lookup_loader.h"
#include "presentation/widgets/utils.h"

#include <QDebug>

#include <exception>

namespace {
QVariant bankIdOrNull(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant();
}

QCoro::Task<BanksLoadResult> noBanks()
{
    co_return BanksLoadResult{};
}

QCoro::Task<QList<DebtorsLookupItem>> noAccounts()
{
    co_return QList<DebtorsLookupItem>{};
}
} // namespace

BankVoucherFormController::BankVoucherFormController(BankVoucherKind kind, std::optional<qint64> initial,
                                                     QObject *parent)
    : PageController(parent)
    , initialNumber(initial)
    , m_kind(std::move(kind))
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_openNewAfterSave(m_kind.offersOpenNew)
    , m_number(new TextController(this))
    , m_amount(new TextController(this))
    , m_expense(new TextController(this))
    , m_revenue(new TextController(this))
    , m_remark(new TextController(this))
    , m_remarkSecret(new TextController(this))
{
    connect(m_lookups, &FormLookups::reloaded, this, &BankVoucherFormController::lookupsReloaded);
}

BankVoucherFormController::~BankVoucherFormController() = default;

QString BankVoucherFormController::today() const
{
    return CalendarPrefs::toApiDate(m_clock().date());
}

QString BankVoucherFormController::byId(qint64 id) const
{
    return m_kind.collection + QLatin1Char('/') + QString::number(id);
}

std::optional<qint64> BankVoucherFormController::railAid() const
{
    return railOnLedgerAccount() ? ledgerAccount() : m_bankAid;
}

std::optional<QString> BankVoucherFormController::railName() const
{
    const QList<DebtorsLookupItem> &items = railOnLedgerAccount() ? m_accounts : m_bankItems;
    if (const std::optional<DebtorsLookupItem> item = DebtorsScope::findLookup(items, railAid()))
        return item->label;
    return std::nullopt;
}

void BankVoucherFormController::onBankChanged(std::optional<qint64> aid)
{
    m_bankAid = aid;
    if (const std::optional<BankAccountRow> row = BanksScope::bankRowByAid(m_bankRows, aid); row && row->currency != 0)
        m_cry = row->currency;
    notify();
}

void BankVoucherFormController::setCry(std::optional<qint64> cry)
{
    assign(m_cry, cry);
}

void BankVoucherFormController::setDate(const QString &apiDate)
{
    assign(m_date, apiDate);
}

void BankVoucherFormController::setOpenNewAfterSave(bool on)
{
    assign(m_openNewAfterSave, on);
}

void BankVoucherFormController::unlockEdit()
{
    if (!canUnlock())
        return;
    m_readOnly = false;
    notify();
}

void BankVoucherFormController::setErrorText(const QString &text)
{
    m_errorText = text;
    notify();
}

void BankVoucherFormController::onInit()
{
    PageController::onInit();
    m_date = today();
    fireAndForget(_bootstrap());
}

void BankVoucherFormController::onClose()
{
    QList<TextController *> texts{m_number.data(), m_amount.data(),  m_expense.data(),
                                  m_revenue.data(), m_remark.data(), m_remarkSecret.data()};
    texts += ownTexts();
    for (TextController *field : texts) {
        if (field)
            field->deleteLater();
    }
    PageController::onClose();
}

QCoro::Task<void> BankVoucherFormController::loadLookups()
{
    QPointer<BankVoucherFormController> self(this);
    const LookupFailureSink failures = LookupFailureSink::current();
    QCoro::Task<QList<DebtorsLookupItem>> currencies = DebtorsScope::loadCurrencies();
    QCoro::Task<BanksLoadResult> banks = m_kind.loadsBanks ? BanksScope::loadBanksOrError() : noBanks();
    QCoro::Task<QList<DebtorsLookupItem>> accounts =
        m_kind.loadsAccounts ? CashChequeScope::loadAccounts() : noAccounts();
    QCoro::Task<void> own = loadOwnLookups();
    QList<DebtorsLookupItem> currencyItems = co_await std::move(currencies);
    BanksLoadResult bankResult = co_await std::move(banks);
    QList<DebtorsLookupItem> accountItems = co_await std::move(accounts);
    co_await std::move(own);
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    m_bankRows = std::move(bankResult.rows);
    if (bankResult.error)
        failures.report(*bankResult.error);
    m_bankItems = BanksScope::bankLookupItems(m_bankRows);
    m_accounts = std::move(accountItems);
}

void BankVoucherFormController::lookupsReloaded()
{
    if (!m_cry && !m_currencies.isEmpty())
        m_cry = m_currencies.first().id;
    notify();
}

QCoro::Task<void> BankVoucherFormController::_bootstrap()
{
    QPointer<BankVoucherFormController> self(this);
    m_loading = true;
    m_errorText.clear();
    notify();
    try {
        QCoro::Task<void> loadingLookups = m_lookups->load();
        co_await std::move(loadingLookups);
        if (!self)
            co_return;
        const std::optional<qint64> number = initialNumber ? initialNumber : BanksScope::initialVoucherArg();
        if (!number || *number < 1) {
            if (!m_cry && !m_currencies.isEmpty())
                m_cry = m_currencies.first().id;
        } else {
            m_number->setText(QString::number(*number));
            co_await loadVoucher();
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << m_kind.logName + QStringLiteral(" bootstrap failed: ") + text;
        m_errorText = text;
    }
    if (!self)
        co_return;
    m_loading = false;
    notify();
}

QCoro::Task<void> BankVoucherFormController::loadVoucher()
{
    QPointer<BankVoucherFormController> self(this);
    // The voucher being saved or deleted stays until the server answers.
    if (m_life.busy())
        co_return;
    const std::optional<qint64> number = systemInt(m_number ? m_number->text().trimmed() : QString());
    if (!number || *number <= 0) {
        Utils::showSnackBar(AppLocalizations::of().bkEnterVoucherNo(), SnackBarType::info);
        co_return;
    }
    const LatestAnswer::Ticket ticket = m_loads.next();
    m_loadingVoucher = true;
    m_errorText.clear();
    notify();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = byId(*number);
    const ApiResult<QVariant> result = co_await repository->get(path);
    // A newer load, or New, answers for this one.
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_errorText = result.error().messageOr(QStringLiteral("Error"));
        Utils::showSnackBar(m_errorText, SnackBarType::error);
    } else {
        m_life.moveOn();
        _applyRecord(repository->asMap(result.value()));
    }
    m_loadingVoucher = false;
    notify();
}

void BankVoucherFormController::_applyRecord(const QVariantMap &record)
{
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("number")};
    static const QStringList sanadKeys{QStringLiteral("genSanad"), QStringLiteral("sanad"),
                                       QStringLiteral("refGenSanad")};
    static const QStringList bankKeys{QStringLiteral("bankAid"), QStringLiteral("account")};
    static const QStringList dateKeys{QStringLiteral("date"), QStringLiteral("datetime")};
    m_id = systemInt(systemFirstPresent(record, idKeys));
    if (m_id && m_number)
        m_number->setText(QString::number(*m_id));
    m_sanad = systemInt(systemFirstPresent(record, sanadKeys));
    m_bankAid = systemInt(systemFirstPresent(record, bankKeys));
    m_cry = systemInt(record.value(QStringLiteral("cry")));
    m_amount->setText(systemStr(record.value(QStringLiteral("amount"))));
    m_expense->setText(systemStr(record.value(QStringLiteral("expense"))));
    m_revenue->setText(systemStr(record.value(QStringLiteral("revenue"))));
    m_remark->setText(systemStr(record.value(QStringLiteral("remark"))));
    m_remarkSecret->setText(systemStr(record.value(QStringLiteral("remarkSecret"))));
    // An empty "date" is today, whatever "datetime" holds.
    const QString date = systemStr(systemFirstPresent(record, dateKeys));
    m_date = date.isEmpty() ? today() : date.left(10);
    applyOwnRecord(record);
    m_readOnly = m_kind.marksReadOnly;
}

void BankVoucherFormController::newVoucher()
{
    if (m_life.busy())
        return;
    // A load still on its way no longer belongs on the form.
    m_loads.invalidate();
    m_life.moveOn();
    m_loadingVoucher = false;
    m_id.reset();
    m_sanad.reset();
    m_bankAid.reset();
    m_cry = m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.first().id);
    m_date = today();
    m_readOnly = false;
    for (TextController *field : {m_number.data(), m_amount.data(), m_expense.data(), m_revenue.data(),
                                  m_remark.data(), m_remarkSecret.data()}) {
        if (field)
            field->clear();
    }
    clearOwnFields();
    m_errorText.clear();
    notify();
}

std::optional<QString> BankVoucherFormController::missingBank() const
{
    if (!m_bankAid)
        return AppLocalizations::of().homeBankAccount();
    return std::nullopt;
}

std::optional<QString> BankVoucherFormController::missingAmountOrCurrency() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (m_amount->text().trimmed().isEmpty())
        return loc.homeAmount();
    if (!m_cry)
        return loc.homeCurrency();
    return std::nullopt;
}

QCoro::Task<void> BankVoucherFormController::loadOwnLookups()
{
    co_return;
}

QVariantMap BankVoucherFormController::voucherFields() const
{
    return {
        {QStringLiteral("account"), bankIdOrNull(m_bankAid)},
        {QStringLiteral("bankAid"), bankIdOrNull(m_bankAid)},
        {QStringLiteral("cry"), bankIdOrNull(m_cry)},
        {QStringLiteral("amount"), remReadNumber(m_amount->text())},
        {QStringLiteral("expense"), remReadNumber(m_expense->text())},
        {QStringLiteral("revenue"), remReadNumber(m_revenue->text())},
        {QStringLiteral("remark"), m_remark->text().trimmed()},
        {QStringLiteral("remarkSecret"), m_remarkSecret->text().trimmed()},
    };
}

QVariantMap BankVoucherFormController::_payload() const
{
    const QTime at = now().time();
    const QString time = QString::asprintf("%02d:%02d:%02d", at.hour(), at.minute(), at.second());
    QVariantMap body{
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), ExchangeScope::brid()},
    };
    body.insert(voucherFields());
    body.insert(ccVoucherDateFields(m_date, time));
    body.insert(ownPayload());
    return body;
}

QCoro::Task<bool> BankVoucherFormController::confirmBeforeSend()
{
    co_return true;
}

std::optional<qint64> BankVoucherFormController::answeredId(const QVariant &answer)
{
    std::optional<qint64> id = systemInt(answer);
    if (!id && answer.typeId() != QMetaType::QString)
        id = systemInt(ExchangeScope::system()->asMap(answer).value(QStringLiteral("id")));
    return id;
}

QCoro::Task<bool> BankVoucherFormController::save()
{
    if (m_life.busy())
        co_return false;
    const AppLocalizations &loc = AppLocalizations::of();
    if (m_readOnly && m_kind.saveFollowsReadOnly) {
        setErrorText(loc.bkReadonly());
        co_return false;
    }
    if (const std::optional<QString> missing = _validate()) {
        setErrorText(*missing);
        co_return false;
    }
    QPointer<BankVoucherFormController> self(this);
    // Held through the questions too: a second press meanwhile does nothing.
    auto lease = m_life.takeSave(this, [this] { notify(); });
    if (!lease)
        co_return false;
    const bool created = !m_id;
    if (created) {
        QCoro::Task<bool> asked =
            m_life.mayCreate(this, m_kind.regType, *lease, [this](std::optional<qint64> id) { openFound(id); });
        const bool send = co_await std::move(asked);
        if (!self || !send)
            co_return false;
    }
    QCoro::Task<bool> confirmed = confirmBeforeSend();
    const bool go = co_await std::move(confirmed);
    if (!self)
        co_return false;
    if (!go) {
        lease->release();
        co_return false;
    }
    m_errorText.clear();
    notify();
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const QVariantMap body = _payload();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString createPath = m_kind.createPath.isEmpty() ? m_kind.collection : m_kind.createPath;
    const QString path = created ? createPath : byId(*m_id);
    QCoro::Task<ApiResult<QVariant>> request = created ? repository->post(path, body) : repository->put(path, body);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return false;
    lease->release();
    if (result.isFailure()) {
        const QString failure = m_life.noteSaveFailure(created, result.error())
                                    ? loc.voucherCreateUnanswered()
                                    : result.error().messageOr(loc.homeCreateFailed());
        if (m_life.stillShows(ticket))
            setErrorText(failure);
        else
            Utils::showSnackBar(failure, SnackBarType::error);
        co_return false;
    }
    Utils::showSnackBar(created ? loc.homeCreated() : loc.infoUpdated(), SnackBarType::success);
    // The answer belongs to the voucher it saved; the form shows another now.
    if (!m_life.stillShows(ticket))
        co_return true;
    if (m_kind.reloadsAfterSave) {
        // The server's totals and status of the saved voucher.
        if (const std::optional<qint64> savedId = answeredId(result.value())) {
            m_id = savedId;
            if (m_number)
                m_number->setText(QString::number(*savedId));
            notify();
            QCoro::Task<void> reload = loadVoucher();
            co_await std::move(reload);
        }
        co_return true;
    }
    if (created) {
        if (const std::optional<qint64> savedId = answeredId(result.value())) {
            m_id = savedId;
            if (m_number)
                m_number->setText(QString::number(*savedId));
        }
        if (m_openNewAfterSave) {
            newVoucher();
            co_return true;
        }
    }
    // Without an id the voucher cannot be changed again: it stays read-only
    // and offers no edit, so a further save cannot create it twice.
    if (m_kind.marksReadOnly && m_kind.saveFollowsReadOnly)
        m_readOnly = true;
    notify();
    co_return true;
}

void BankVoucherFormController::openFound(std::optional<qint64> id)
{
    // Looked for: the user decides from what the search showed.
    notify();
    if (!id || !m_number)
        return;
    m_number->setText(QString::number(*id));
    fireAndForget(loadVoucher());
}

QCoro::Task<void> BankVoucherFormController::deleteRecord()
{
    if (!m_id)
        co_return;
    QPointer<BankVoucherFormController> self(this);
    auto lease = m_life.takeDelete(this, [this] { notify(); });
    if (!lease)
        co_return;
    const qint64 id = *m_id;
    const AppLocalizations &loc = AppLocalizations::of();
    const bool confirmed = co_await BanksScope::confirmDelete(loc);
    if (!self || !confirmed)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = byId(id);
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    QCoro::Task<ApiResult<QVariant>> request = repository->delete_(path);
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
