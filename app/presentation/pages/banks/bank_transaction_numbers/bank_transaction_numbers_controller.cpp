/*
 * Keeps the filters of the bank transaction number search and turns them into the request body.
 * The base register asks this class for the path, the body and the filter summary. Row actions are
 * passed on to BankNumberRows, and a confirmed or ignored row starts a new search, so the list
 * shows the server's state and not a local edit.
 */
#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_controller.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/common/bank_number_rows.h"
#include "presentation/pages/banks/common/bank_registers.h"
#include "presentation/widgets/fields/text_controller.h"

BankTransactionNumbersController::BankTransactionNumbersController(QObject *parent)
    : BankRegisterController(parent)
    , m_trackingCode(new TextController(this))
{
}

BankTransactionNumbersController::~BankTransactionNumbersController() = default;

QCoro::Task<void> BankTransactionNumbersController::loadLookups()
{
    // The page can close while the accounts load, so self is tested before the members are
    // written.
    QPointer<BankTransactionNumbersController> self(this);
    QList<LookupItem> banks = co_await BankRegisters::loadBankAccounts();
    if (!self)
        co_return;
    m_bankAccounts = std::move(banks);
    // The list is already on screen by now, so the arrival of the banks has to be announced.
    emit changed();
}

// The code and the ignored switch are sent in every request, the code possibly empty; a bank that
// isn't chosen has no key. The bank the money left is the credited side: from 12 with no target
// gives creditAid 12 and no debitAid.
QVariantMap BankTransactionNumbersController::payload() const
{
    QVariantMap body{
        {QStringLiteral("transactionNumber"), m_trackingCode ? m_trackingCode->text().trimmed() : QString()},
        {QStringLiteral("includeIgnored"), m_includeIgnored},
    };
    if (m_fromBank)
        body.insert(QStringLiteral("creditAid"), *m_fromBank);
    if (m_toBank)
        body.insert(QStringLiteral("debitAid"), *m_toBank);
    return body;
}

QString BankTransactionNumbersController::filterSummary() const
{
    const AppLocalizations &t = AppLocalizations::of();
    // Trimmed as in payload(), so a code of blanks counts as no filter in the summary. The pointer
    // may be null after onClose.
    const QString code = m_trackingCode ? m_trackingCode->text().trimmed() : QString();
    return code.isEmpty() ? t.dcFilters() : t.bkTrackingCode() + QStringLiteral(": ") + code;
}

QString BankTransactionNumbersController::searchPath() const
{
    return QStringLiteral("/account-transfer-orders/search/numbers");
}

void BankTransactionNumbersController::openDocument(const QVariantMap &row)
{
    BankNumberRows::openDocument(row);
}

// Searches again only if the toggle reports true. The row is taken by value because the coroutine
// outlives the click that started it.
QCoro::Task<void> BankTransactionNumbersController::okeyRow(QVariantMap row)
{
    QPointer<BankTransactionNumbersController> self(this);
    QCoro::Task<bool> toggle = BankNumberRows::toggleOkey(this, std::move(row));
    const bool taken = co_await std::move(toggle);
    // The controller may have been closed while the toggle was waiting, and search() needs it
    // alive.
    if (taken && self)
        fireAndForget(search());
}

QCoro::Task<void> BankTransactionNumbersController::ignoreRow(QVariantMap row)
{
    QPointer<BankTransactionNumbersController> self(this);
    QCoro::Task<bool> toggle = BankNumberRows::toggleIgnore(this, std::move(row));
    const bool taken = co_await std::move(toggle);
    if (taken && self)
        fireAndForget(search());
}

void BankTransactionNumbersController::onClose()
{
    // deleteLater leaves the object alive until control returns to the event loop, so a text field
    // still handling an event does not lose it midway. The QPointer then turns null.
    if (m_trackingCode)
        m_trackingCode->deleteLater();
    BankRegisterController::onClose();
}
