#include "presentation/pages/remittances/common/rm_voucher_controller.h"

#include "core/async/busy_lease.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/drafts/voucher_draft.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

RemittVoucherController::RemittVoucherController(std::optional<qint64> initialNumber, QObject *parent)
    : PageController(parent)
    , m_initialNumber(initialNumber)
    , m_number(new TextController(this))
    , m_remitter(new TextController(this))
    , m_beneficiary(new TextController(this))
    , m_refrence(new TextController(this))
    , m_phone(new TextController(this))
    , m_address(new TextController(this))
    , m_amount(new TextController(this))
    , m_rate(new TextController(this))
    , m_againstBaseRate(new TextController(this))
    , m_charge(new TextController(this))
    , m_commission(new TextController(this))
{
    connect(m_lookups, &FormLookups::reloaded, this, &RemittVoucherController::lookupsReloaded);
}

void RemittVoucherController::onInit()
{
    m_date = remToday();
    m_valueDate = m_date;
    for (TextController *field : {m_amount, m_rate, m_charge, m_commission})
        connect(field, &TextController::textChanged, this, [this] { _recomputeTotal(); });
    VoucherDraft::attach(this, {.isNewEntry = [this] { return !m_readOnly && !isEdit(); },
                                .values = [this] {
                                    QVariantMap values = draftChoices();
                                    values.insert({{QStringLiteral("agent"), VoucherDraft::idValue(m_agentAid)},
                                                   {QStringLiteral("cry"), VoucherDraft::idValue(m_cry)},
                                                   {QStringLiteral("againstCry"), VoucherDraft::idValue(m_againstCry)},
                                                   {QStringLiteral("sign"), m_sign}});
                                    return values;
                                },
                                .prepare =
                                    [this](const QVariantMap &values) {
                                        if (isEdit())
                                            newDoc();
                                        // Set as it was: choosing it again would ask the server
                                        // for what the kept texts already hold.
                                        m_agentAid = VoucherDraft::idOf(values, QStringLiteral("agent"));
                                        restoreDraftChoices(values);
                                        onCurrencyChanged(VoucherDraft::idOf(values, QStringLiteral("cry")));
                                        onAgainstCurrencyChanged(VoucherDraft::idOf(values, QStringLiteral("againstCry")));
                                        onSignChanged(values.value(QStringLiteral("sign")).toInt());
                                    },
                                .recompute = [this] { _recomputeTotal(); },
                                .numberField = m_number});
    fireAndForget(_bootstrap());
}

void RemittVoucherController::onClose()
{
    // Answers still on their way find nothing to fill.
    m_docLoad.invalidate();
}

void RemittVoucherController::setError(const QString &error)
{
    m_error = error;
    emit changed();
}

std::optional<QString> RemittVoucherController::firstText(const QVariantMap &row, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QString text = systemStr(row.value(key));
        if (!text.isEmpty())
            return text;
    }
    return std::nullopt;
}

QString RemittVoucherController::accountName(const QString &label)
{
    const qsizetype cut = label.indexOf(QStringLiteral(" ("));
    return cut < 0 ? label : label.left(cut);
}

std::optional<QString> RemittVoucherController::datePart(const QVariant &value)
{
    const QString text = systemStr(value);
    if (text.size() < 10)
        return std::nullopt;
    return text.left(10);
}

QCoro::Task<std::function<void()>> RemittVoucherController::loadExtraLookups()
{
    co_return std::function<void()>();
}

QCoro::Task<void> RemittVoucherController::loadLookups()
{
    QPointer<RemittVoucherController> self(this);
    // Started together, awaited together.
    auto currencies = RemittScope::loadCurrencies();
    auto extra = loadExtraLookups();
    auto agents = RemittScope::loadAgents();
    auto cities = RemittScope::loadCities();
    auto rates = RemittScope::loadDefaultRates();
    QList<DebtorsLookupItem> currencyItems = co_await std::move(currencies);
    std::function<void()> storeExtra = co_await std::move(extra);
    QList<DebtorsLookupItem> agentItems = co_await std::move(agents);
    QList<DebtorsLookupItem> cityItems = co_await std::move(cities);
    QList<RemittDefaultRate> rateRows = co_await std::move(rates);
    if (!self)
        co_return;
    m_currencies = std::move(currencyItems);
    if (storeExtra)
        storeExtra();
    m_agents = std::move(agentItems);
    m_cities = std::move(cityItems);
    m_defaultRates = std::move(rateRows);
}

