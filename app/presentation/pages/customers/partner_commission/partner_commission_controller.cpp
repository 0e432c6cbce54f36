#include "presentation/pages/customers/partner_commission/partner_commission_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/profit_loss/pl_scope.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QDate>
#include <QDebug>

#include <exception>

const QString PartnerCommissionController::kResource = QStringLiteral("commissionDocument");

namespace {
const QString kPartyCommisCollection = QStringLiteral("/party-commis");

QString commissionToday()
{
    return CalendarPrefs::toApiDate(QDate::currentDate());
}
} // namespace

PartnerCommissionController::PartnerCommissionController(std::optional<qint64> number, std::optional<qint64> lineId,
                                                         std::optional<QVariantMap> prefill, QObject *parent)
    : PageController(parent)
    , m_number(number)
    , m_lineId(lineId)
    , m_prefill(std::move(prefill))
    , m_accountLocked(new FlagController(false, this))
    , m_description(new TextController(this))
    , m_numberField(new TextController(this))
    , m_amount(new TextController(this))
    , m_remark(new TextController(this))
{
    connect(m_accountLocked, &FlagController::valueChanged, this, &PartnerCommissionController::changed);
    connect(m_lookups, &FormLookups::reloaded, this, &PartnerCommissionController::lookupsReloaded);
}

void PartnerCommissionController::onInit()
{
    PageController::onInit();
    m_date = commissionToday();
    m_time = tradeNowApiTime();
    fireAndForget(bootstrap());
}

void PartnerCommissionController::onClose()
{
    for (TextController *field : {m_description.data(), m_numberField.data(), m_amount.data(), m_remark.data()}) {
        if (field)
            field->deleteLater();
    }
    PageController::onClose();
}

bool PartnerCommissionController::accountLocked() const
{
    return m_accountLocked && m_accountLocked->value();
}

std::optional<QString> PartnerCommissionController::accountName() const
{
    if (const std::optional<DebtorsLookupItem> item = DebtorsScope::findLookup(m_accounts, m_aid))
        return item->label;
    return std::nullopt;
}

void PartnerCommissionController::setError(const QString &error)
{
    m_error = error;
    notify();
}

void PartnerCommissionController::setAid(std::optional<qint64> aid)
{
    if (accountLocked())
        return;
    m_aid = aid;
    notify();
}

void PartnerCommissionController::setDate(const QString &apiDate)
{
    m_date = apiDate;
    notify();
}

void PartnerCommissionController::setTime(const QString &time)
{
    m_time = time;
    notify();
}

void PartnerCommissionController::setLineType(qint64 type)
{
    m_lineType = type;
    notify();
}

void PartnerCommissionController::setLineCurrency(std::optional<qint64> cry)
{
    m_lineCurrency = cry;
    notify();
}

void PartnerCommissionController::setOpenNewAfterSave(bool on)
{
    m_openNewAfterSave = on;
    notify();
}

void PartnerCommissionController::unlockEdit()
{
    // Only a voucher the server knows by its id may be changed again.
    if (!m_voucherId || !m_blocked)
        return;
    m_blocked = false;
    notify();
}

std::optional<qint64> PartnerCommissionController::defaultCurrency() const
{
    if (const std::optional<qint64> base = TradesScope::baseCurrencyId())
        return base;
    return m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.first().id);
}

QCoro::Task<void> PartnerCommissionController::loadLookups()
{
    QPointer<PartnerCommissionController> self(this);
    QCoro::Task<QList<DebtorsLookupItem>> currencies = DebtorsScope::loadCurrencies();
    QCoro::Task<QList<DebtorsLookupItem>> accounts = CashChequeScope::loadAccounts();
    QList<DebtorsLookupItem> currencyItems = co_await std::move(currencies);
    QList<DebtorsLookupItem> accountItems = co_await std::move(accounts);
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    m_accounts = std::move(accountItems);
}

void PartnerCommissionController::lookupsReloaded()
{
    if (!m_lineCurrency)
        m_lineCurrency = defaultCurrency();
    notify();
}

