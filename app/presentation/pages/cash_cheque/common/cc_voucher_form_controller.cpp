#include "presentation/pages/cash_cheque/common/cc_voucher_form_controller.h"

#include "core/async/busy_lease.h"
#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/cash_cheque/cash_cheque_chrome.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/drafts/voucher_draft.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/system_lookup_loader.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QDebug>

#include <exception>

CcVoucherFormController::CcVoucherFormController(CcVoucherKind kind, std::optional<qint64> initial, QObject *parent)
    : PageController(parent)
    , initialNumber(initial)
    , m_kind(std::move(kind))
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_number(new TextController(this))
    , m_amount(new TextController(this))
    , m_expense(new TextController(this))
    , m_revenue(new TextController(this))
    , m_remarkSecret(new TextController(this))
{
    m_lookups = new FormLookups([this] { return loadLookups(); }, this);
    connect(m_lookups, &FormLookups::reloaded, this, &CcVoucherFormController::lookupsReloaded);
    // The net amount follows every keystroke in the three amounts.
    for (TextController *field : {m_amount.data(), m_expense.data(), m_revenue.data()})
        connect(field, &TextController::textChanged, this, &CcVoucherFormController::bumpRevision);
}

CcVoucherFormController::~CcVoucherFormController() = default;

QString CcVoucherFormController::today() const
{
    return CalendarPrefs::toApiDate(m_clock().date());
}

QString CcVoucherFormController::identityButtonText() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_identityId)
        return loc.ccSelectIdentity();
    if (!m_identityName.isEmpty())
        return m_identityName;
    return loc.ccSelectIdentity() + QStringLiteral(": #") + QString::number(*m_identityId);
}

QString CcVoucherFormController::currencyLabel() const
{
    for (const DebtorsLookupItem &item : m_currencies) {
        if (m_cry && item.id == *m_cry)
            return item.label;
    }
    return {};
}

std::optional<QString> CcVoucherFormController::accountName() const
{
    if (const std::optional<DebtorsLookupItem> item = DebtorsScope::findLookup(m_accounts, ownAccountAid()))
        return item->label;
    return std::nullopt;
}

double CcVoucherFormController::netAmount() const
{
    return ccNetAmount(m_amount ? m_amount->text() : QString(), m_expense ? m_expense->text() : QString(),
                       m_revenue ? m_revenue->text() : QString(), m_kind.receive);
}

void CcVoucherFormController::setCry(std::optional<qint64> cry)
{
    if (cry == m_cry)
        return;
    m_cry = cry;
    emit changed();
}

void CcVoucherFormController::setOwnerIsParty(bool on)
{
    m_isOwner = on ? 1 : 0;
    if (on) {
        m_identityId.reset();
        m_identityName.clear();
    }
    emit changed();
}

void CcVoucherFormController::setOpenNewAfterSave(bool on)
{
    if (m_life.setOpenNewAfterSave(on))
        emit changed();
}

void CcVoucherFormController::unlockEdit()
{
    if (!canUnlock())
        return;
    m_readOnly = false;
    emit changed();
}

void CcVoucherFormController::setErrorText(const QString &text)
{
    m_errorText = text;
    emit changed();
}

void CcVoucherFormController::bumpRevision()
{
    ++m_revision;
    emit changed();
}

void CcVoucherFormController::onInit()
{
    PageController::onInit();
    resetDates();
    VoucherDraft::attach(this, {.isNewEntry = [this] { return entryEnabled() && !isEdit(); },
                                .values =
                                    [this] {
                                        QVariantMap values = draftChoices();
                                        values.insert(QStringLiteral("cry"), VoucherDraft::idValue(m_cry));
                                        return values;
                                    },
                                .prepare =
                                    [this](const QVariantMap &values) {
                                        if (isEdit())
                                            newVoucher();
                                        setCry(VoucherDraft::idOf(values, QStringLiteral("cry")));
                                        restoreDraftChoices(values);
                                    },
                                .recompute = {},
                                .numberField = m_number});
    fireAndForget(_bootstrap());
}

void CcVoucherFormController::onClose()
{
    for (TextController *field : {m_number.data(), m_amount.data(), m_expense.data(), m_revenue.data(),
                                  m_remarkSecret.data()}) {
        if (field)
            field->deleteLater();
    }
    PageController::onClose();
}

