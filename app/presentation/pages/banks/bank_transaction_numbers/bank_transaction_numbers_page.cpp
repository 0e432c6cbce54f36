/*
 * Shows the bank transaction numbers as a register of cards with a filter panel. A spec sets the
 * base page's title, card builder and lack of exports, while the overrides add the filter fields
 * and route taps. Filter changes go straight to the controller, which builds the next search from
 * them; card buttons arrive as ids and are matched against the ids in BankNumberRows, which also
 * builds the cards.
 */
#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/common/bank_number_rows.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QVBoxLayout>

namespace {
// Built by a function, not a constant, because the title depends on the language in use when the
// page opens.
BankRegisterPageSpec transactionNumbersSpec()
{
    BankRegisterPageSpec spec;
    spec.objectName = QStringLiteral("bankTransactionNumbersPage");
    spec.title = AppLocalizations::of().homeBankTransactionNumbers();
    spec.exports = false;
    // The card lambda captures nothing, so the base page can keep and call it without any lifetime
    // concern.
    spec.card = [](const QVariantMap &row) { return BankNumberRows::card(row, true); };
    return spec;
}
} // namespace

BankTransactionNumbersPage::BankTransactionNumbersPage(BankTransactionNumbersController *controller, QWidget *parent)
    : BankRegisterPage(controller, transactionNumbersSpec(), parent)
    , m_controller(controller)
{
    listArea()->setColumnHeadings(AppLocalizations::of().bkTransactionNumber(), AppLocalizations::of().homeDate());
}

// Fills the panel from the controller's present values, so filters set earlier show again when it
// is rebuilt. The controller must be alive here, as it is read without a test; the callbacks run
// later and test it.
void BankTransactionNumbersPage::addFilterFields(QVBoxLayout *column)
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<BankTransactionNumbersController> c = m_controller;
    auto *tracking = new SystemTextField(t.bkTrackingCode(), c->trackingCodeController(), SystemTextField::Options::code());
    tracking->setObjectName(QStringLiteral("bankNumbersTrackingCode"));
    column->addWidget(tracking);
    // The selects take the account list as it stands at this moment; banks that load later appear
    // when the fields are built again.
    QWidget *from = registerSelect(t.bkFromBank(), c->bankAccounts(), c->fromBank(), [c](std::optional<qint64> id) {
        if (c)
            c->setFromBank(id);
    });
    from->setObjectName(QStringLiteral("bankNumbersFromBank"));
    column->addWidget(from);
    // Uses the same accounts as the field above, and nothing here stops both from naming one bank.
    QWidget *to = registerSelect(t.bkToBank(), c->bankAccounts(), c->toBank(), [c](std::optional<qint64> id) {
        if (c)
            c->setToBank(id);
    });
    to->setObjectName(QStringLiteral("bankNumbersToBank"));
    column->addWidget(to);
    // Off by default, which leaves includeIgnored false in the request.
    auto *ignored = new SystemSwitchTile(t.bkIgnore(), c->includeIgnored(), [c](bool on) {
        if (c)
            c->setIncludeIgnored(on);
    });
    ignored->setObjectName(QStringLiteral("bankNumbersIncludeIgnored"));
    column->addWidget(ignored);
}

// Tapping a card does the same as its open button in rowButton.
void BankTransactionNumbersPage::openRow(const QVariantMap &row)
{
    if (m_controller)
        m_controller->openDocument(row);
}

// Compares the id with the constants that BankNumberRows defines, so a button added there needs a
// branch here; an unknown id does nothing.
void BankTransactionNumbersPage::rowButton(const QVariantMap &row, const QString &id)
{
    if (!m_controller)
        return;
    if (id == BankNumberRows::openButton)
        m_controller->openDocument(row);
    else if (id == BankNumberRows::ignoreButton)
        fireAndForget(m_controller->ignoreRow(row));
    else if (id == BankNumberRows::okeyButton)
        fireAndForget(m_controller->okeyRow(row));
}
