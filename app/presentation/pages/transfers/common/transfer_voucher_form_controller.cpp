/*
 * Carries the part of a voucher form that the transfer forms share: lookup lists, document number,
 * date and time, locked state and drafts. The voucher base class drives it through overrides such
 * as loadLookups(), startNew() and clearFields(), and these hand the form's own share to
 * prefill(), clearOwnFields() and the draft choice methods. Date and time are set before the base
 * class starts, so a form has them from its first moment.
 */
#include "presentation/pages/transfers/common/transfer_voucher_form_controller.h"

#include "core/json/system_map.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/widgets/fields/flag_controller.h"

#include <QDebug>
#include <QPointer>

// Takes the general voucher kind and changes two settings on it, so the rest of the flow stays as
// VoucherFormKind::of() made it.
VoucherFormKind transferVoucherKind(int regType, const QString &resource, const QString &collection,
                                    std::function<QString(qint64)> byId, const QString &logName)
{
    VoucherFormKind kind = VoucherFormKind::of(regType, resource, collection, std::move(byId), logName);
    kind.textArgument = RecordLifeCycle::TextArgument::fails;
    // A saved voucher is shown as the server stored it.
    kind.reloadsAfterSave = true;
    return kind;
}

// The lock is a const pointer and must be set in the initializer list; makeLock() can run there
// because the base object is already built.
TransferVoucherFormController::TransferVoucherFormController(VoucherFormKind kind, std::optional<qint64> initial,
                                                             QObject *parent)
    : VoucherFormController(std::move(kind), initial, parent)
    , currencyLock(makeLock())
{
}

TransferVoucherFormController::~TransferVoucherFormController() = default;

// The form is the lock's parent and deletes it. Flipping the lock emits the form's own change
// signal, so no setter is needed for the page to hear of it.
FlagController *TransferVoucherFormController::makeLock()
{
    auto *lock = new FlagController(false, this);
    connect(lock, &FlagController::valueChanged, this, &PageController::changed);
    return lock;
}

// Gives no value while the list is empty, which is also the case before loadLookups() has
// finished.
std::optional<qint64> TransferVoucherFormController::firstCurrency() const
{
    return m_currencies.isEmpty() ? std::nullopt : std::optional<qint64>(m_currencies.first().id);
}

void TransferVoucherFormController::setDate(const QString &date)
{
    m_date = date;
    notify();
}

void TransferVoucherFormController::setTime(const QString &time)
{
    m_time = time;
    notify();
}

// Sends no change signal: it runs inside larger steps, before the base start and while the fields
// are cleared.
void TransferVoucherFormController::resetDateTime()
{
    m_date = today();
    m_time = tradeNowApiTime();
}

void TransferVoucherFormController::onInit()
{
    resetDateTime();
    VoucherFormController::onInit();
}

QCoro::Task<void> TransferVoucherFormController::loadLookups()
{
    QPointer<TransferVoucherFormController> self(this);
    // Both lists are asked for at once.
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    // A QCoro task starts running when it is created, so both must be made before the first
    // co_await; awaiting in between would load one after the other.
    QCoro::Task<QList<LookupItem>> accounts = Lookups::loadAccounts();
    QList<LookupItem> loadedCurrencies = co_await std::move(currencies);
    QList<LookupItem> loadedAccounts = co_await std::move(accounts);
    // One check is enough here, as the results stay in locals until both waits are over and no
    // member is touched earlier.
    if (!self)
        co_return;
    m_currencies = std::move(loadedCurrencies);
    m_accounts = std::move(loadedAccounts);
}

void TransferVoucherFormController::startNew()
{
    // A route argument of the wrong kind stops the start before the defaults.
    if (errorText().isEmpty())
        prefill();
    // Catches an error that was there before as well as one that prefill() has just set.
    if (!errorText().isEmpty())
        qDebug().noquote() << kind().logName + QStringLiteral(" bootstrap failed: ") + errorText();
}

// Puts the shared fields back first, so clearOwnFields() runs on a form that already has its new
// date and time.
void TransferVoucherFormController::clearFields()
{
    m_documentNumber.reset();
    m_locked = false;
    resetDateTime();
    clearOwnFields();
}

void TransferVoucherFormController::applyCommon(const QVariantMap &record, const QStringList &dateKeys,
                                                const QString &time)
{
    static const QStringList sanadKeys{QStringLiteral("refGenSanad"), QStringLiteral("sanad")};
    m_documentNumber = systemInt(systemFirstPresent(record, sanadKeys));
    // Keeps the day of a longer stamp: "2024-05-17T09:30:00" becomes "2024-05-17".
    const QString date = systemStr(systemFirstPresent(record, dateKeys)).left(10);
    m_date = date.isEmpty() ? today() : date;
    m_time = time.isEmpty() ? tradeNowApiTime() : time;
    // Only the integer 1 locks: true, 0 and 2 do not.
    const QVariant locked = record.value(QStringLiteral("locked"));
    // The type test keeps a bool out whatever number systemInt() would make of it.
    m_locked = locked.typeId() != QMetaType::Bool && systemInt(locked) == std::optional<qint64>(1);
}

QVariantMap TransferVoucherFormController::commonBody() const
{
    QVariantMap body = ccVoucherDateFields(m_date, m_time);
    body.insert(QStringLiteral("period"), 1);
    body.insert(QStringLiteral("brid"), ServerConnection::brid());
    return body;
}

// The date and time go in after the form's choices, so they win if draftChoices() uses the same
// keys.
QVariantMap TransferVoucherFormController::draftValues() const
{
    QVariantMap values = draftChoices();
    values.insert(QStringLiteral("date"), m_date);
    values.insert(QStringLiteral("time"), m_time);
    return values;
}

void TransferVoucherFormController::restoreDraftValues(const QVariantMap &values)
{
    // A key absent from the draft leaves the present value as it is. The change signal waits until
    // the form's choices are back too, so listeners see the whole draft at once.
    m_date = values.value(QStringLiteral("date"), m_date).toString();
    m_time = values.value(QStringLiteral("time"), m_time).toString();
    restoreDraftChoices(values);
    notify();
}