void RemittVoucherController::chooseFirstCurrencies()
{
    if (m_currencies.isEmpty())
        return;
    m_cry = m_currencies.size() >= 2 ? m_currencies.at(1).id : m_currencies.at(0).id;
    m_againstCry = m_currencies.at(0).id;
    followNewCurrencies();
}

void RemittVoucherController::lookupsReloaded()
{
    if (!m_cry) {
        chooseFirstCurrencies();
        applyDefaultRates();
    }
    emit changed();
}

QCoro::Task<void> RemittVoucherController::_bootstrap()
{
    QPointer<RemittVoucherController> self(this);
    m_loading = true;
    m_error.clear();
    emit changed();
    try {
        QCoro::Task<void> loadingLookups = m_lookups->load();
        co_await std::move(loadingLookups);
        if (!self)
            co_return;

        const std::optional<qint64> toOpen = m_initialNumber ? m_initialNumber : remInitialIdArg();
        if (toOpen && *toOpen >= 1) {
            m_number->setText(QString::number(*toOpen));
            co_await loadDoc();
            if (!self)
                co_return;
        } else {
            chooseFirstCurrencies();
            applyDefaultRates();
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        logBootstrapFailure(e.what());
        m_error = QString::fromUtf8(e.what());
    }
    VoucherDraft::restore(this);
    m_loading = false;
    emit changed();
}

QCoro::Task<void> RemittVoucherController::loadDoc()
{
    // The voucher being saved or deleted stays until the server answers.
    if (m_life.busy())
        co_return;
    bool ok = false;
    const qint64 number = m_number->text().trimmed().toLongLong(&ok);
    if (!ok || number <= 0) {
        Utils::showSnackBar(AppLocalizations::of().bkEnterVoucherNo(), SnackBarType::info);
        co_return;
    }
    co_await fetchDoc(number);
}

QCoro::Task<void> RemittVoucherController::fetchDoc(qint64 number)
{
    QPointer<RemittVoucherController> self(this);
    const LatestAnswer::Ticket ticket = m_docLoad.next();
    m_loadingDoc = true;
    m_error.clear();
    emit changed();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    ApiResult<QVariant> result = co_await repository->get(docPath(number));
    // A newer load, or New, answers for this one.
    if (!self || !m_docLoad.isLatest(ticket))
        co_return;
    m_loadingDoc = false;
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Load failed"));
    } else {
        m_life.moveOn();
        _applyRecord(repository->asMap(result.value()));
    }
    emit changed();
}

void RemittVoucherController::_applyRecord(const QVariantMap &record)
{
    m_savedWithoutId = false;
    m_voucherId = systemInt(systemFirstPresent(record, {QStringLiteral("id"), QStringLiteral("number")}));
    if (m_voucherId)
        m_number->setText(QString::number(*m_voucherId));
    m_agentAid = systemInt(record.value(QStringLiteral("agentAid")));
    m_identityId = systemInt(record.value(QStringLiteral("identityId")));
    m_locked = int(systemInt(record.value(QStringLiteral("locked"))).value_or(0));
    const QList<std::pair<const char *, TextController *>> texts{{"remitter", m_remitter},
                                                                 {"beneficiary", m_beneficiary},
                                                                 {"refrence", m_refrence},
                                                                 {"phone", m_phone},
                                                                 {"address", m_address}};
    for (const auto &[key, field] : texts)
        field->setText(systemStr(record.value(QString::fromLatin1(key))));

    // The money block, each key falling back to the record's top level.
    const QVariant blockValue = record.value(moneyBlockKey());
    const QVariantMap block = blockValue.typeId() == QMetaType::QVariantMap ? blockValue.toMap() : record;
    const auto money = [&](const QString &name) {
        const QVariant value = block.value(name);
        return value.isValid() && !value.isNull() ? value : record.value(name);
    };
    m_cry = systemInt(money(QStringLiteral("cry")));
    m_againstCry = systemInt(money(QStringLiteral("againstCry")));
    m_sign = int(systemInt(money(QStringLiteral("sign"))).value_or(0));
    m_amount->setText(systemStr(money(QStringLiteral("amount"))));
    m_rate->setText(systemStr(money(QStringLiteral("rate"))));
    m_charge->setText(systemStr(money(QStringLiteral("charge"))));
    m_commission->setText(systemStr(money(QStringLiteral("commission"))));
    const QString baseRate = systemStr(money(baseRateKey()));
    m_againstBaseRate->setText(baseRate.isEmpty() ? m_rate->text() : baseRate);
    applyOwnFields(record, block);

    m_date = datePart(systemFirstPresent(record, {QStringLiteral("date"), QStringLiteral("datetime"), dateFallbackKey()}))
                 .value_or(remToday());
    m_valueDate = datePart(record.value(QStringLiteral("valueDate"))).value_or(m_date);
    m_readOnly = true;
    _recomputeTotal();
}