void CcVoucherFormController::lookupsReloaded()
{
    if (!m_cry && !m_currencies.isEmpty())
        m_cry = m_currencies.first().id;
    emit changed();
}

QCoro::Task<void> CcVoucherFormController::_bootstrap()
{
    QPointer<CcVoucherFormController> self(this);
    m_loading = true;
    m_errorText.clear();
    emit changed();
    try {
        QCoro::Task<void> loadingLookups = m_lookups->load();
        co_await std::move(loadingLookups);
        if (!self)
            co_return;
        const std::optional<qint64> number = initialNumber ? initialNumber : ccInitialVoucherArg();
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
    VoucherDraft::restore(this);
    m_loading = false;
    emit changed();
}

QCoro::Task<void> CcVoucherFormController::loadVoucher()
{
    QPointer<CcVoucherFormController> self(this);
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
    emit changed();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = m_kind.byId(*number);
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
    emit changed();
}

void CcVoucherFormController::applyCommon(const QVariantMap &record, const QStringList &identityNameKeys,
                                           const QString &noName)
{
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("number")};
    static const QStringList sanadKeys{QStringLiteral("refGenSanad"), QStringLiteral("sanad")};
    m_id = systemInt(systemFirstPresent(record, idKeys));
    if (m_id && m_number)
        m_number->setText(QString::number(*m_id));
    m_sanad = systemInt(systemFirstPresent(record, sanadKeys));
    m_cry = systemInt(record.value(QStringLiteral("cry")));
    m_isOwner = int(systemInt(record.value(QStringLiteral("isOwner"))).value_or(1));
    m_identityId = systemInt(record.value(QStringLiteral("identityId")));
    m_identityName = m_identityId ? systemPick(record, identityNameKeys, noName) : QString();
    m_amount->setText(systemStr(record.value(QStringLiteral("amount"))));
    m_expense->setText(systemStr(record.value(QStringLiteral("expense"))));
    m_revenue->setText(systemStr(record.value(QStringLiteral("revenue"))));
    m_remarkSecret->setText(systemStr(record.value(QStringLiteral("remarkSecret"))));
    m_locked = systemInt(record.value(QStringLiteral("locked"))) == 1;
    m_readOnly = true;
}

QString CcVoucherFormController::recordDate(const QVariantMap &record, const QStringList &keys) const
{
    for (const QString &key : keys) {
        const QString text = systemStr(record.value(key));
        if (!text.isEmpty())
            return text.left(10);
    }
    return today();
}

void CcVoucherFormController::newVoucher()
{
    if (m_life.busy())
        return;
    // A load still on its way no longer belongs on the form.
    m_loads.invalidate();
    m_life.moveOn();
    m_loadingVoucher = false;
    m_id.reset();
    m_sanad.reset();
    if (m_number)
        m_number->clear();
    m_cry = m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.first().id);
    m_isOwner = 1;
    m_identityId.reset();
    m_identityName.clear();
    m_readOnly = false;
    m_locked = false;
    for (TextController *field : {m_amount.data(), m_expense.data(), m_revenue.data(), m_remarkSecret.data()}) {
        if (field)
            field->clear();
    }
    resetDates();
    clearOwnFields();
    m_errorText.clear();
    emit changed();
}

std::optional<QString> CcVoucherFormController::saveRefusal() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (m_id && m_locked)
        return loc.ccLockedVoucher();
    if (m_readOnly)
        return loc.bkReadonly();
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> CcVoucherFormController::afterSave(qint64, QVariant)
{
    co_return std::nullopt;
}