QCoro::Task<void> PartnerCommissionController::bootstrap()
{
    QPointer<PartnerCommissionController> self(this);
    m_loading = true;
    m_error.clear();
    notify();
    try {
        QCoro::Task<qint64> period = PlScope::refreshPeriodId();
        co_await std::move(period);
        if (!self)
            co_return;
        QCoro::Task<void> loadingLookups = m_lookups->load();
        co_await std::move(loadingLookups);
        if (!self)
            co_return;
        m_lineCurrency = defaultCurrency();
        if (m_lineId && *m_lineId > 0) {
            QCoro::Task<void> loading = loadByLine(*m_lineId);
            co_await std::move(loading);
        } else if (!m_number || *m_number < 1) {
            applyPrefill();
        } else {
            QCoro::Task<void> loading = loadVoucher(*m_number);
            co_await std::move(loading);
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        m_error = QString::fromUtf8(error.what());
        qDebug().noquote() << QStringLiteral("PartnerCommission bootstrap failed: ") + m_error;
    }
    if (!self)
        co_return;
    m_loading = false;
    notify();
}

void PartnerCommissionController::applyPrefill()
{
    if (!m_prefill)
        return;
    if (const std::optional<qint64> aid = systemInt(m_prefill->value(QStringLiteral("aid"))))
        m_aid = aid;
    const QString description = systemStr(m_prefill->value(QStringLiteral("description")));
    if (!description.isEmpty())
        m_description->setText(description);
    notify();
}

QCoro::Task<void> PartnerCommissionController::loadVoucher(qint64 id)
{
    return fetch(ApiEndpoints::partyCommisById(id));
}

QCoro::Task<void> PartnerCommissionController::loadByLine(qint64 lineId)
{
    return fetch(ApiEndpoints::partyCommisByLine(lineId));
}

QCoro::Task<void> PartnerCommissionController::fetch(QString path)
{
    QPointer<PartnerCommissionController> self(this);
    // The voucher being saved or deleted stays until the server answers.
    if (m_life.busy())
        co_return;
    const LatestAnswer::Ticket ticket = m_loads.next();
    m_voucherLoading = true;
    m_error.clear();
    notify();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const ApiResult<QVariant> result = co_await repository->get(path);
    // A newer load, or New, answers for this one.
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
    } else {
        m_life.moveOn();
        patch(repository->asMap(result.value()));
    }
    m_voucherLoading = false;
    notify();
}

void PartnerCommissionController::patch(const QVariantMap &record)
{
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("number")};
    static const QStringList dateKeys{QStringLiteral("date"), QStringLiteral("datetime")};
    static const QStringList lineKeys{QStringLiteral("partyCommisLine"), QStringLiteral("lines")};
    m_voucherId = systemInt(systemFirstPresent(record, idKeys));
    if (m_voucherId)
        m_numberField->setText(QString::number(*m_voucherId));
    m_genSanad = systemInt(record.value(QStringLiteral("genSanad")));
    m_aid = systemInt(record.value(QStringLiteral("aid")));
    m_description->setText(systemStr(record.value(QStringLiteral("description"))));
    const QString date = systemStr(systemFirstPresent(record, dateKeys));
    m_date = date.isEmpty() ? commissionToday() : date.left(10);
    const QString time = systemStr(record.value(QStringLiteral("time")));
    m_time = time.isEmpty() ? tradeNowApiTime() : time;
    m_payments.clear();
    m_receives.clear();
    const QVariant lines = systemFirstPresent(record, lineKeys);
    for (const QVariantMap &row : systemNormalizeMapList(lines)) {
        const CommissionLine line = CommissionLine::fromJson(row);
        (line.isPaidToParty ? m_payments : m_receives).append(line);
    }
    clearLineForm();
    m_blocked = true;
    notify();
}

void PartnerCommissionController::onLoadPressed()
{
    const std::optional<qint64> id = systemInt(m_numberField->text().trimmed());
    if (id && *id > 0)
        fireAndForget(loadVoucher(*id));
}

void PartnerCommissionController::newVoucher()
{
    if (m_life.busy())
        return;
    // A load still on its way no longer belongs on the form.
    m_loads.invalidate();
    m_life.moveOn();
    m_voucherLoading = false;
    m_voucherId.reset();
    m_genSanad.reset();
    m_numberField->clear();
    if (!accountLocked())
        m_aid.reset();
    m_description->clear();
    m_payments.clear();
    m_receives.clear();
    clearLineForm();
    m_date = commissionToday();
    m_time = tradeNowApiTime();
    m_blocked = false;
    m_error.clear();
    notify();
}

void PartnerCommissionController::clearLineForm()
{
    m_amount->clear();
    m_remark->clear();
    m_lineCurrency = defaultCurrency();
    notify();
}

void PartnerCommissionController::addLine()
{
    QString typed = m_amount->text().trimmed();
    bool ok = false;
    const double amount = typed.remove(QLatin1Char(',')).toDouble(&ok);
    if (!ok || !(amount > 0) || !qIsFinite(amount) || !m_lineCurrency) {
        Utils::showSnackBar(AppLocalizations::of().pcLineRequired(), SnackBarType::error);
        return;
    }
    const bool paid = m_lineType == 0;
    (paid ? m_payments : m_receives).append(CommissionLine{amount, *m_lineCurrency, m_remark->text().trimmed(), paid});
    clearLineForm();
}

void PartnerCommissionController::removePayment(int index)
{
    if (index < 0 || index >= m_payments.size())
        return;
    m_payments.removeAt(index);
    notify();
}

void PartnerCommissionController::removeReceive(int index)
{
    if (index < 0 || index >= m_receives.size())
        return;
    m_receives.removeAt(index);
    notify();
}