void RemittVoucherController::newDoc()
{
    if (m_life.busy())
        return;
    m_docLoad.invalidate();
    m_life.moveOn();
    m_loadingDoc = false;
    m_savedWithoutId = false;
    m_voucherId.reset();
    m_number->clear();
    m_agentAid.reset();
    m_identityId.reset();
    m_locked = 0;
    resetOwnFields();
    m_cry = m_currencies.size() >= 2 ? std::optional<qint64>(m_currencies.at(1).id)
            : m_currencies.isEmpty() ? std::nullopt
                                     : std::optional<qint64>(m_currencies.at(0).id);
    m_againstCry = m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.at(0).id);
    followNewCurrencies();
    m_sign = 0;
    m_date = remToday();
    m_valueDate = m_date;
    m_readOnly = false;
    for (TextController *field : {m_remitter, m_beneficiary, m_refrence, m_phone, m_address, m_amount, m_rate,
                                  m_againstBaseRate, m_charge, m_commission})
        field->clear();
    m_total = 0;
    m_error.clear();
    applyDefaultRates();
}

std::optional<QString> RemittVoucherController::validate(const AppLocalizations &t) const
{
    const auto blank = [](TextController *field) { return field->text().trimmed().isEmpty(); };
    if (agentRequired() && !m_agentAid)
        return t.remAgent();
    if (std::optional<QString> message = validateOwnFields(t))
        return message;
    if (blank(m_amount))
        return t.homeAmount();
    if (!m_cry)
        return t.homeCurrency();
    if (!m_againstCry)
        return t.homeAgainstCurrency();
    if (blank(m_rate))
        return t.homeRate();
    return std::nullopt;
}

QVariantMap RemittVoucherController::moneyPayload() const
{
    const QVariant rate = remReadNumber(m_rate->text());
    QVariant baseRate = remReadNumber(m_againstBaseRate->text());
    if (baseRate.toDouble() == 0)
        baseRate = rate;
    return {{QStringLiteral("amount"), remReadNumber(m_amount->text())},
            {QStringLiteral("cry"), idValue(m_cry)},
            {QStringLiteral("sign"), m_sign},
            {QStringLiteral("rate"), rate},
            {QStringLiteral("againstCry"), idValue(m_againstCry)},
            {baseRateKey(), baseRate},
            {QStringLiteral("charge"), remReadNumber(m_charge->text())},
            {QStringLiteral("commission"), remReadNumber(m_commission->text())}};
}

QCoro::Task<void> RemittVoucherController::save(const AppLocalizations &t)
{
    if (m_life.busy())
        co_return;
    if (!canEdit()) {
        setError(lockedMessage(t));
        co_return;
    }
    if (m_readOnly) {
        setError(t.bkReadonly());
        co_return;
    }
    if (const std::optional<QString> message = validate(t)) {
        setError(*message);
        co_return;
    }
    QPointer<RemittVoucherController> self(this);
    auto lease = m_life.takeSave(this, [this] { emit changed(); });
    if (!lease)
        co_return;
    const bool creating = !m_voucherId;
    if (creating) {
        QCoro::Task<bool> asked =
            m_life.mayCreate(this, regType(), *lease, [this](std::optional<qint64> id) { openFound(id); });
        const bool send = co_await std::move(asked);
        if (!self || !send)
            co_return;
    }
    m_error.clear();
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const bool openNew = m_life.openNewAfterSave();
    const QVariantMap body = payload();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    auto request = creating ? repository->post(createPath(), body) : repository->put(docPath(*m_voucherId), body);
    ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    lease->release();
    if (result.isFailure()) {
        const QString failure = m_life.noteSaveFailure(creating, result.error())
                                    ? t.voucherCreateUnanswered()
                                    : result.error().messageOr(t.homeCreateFailed());
        if (m_life.stillShows(ticket))
            setError(failure);
        else
            Utils::showSnackBar(failure, SnackBarType::error);
        co_return;
    }
    RemittScope::showSaved(t);
    // The answer belongs to the voucher it saved; the form shows another now.
    if (!m_life.stillShows(ticket))
        co_return;
    if (creating) {
        std::optional<qint64> id = systemInt(result.value());
        if (!id)
            id = systemInt(repository->asMap(result.value()).value(QStringLiteral("id")));
        if (id) {
            m_voucherId = id;
            m_number->setText(QString::number(*id));
        }
        if (openNew) {
            newDoc();
            co_return;
        }
        // Without an id the saved voucher cannot be told apart from a new one:
        // it stays read-only rather than be posted again.
        m_savedWithoutId = !id;
    }
    m_readOnly = true;
    emit changed();
}

