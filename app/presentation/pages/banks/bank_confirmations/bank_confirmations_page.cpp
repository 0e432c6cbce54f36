/*
 * Adds the confirmations' title, cards, filter fields and row actions to the shared register page.
 * The filter fields start from the controller's current values and write changes back through its
 * setters, except the number field, which edits the controller's text controller directly. Row
 * taps and card buttons are passed on to the controller, so the page keeps no filter state of its
 * own.
 */
#include "presentation/pages/banks/bank_confirmations/bank_confirmations_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/common/bank_number_rows.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QVBoxLayout>

namespace {
// A free function, because the spec goes to the base constructor, before this page's own members
// exist.
BankRegisterPageSpec confirmationsSpec()
{
    BankRegisterPageSpec spec;
    spec.objectName = QStringLiteral("bankConfirmationsPage");
    spec.title = AppLocalizations::of().homeBankConfirmations();
    spec.card = [](const QVariantMap &row) { return BankNumberRows::card(row, false); };
    return spec;
}
} // namespace

BankConfirmationsPage::BankConfirmationsPage(BankConfirmationsController *controller, QWidget *parent)
    : BankRegisterPage(controller, confirmationsSpec(), parent)
    , m_controller(controller)
{
    listArea()->setColumnHeadings(AppLocalizations::of().bkTransactionNumber(), AppLocalizations::of().homeDate());
}

void BankConfirmationsPage::addFilterFields(QVBoxLayout *column)
{
    const AppLocalizations &t = AppLocalizations::of();
    // The controller is read without a check while the fields are built, so it must be alive and
    // m_controller already set. The callbacks run later and test their own copy of the pointer.
    QPointer<BankConfirmationsController> c = m_controller;
    QVariantList statuses;
    for (qint64 status : BankConfirmationsController::statusChoices())
        statuses << status;
    auto *status = new SystemDropdown(
        t.bkStatus(), QVariant(c->status()), statuses,
        [c](const QVariant &value) {
            // An invalid value must be dropped here: toLongLong() would turn it into 0, which is
            // the real status "not OK".
            if (c && value.isValid())
                c->setStatus(value.toLongLong());
        },
        [](const QVariant &value) {
            return BankConfirmationsController::statusLabel(AppLocalizations::of(), value.toLongLong());
        });
    status->setObjectName(QStringLiteral("bankConfirmationsStatus"));
    column->addWidget(status);
    column->addWidget(new SystemDateField(t.dcFromDate(), c->fromDate(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    }));
    column->addWidget(new SystemDateField(t.dcToDate(), c->toDate(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    }));
    // No callback is needed, as payload() reads and trims the shared text when the body is built.
    auto *transaction =
        new SystemTextField(t.bkTransactionNumber(), c->transactionNumberController(), SystemTextField::Options::code());
    transaction->setObjectName(QStringLiteral("bankConfirmationsNumber"));
    column->addWidget(transaction);
    // Unlike the status, an empty choice is passed on: it clears the filter, and payload() then
    // leaves out the key. The currency and voucher type selects work the same way.
    QWidget *account = registerSelect(t.homeAccount(), c->accounts(), c->aid(), [c](std::optional<qint64> id) {
        if (c)
            c->setAid(id);
    });
    account->setObjectName(QStringLiteral("bankConfirmationsAccount"));
    column->addWidget(account);
    QWidget *currency = registerSelect(t.homeCurrency(), c->currencies(), c->currency(), [c](std::optional<qint64> id) {
        if (c)
            c->setCurrency(id);
    });
    currency->setObjectName(QStringLiteral("bankConfirmationsCurrency"));
    column->addWidget(currency);
    // The fixed voucher types are dressed as lookup items so that they fit the same select. The id
    // is the type itself, so the chosen id goes to setRegType() without conversion.
    QList<LookupItem> types;
    for (qint64 type : BankConfirmationsController::regTypeChoices()) {
        LookupItem item;
        item.id = type;
        item.label = BanksScope::regTypeLabel(t, type);
        types << item;
    }
    QWidget *regType = registerSelect(t.bkRegType(), types, c->regType(), [c](std::optional<qint64> id) {
        if (c)
            c->setRegType(id);
    });
    regType->setObjectName(QStringLiteral("bankConfirmationsRegType"));
    column->addWidget(regType);
}

void BankConfirmationsPage::openRow(const QVariantMap &row)
{
    // A tap on the row does the same as its open button.
    if (m_controller)
        m_controller->openDocument(row);
}

void BankConfirmationsPage::rowButton(const QVariantMap &row, const QString &id)
{
    if (!m_controller)
        return;
    // The ids come from BankNumberRows, which also builds the cards; an id not listed here does
    // nothing. The toggle runs on its own and starts the new search itself.
    if (id == BankNumberRows::openButton)
        m_controller->openDocument(row);
    else if (id == BankNumberRows::okeyButton)
        fireAndForget(m_controller->okeyRow(row));
}