QVariantMap PartnerCommissionController::payload(qint64 period) const
{
    QVariantList lines;
    for (const QList<CommissionLine> *list : {&m_payments, &m_receives}) {
        for (const CommissionLine &line : *list)
            lines << line.toJson();
    }
    return {
        {QStringLiteral("period"), period},
        {QStringLiteral("brid"), ExchangeScope::brid()},
        {QStringLiteral("aid"), m_aid ? QVariant(*m_aid) : QVariant::fromValue(nullptr)},
        {QStringLiteral("description"), m_description->text().trimmed()},
        {QStringLiteral("date"), m_date},
        {QStringLiteral("time"), m_time},
        {QStringLiteral("locked"), 0},
        {QStringLiteral("lines"), lines},
    };
}

QCoro::Task<void> PartnerCommissionController::save()
{
    if (m_life.busy())
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    if (m_blocked) {
        setError(loc.bkReadonly());
        co_return;
    }
    if (!m_aid) {
        Utils::showSnackBar(loc.homeAccount(), SnackBarType::error);
        co_return;
    }
    if (m_payments.isEmpty() && m_receives.isEmpty()) {
        Utils::showSnackBar(loc.pcMinOneLine(), SnackBarType::error);
        co_return;
    }
    QPointer<PartnerCommissionController> self(this);
    // Held through the questions too: a second press meanwhile does nothing.
    auto lease = m_life.takeSave(this, [this] { notify(); });
    if (!lease)
        co_return;
    const bool created = !m_voucherId;
    if (created) {
        QCoro::Task<bool> asked =
            m_life.mayCreate(this, kRegType, *lease, [this](std::optional<qint64> id) { openFound(id); });
        const bool send = co_await std::move(asked);
        if (!self || !send)
            co_return;
    }
    m_error.clear();
    notify();
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    QCoro::Task<qint64> refreshing = PlScope::refreshPeriodId();
    const qint64 period = co_await std::move(refreshing);
    if (!self)
        co_return;
    const QVariantMap body = payload(period);
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    QCoro::Task<ApiResult<QVariant>> request = created ? repository->post(kPartyCommisCollection, body)
                                                       : repository->put(ApiEndpoints::partyCommisById(*m_voucherId), body);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    lease->release();
    if (result.isFailure()) {
        const QString failure = m_life.noteSaveFailure(created, result.error())
                                    ? loc.voucherCreateUnanswered()
                                    : result.error().messageOr(loc.homeCreateFailed());
        if (m_life.stillShows(ticket))
            setError(failure);
        else
            Utils::showSnackBar(failure, SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(created ? loc.homeCreated() : loc.infoUpdated(), SnackBarType::success);
    // The answer belongs to the voucher it saved; the form shows another now.
    if (!m_life.stillShows(ticket))
        co_return;
    if (m_openNewAfterSave) {
        newVoucher();
        co_return;
    }
    if (created) {
        const QVariant &answer = result.value();
        // A bare number (or numeric text), else the answer's "id".
        std::optional<qint64> savedId = systemInt(answer);
        if (!savedId && answer.typeId() != QMetaType::QString)
            savedId = systemInt(repository->asMap(answer).value(QStringLiteral("id")));
        if (savedId) {
            QCoro::Task<void> loading = loadVoucher(*savedId);
            co_await std::move(loading);
            co_return;
        }
    }
    // Without an id the voucher cannot be changed again: it stays read-only
    // and offers no edit, so a further save cannot create it twice.
    m_blocked = true;
    notify();
}

void PartnerCommissionController::openFound(std::optional<qint64> id)
{
    // Looked for: the user decides from what the search showed.
    notify();
    if (!id)
        return;
    m_numberField->setText(QString::number(*id));
    fireAndForget(loadVoucher(*id));
}

QCoro::Task<void> PartnerCommissionController::deleteRecord()
{
    if (!m_voucherId)
        co_return;
    QPointer<PartnerCommissionController> self(this);
    auto lease = m_life.takeDelete(this, [this] { notify(); });
    if (!lease)
        co_return;
    const qint64 id = *m_voucherId;
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = RemittScope::confirmAction(loc.confirm(), loc.sysConfirmDelete());
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = ApiEndpoints::partyCommisById(id);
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
    Utils::showSnackBar(loc.sysCcDeleteSuccess(), SnackBarType::success);
    if (m_life.stillShows(ticket))
        newVoucher();
}

QCoro::Task<void> PartnerCommissionController::printVoucher()
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_voucherId) {
        Utils::showSnackBar(loc.bkVoucherNo(), SnackBarType::error);
        co_return;
    }
    const qint64 id = *m_voucherId;
    QCoro::Task<std::optional<QString>> download = DownloadManager::downloadGetBlob(
        ApiEndpoints::partyCommisPrint(id), QStringLiteral("party_commis_") + QString::number(id), QStringLiteral("html"));
    const std::optional<QString> file = co_await std::move(download);
    QCoro::Task<void> sharing = Utils::shareExport(file, loc);
    co_await std::move(sharing);
}