void RemittVoucherController::openFound(std::optional<qint64> id)
{
    // Looked for: the user decides from what the search showed.
    emit changed();
    if (!id)
        return;
    m_number->setText(QString::number(*id));
    fireAndForget(loadDoc());
}

QCoro::Task<void> RemittVoucherController::deleteRecord(const AppLocalizations &t)
{
    if (!m_voucherId || m_life.busy())
        co_return;
    QPointer<RemittVoucherController> self(this);
    auto lease = m_life.takeDelete(this, [this] { emit changed(); });
    if (!lease)
        co_return;
    const qint64 id = *m_voucherId;
    const bool yes = co_await RemittScope::confirmAction(t.confirm(), t.remDeleteConfirm());
    if (!self || !yes)
        co_return;
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->delete_(docPath(id));
    ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    lease->release();
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(t.homeCreateFailed()), SnackBarType::error);
        co_return;
    }
    Utils::showSnackBar(t.remDeleted(), SnackBarType::success);
    if (m_life.stillShows(ticket))
        newDoc();
}

void RemittVoucherController::onCurrencyChanged(std::optional<qint64> id)
{
    m_cry = id;
    applyDefaultRates();
}

void RemittVoucherController::onAgainstCurrencyChanged(std::optional<qint64> id)
{
    m_againstCry = id;
    applyDefaultRates();
}

void RemittVoucherController::onSignChanged(int sign)
{
    m_sign = sign;
    _recomputeTotal();
}

void RemittVoucherController::setDate(const QString &date)
{
    m_date = date;
    emit changed();
}

void RemittVoucherController::setValueDate(const QString &date)
{
    m_valueDate = date;
    emit changed();
}

void RemittVoucherController::setOpenNewAfterSave(bool on)
{
    m_life.setOpenNewAfterSave(on);
    emit changed();
}

void RemittVoucherController::unlock()
{
    if (!editable())
        return;
    m_readOnly = false;
    emit changed();
}

QCoro::Task<void> RemittVoucherController::printDoc(const AppLocalizations &t)
{
    if (!m_voucherId)
        co_return;
    auto lease = m_life.takePrint(this);
    if (!lease)
        co_return;
    co_await RemittChrome::printDoc(t, printPath(*m_voucherId));
}

QCoro::Task<void> RemittVoucherController::openAttachments(const AppLocalizations &t)
{
    if (!m_voucherId)
        co_return;
    co_await RemittChrome::openAttachments(t, *m_voucherId, regType());
}

QCoro::Task<void> RemittVoucherController::pickIdentity(const AppLocalizations &t)
{
    QPointer<RemittVoucherController> self(this);
    const std::optional<QVariantMap> row = co_await RemittChrome::pickIdentity(t);
    if (self && row)
        applyIdentityRow(*row);
}

void RemittVoucherController::applyIdentityRow(const QVariantMap &row)
{
    m_identityId = systemInt(row.value(QStringLiteral("id")));
    if (const std::optional<QString> name = firstText(row, {QStringLiteral("fullName"), QStringLiteral("name")}))
        m_remitter->setText(*name);
    if (const std::optional<QString> tel = firstText(row, {QStringLiteral("tel")}))
        m_phone->setText(*tel);
    emit changed();
}
