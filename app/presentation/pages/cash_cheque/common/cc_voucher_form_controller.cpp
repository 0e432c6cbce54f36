/*
 * Keeps the state that cash and cheque voucher forms share: currency, party or identity, three
 * amounts, a secret remark and the lock. Values arrive from a server record through applyCommon(),
 * from a draft through restoreDraftValues(), or from the user through the setters and text fields.
 * Views learn of edits through changed(). Typing in an amount also raises the revision, and
 * netAmount() is computed afresh from the texts on each call. The party and a chosen identity
 * exclude each other, which setOwnerIsParty() and applyIdentity() uphold from either side.
 */
#include "presentation/pages/cash_cheque/common/cc_voucher_form_controller.h"

#include "core/async/busy_lease.h"
#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/cash_cheque/cash_cheque_chrome.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/voucher/voucher_draft.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QDebug>

#include <exception>

VoucherFormKind ccVoucherKind(int regType, const QString &resource, const QString &collection,
                              std::function<QString(qint64)> byId, const QString &logName)
{
    VoucherFormKind kind = VoucherFormKind::of(regType, resource, collection, std::move(byId), logName);
    return kind;
}

CcVoucherFormController::CcVoucherFormController(VoucherFormKind kind, bool receive, std::optional<qint64> initial,
                                                 QObject *parent)
    : VoucherFormController(std::move(kind), initial, parent)
    , m_receive(receive)
    , m_amount(new TextController(this))
    , m_expense(new TextController(this))
    , m_revenue(new TextController(this))
    , m_remarkSecret(new TextController(this))
{
    // The net amount follows every keystroke in the three amounts.
    for (TextController *field : {m_amount.data(), m_expense.data(), m_revenue.data()})
        connect(field, &TextController::textChanged, this, &CcVoucherFormController::bumpRevision);
}

CcVoucherFormController::~CcVoucherFormController() = default;

QString CcVoucherFormController::identityButtonText() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    if (!m_identityId)
        return loc.ccSelectIdentity();
    if (!m_identityName.isEmpty())
        return m_identityName;
    // An identity known only by its id still shows: id 12 reads as the select text followed by ":
    // #12".
    return loc.ccSelectIdentity() + QStringLiteral(": #") + QString::number(*m_identityId);
}

QString CcVoucherFormController::currencyLabel() const
{
    for (const LookupItem &item : m_currencies) {
        if (m_cry && item.id == *m_cry)
            return item.label;
    }
    // Empty when no currency is chosen or the chosen one is not in the loaded list.
    return {};
}

std::optional<QString> CcVoucherFormController::accountName() const
{
    if (const std::optional<LookupItem> item = DebtorsScope::findLookup(m_accounts, ownAccountAid()))
        return item->label;
    return std::nullopt;
}

double CcVoucherFormController::netAmount() const
{
    // A text field that no longer exists counts as an empty text, and so as 0.
    return ccNetAmount(m_amount ? m_amount->text() : QString(), m_expense ? m_expense->text() : QString(),
                       m_revenue ? m_revenue->text() : QString(), m_receive);
}

void CcVoucherFormController::setCry(std::optional<qint64> cry)
{
    // Setting the same currency again stays silent, so views do not redraw for nothing.
    if (cry == m_cry)
        return;
    m_cry = cry;
    emit changed();
}

void CcVoucherFormController::setOwnerIsParty(bool on)
{
    m_isOwner = on ? 1 : 0;
    // Choosing the party drops the identity. Switching back does not restore it, so the form then
    // has none until one is picked.
    if (on) {
        m_identityId.reset();
        m_identityName.clear();
    }
    emit changed();
}

void CcVoucherFormController::bumpRevision()
{
    ++m_revision;
    emit changed();
}

void CcVoucherFormController::onInit()
{
    // The dates are set first, so the base class's start already finds them in place.
    resetDates();
    VoucherFormController::onInit();
}