QCoro::Task<void> CcVoucherFormController::save()
{
    if (m_life.busy())
        co_return;
    if (const std::optional<QString> refusal = saveRefusal()) {
        setErrorText(*refusal);
        co_return;
    }
    if (const std::optional<QString> missing = _validate()) {
        setErrorText(*missing);
        co_return;
    }
    QPointer<CcVoucherFormController> self(this);
    // Held until the step after the save is done too: a second press in
    // between would send the voucher again.
    auto lease = m_life.takeSave(this, [this] { emit changed(); });
    if (!lease)
        co_return;
    const bool created = !m_id;
    if (created) {
        QCoro::Task<bool> asked =
            m_life.mayCreate(this, m_kind.regType, *lease, [this](std::optional<qint64> id) { openFound(id); });
        const bool send = co_await std::move(asked);
        if (!self || !send)
            co_return;
    }
    m_errorText.clear();
    emit changed();
    const VoucherLifeCycle::Ticket ticket = m_life.shown();
    const bool openNew = m_life.openNewAfterSave();
    const QVariantMap body = _payload();
    const QVariant stepInput = afterSaveInput();
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = created ? m_kind.collection : m_kind.byId(*m_id);
    QCoro::Task<ApiResult<QVariant>> request = created ? repository->post(path, body) : repository->put(path, body);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self)
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    if (result.isFailure()) {
        lease->release();
        const QString failure = m_life.noteSaveFailure(created, result.error())
                                    ? loc.voucherCreateUnanswered()
                                    : result.error().messageOr(loc.homeCreateFailed());
        if (m_life.stillShows(ticket))
            setErrorText(failure);
        else
            Utils::showSnackBar(failure, SnackBarType::error);
        co_return;
    }
    std::optional<qint64> savedId = m_id;
    if (created) {
        const QVariant &answer = result.value();
        // A bare number (or numeric text), else the answer's "id".
        savedId = systemInt(answer);
        if (!savedId && answer.typeId() != QMetaType::QString)
            savedId = systemInt(repository->asMap(answer).value(QStringLiteral("id")));
    }
    std::optional<QString> stepFailure;
    if (savedId) {
        QCoro::Task<std::optional<QString>> step = afterSave(*savedId, stepInput);
        stepFailure = co_await std::move(step);
        if (!self)
            co_return;
    }
    lease->release();
    const QString done = created ? loc.homeCreated() : loc.infoUpdated();
    const QString failureLine = stepFailure
        ? done + QStringLiteral(". ") + loc.ccChangeLocation() + QStringLiteral(": ") + *stepFailure
        : QString();
    if (!stepFailure)
        Utils::showSnackBar(done, SnackBarType::success);
    // The answer belongs to the voucher it saved; the form shows another now.
    if (!m_life.stillShows(ticket)) {
        if (stepFailure)
            Utils::showSnackBar(failureLine, SnackBarType::error);
        co_return;
    }
    if (created && savedId) {
        m_id = savedId;
        if (m_number)
            m_number->setText(QString::number(*savedId));
    }
    if (created && openNew) {
        // The fresh form has no error line, so the failed step speaks here.
        if (stepFailure)
            Utils::showSnackBar(failureLine, SnackBarType::error);
        newVoucher();
        co_return;
    }
    if (stepFailure)
        m_errorText = failureLine;
    // Without an id the voucher cannot be changed again: it stays read-only
    // and offers no edit, so a second save cannot create it twice.
    m_readOnly = true;
    emit changed();
}

void CcVoucherFormController::openFound(std::optional<qint64> id)
{
    // Looked for: the user decides from what the search showed.
    emit changed();
    if (!id || !m_number)
        return;
    m_number->setText(QString::number(*id));
    fireAndForget(loadVoucher());
}

QCoro::Task<void> CcVoucherFormController::deleteRecord()
{
    if (!m_id || !canEdit())
        co_return;
    QPointer<CcVoucherFormController> self(this);
    if (m_life.busy())
        co_return;
    auto lease = m_life.takeDelete(this, [this] { emit changed(); });
    if (!lease)
        co_return;
    const qint64 id = *m_id;
    const AppLocalizations &loc = AppLocalizations::of();
    const bool confirmed = co_await BanksScope::confirmDelete(loc);
    if (!self || !confirmed)
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = m_kind.byId(id);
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

QCoro::Task<void> CcVoucherFormController::pickIdentity()
{
    QPointer<CcVoucherFormController> self(this);
    const std::optional<QVariantMap> picked = co_await CashChequeChrome::pickIdentity(AppLocalizations::of());
    if (!self || !picked)
        co_return;
    applyIdentity(*picked);
}

void CcVoucherFormController::applyIdentity(const QVariantMap &identity)
{
    m_identityId = systemInt(identity.value(QStringLiteral("id")));
    m_identityName = ccIdentityDisplayLabel(identity);
    m_isOwner = 0;
    emit changed();
}