void CcVoucherFormController::startNew()
{
    // A new voucher needs only the default currency, which the lookup handler fills in.
    lookupsReloaded();
}

void CcVoucherFormController::lookupsReloaded()
{
    // Fills in the first currency only when none is set, so a reload never replaces one that the
    // user, a draft or a record has chosen.
    if (!m_cry && !m_currencies.isEmpty())
        m_cry = m_currencies.first().id;
}

QVariantMap CcVoucherFormController::draftValues() const
{
    QVariantMap values = draftChoices();
    // restoreDraftValues() reads the currency under this same key, so both must change together.
    values.insert(QStringLiteral("cry"), VoucherDraft::idValue(m_cry));
    return values;
}

void CcVoucherFormController::restoreDraftValues(const QVariantMap &values)
{
    setCry(VoucherDraft::idOf(values, QStringLiteral("cry")));
    restoreDraftChoices(values);
}

// Takes over the fields that the voucher records have in common. The members are written directly,
// not through the setters, so this method emits no changed() of its own; one comes only from an
// amount text that changes.
void CcVoucherFormController::applyCommon(const QVariantMap &record, const QStringList &identityNameKeys,
                                           const QString &noName)
{
    static const QStringList sanadKeys{QStringLiteral("refGenSanad"), QStringLiteral("sanad")};
    m_sanad = systemInt(systemFirstPresent(record, sanadKeys));
    m_cry = systemInt(record.value(QStringLiteral("cry")));
    // A record without this value counts as the party's own.
    m_isOwner = int(systemInt(record.value(QStringLiteral("isOwner"))).value_or(1));
    m_identityId = systemInt(record.value(QStringLiteral("identityId")));
    // The name is looked up only when there is an id; otherwise noName would appear as if an
    // identity had been chosen.
    m_identityName = m_identityId ? systemPick(record, identityNameKeys, noName) : QString();
    m_amount->setText(plainNumberOfServer(record.value(QStringLiteral("amount"))));
    m_expense->setText(plainNumberOfServer(record.value(QStringLiteral("expense"))));
    m_revenue->setText(plainNumberOfServer(record.value(QStringLiteral("revenue"))));
    m_remarkSecret->setText(systemStr(record.value(QStringLiteral("remarkSecret"))));
    // Only the value 1 locks the form; a missing or unreadable one leaves it open.
    m_locked = systemInt(record.value(QStringLiteral("locked"))) == 1;
}

QString CcVoucherFormController::recordDate(const QVariantMap &record, const QStringList &keys) const
{
    // The first key with a text wins and is cut to ten characters, which drops the time from a
    // 19-character date and time. When all keys are empty, today's date stands in.
    for (const QString &key : keys) {
        const QString text = systemStr(record.value(key));
        if (!text.isEmpty())
            return text.left(10);
    }
    return today();
}

void CcVoucherFormController::clearFields()
{
    m_sanad.reset();
    // Returns to the first loaded currency, the same default a new voucher gets, or to none while
    // the list is empty.
    m_cry = m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.first().id);
    m_isOwner = 1;
    m_identityId.reset();
    m_identityName.clear();
    m_locked = false;
    for (TextController *field : {m_amount.data(), m_expense.data(), m_revenue.data(), m_remarkSecret.data()}) {
        if (field)
            field->clear();
    }
    resetDates();
    // Runs last, once the shared fields and dates are back at their defaults.
    clearOwnFields();
}

QCoro::Task<void> CcVoucherFormController::pickIdentity()
{
    // The form may be closed while the picker is open, so it is checked before use. A cancelled
    // pick keeps the current identity.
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
    // A picked identity means the voucher is no longer the party's own.
    m_isOwner = 0;
    emit changed();
}

QList<VoucherFormController::NumberField> CcVoucherFormController::numberFields() const
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The secret remark is free text and so is left out of the number fields.
    return {{loc.homeAmount(), m_amount}, {loc.bkExpense(), m_expense}, {loc.bkRevenue(), m_revenue}};
}
