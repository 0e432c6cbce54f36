/*
 * Builds the widgets that bank voucher forms have in common and keeps them in step with the form
 * controller. The constructor creates the common fields but places none of them. A derived form
 * then lays them out through addEntryBlock() and the add helpers, parks the ones it does without
 * through leaveOut(), and calls finish() last. From then on each change signalled by the
 * controller runs render(), which copies the controller's state into the widgets, while the
 * callbacks of the selects and the date field carry the user's choices back to it.
 */
#include "presentation/shared/voucher/voucher_frame_params.h"
#include "presentation/pages/banks/common/bank_voucher_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/common/bank_voucher_form_controller.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_save_bar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Used both to construct the frame and on each render, so the two agree on when the document id is
// shown: a kind without a document passes none, even if the controller holds one.
VoucherFrameBarParams bankFrameParams(BankVoucherFormController *c)
{
    VoucherFrameBarParams params = voucherFrameParams(c);
    params.sanadId = c->bankKind().showsDocument ? c->sanad() : std::nullopt;
    return params;
}
} // namespace

// The form must not be null, since the initializer list already reads its kind. The common fields
// get no parent here, so a derived form has to put each one in a layout or hand it to leaveOut();
// otherwise nothing owns it, and making it visible would open it as a window of its own.
BankVoucherPage::BankVoucherPage(BankVoucherFormController *form, QWidget *parent,
                                 BanksAccountBalanceRailOptions railOptions)
    : QWidget(parent)
    , m_form(form)
    , m_frame(form, form->kind().resource, QStringLiteral("bank"), bankFrameParams(form),
              {AppLocalizations::of().bkOpenNewAfterSave(), {}, {}})
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The callbacks below hold this guarded pointer because a widget may outlive the controller;
    // it turns null when the controller is destroyed.
    const QPointer<BankVoucherFormController> c = form;

    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);

    // Beside the form on a wide window, below it on a narrow one (finish()).
    m_side = new QWidget;
    m_side->setObjectName(QStringLiteral("bankSidePanel"));
    auto *side = new QVBoxLayout(m_side);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(12);
    m_rail = new BanksAccountBalanceRail(std::move(railOptions), m_side);
    side->addWidget(m_rail);

    m_bankSelect = newLookup(required(loc.homeBankAccount()), QStringLiteral("bankAccountSelect"),
                             [c](std::optional<qint64> id) {
                                 if (c)
                                     c->onBankChanged(id);
                             });
    m_currencySelect = newLookup(loc.homeCurrency(), QStringLiteral("bankCurrencySelect"), [c](std::optional<qint64> id) {
        if (c)
            c->chooseCurrency(id);
    });
    m_cheque = new QPushButton;
    m_cheque->setObjectName(QStringLiteral("bankChequeButton"));
    m_cheque->setProperty("kitButton", QStringLiteral("text"));
    m_cheque->setIcon(AppIcons::icon(QStringLiteral("receipt_long"), AppColors::primaryBlue));
    m_amount = new AmountField(loc.homeAmount(), form->amountController(), {});
    m_amount->setObjectName(QStringLiteral("bankAmountField"));
    m_expense = new AmountField(loc.bkExpense(), form->expenseController(), {});
    m_revenue = new AmountField(loc.bkRevenue(), form->revenueController(), {});
    m_date = new SystemDateField(loc.homeDate(), QString(), [c](const QString &date) {
        if (c)
            c->setDate(date);
    });
    m_date->setObjectName(QStringLiteral("bankDateField"));
    m_remark = newText(loc.homeRemark(), form->remarkController(), false, false, QStringLiteral("bankRemarkField"));
    m_remarkSecret = newText(loc.bkSecretRemark(), form->remarkSecretController(), false, false,
                             QStringLiteral("bankSecretRemarkField"));
}

// Appends to the same column as addBelowEntry(), so the order of calls alone decides the place:
// before addEntryBlock() the part lands above the block, after it below.
void BankVoucherPage::addAboveEntry(QWidget *part)
{
    m_column->addWidget(part);
}

void BankVoucherPage::addBelowEntry(QWidget *part)
{
    m_column->addWidget(part);
}

void BankVoucherPage::addToSidePanel(QWidget *part)
{
    m_side->layout()->addWidget(part);
}

void BankVoucherPage::leaveOut(const QList<QWidget *> &fields)
{
    for (QWidget *field : fields) {
        field->setParent(this);
        // Without an explicit hide, a child given to the page before it is shown would appear
        // along with it, outside any layout.
        field->hide();
    }
}

// Needed before finish(), because render() uses the block without a null check. A second call
// would move m_entry to the new block, and render() would no longer enable or disable the first.
QVBoxLayout *BankVoucherPage::addEntryBlock(const QString &title)
{
    // Not the kit's section card: its shadow cannot be drawn inside the
    // dimming of a read-only form.
    m_entry = new QWidget(m_content);
    m_entry->setObjectName(QStringLiteral("bankEntryBlock"));
    auto *entry = new QVBoxLayout(m_entry);
    entry->setContentsMargins(0, 0, 0, 8);
    entry->setSpacing(12);
    entry->addWidget(new SystemSectionHeader(title, m_entry));
    m_column->addWidget(m_entry);
    return entry;
}

// Comes after all rows are added, as the error line and the stretch close the column. The first
// render calls the pure virtual renderOwn(), so this belongs in the derived constructor, once its
// own fields exist, and cannot move into the base one.
void BankVoucherPage::finish(const QString &title, const QList<QWidget *> &titleActions)
{
    m_column->addWidget(m_frame.errorLine());
    m_column->addStretch(1);
    m_frame.build(this, title, m_content, {}, m_side, titleActions);

    connect(m_form, &PageController::changed, this, &BankVoucherPage::render);
    render();
}

bool BankVoucherPage::showsLoadingBody() const
{
    return m_frame.showsLoading();
}

SystemSearchSelect *BankVoucherPage::bankSelect() const
{
    return m_bankSelect;
}

SystemSearchSelect *BankVoucherPage::currencySelect() const
{
    return m_currencySelect;
}

SystemTextField *BankVoucherPage::amountField() const
{
    return m_amount;
}

QString BankVoucherPage::required(const QString &label)
{
    return label + QStringLiteral(" *");
}

LookupSelect *BankVoucherPage::newLookup(const QString &label, const QString &objectName,
                                         std::function<void(std::optional<qint64>)> onChosen)
{
    auto *select = new LookupSelect(label, std::move(onChosen));
    select->setObjectName(objectName);
    return select;
}

SystemTextField *BankVoucherPage::newText(const QString &label, TextController *text, bool required,
                                          bool code, const QString &objectName)
{
    SystemTextField::Options options = code ? SystemTextField::Options::code() : SystemTextField::Options();
    options.required = required;
    auto *field = new SystemTextField(label, text, options);
    field->setObjectName(objectName);
    return field;
}

// render() does not call this; a form with a cheque calls it itself. The test is for presence, not
// value, so an id of 0 would still be appended to the prompt.
void BankVoucherPage::renderCheque(bool shown, std::optional<qint64> chequeId)
{
    const QString prompt = AppLocalizations::of().bkSelectCheque();
    m_cheque->setVisible(shown);
    m_cheque->setText(chequeId ? prompt + QStringLiteral(": ") + QString::number(*chequeId) : prompt);
}

void BankVoucherPage::render()
{
    BankVoucherFormController *c = m_form;
    if (!c)
        return;
    const std::optional<qint64> railAid = c->railAid();
    // Only a positive id reaches the rail: 15 is passed on, while 0 or a negative one clears the
    // account.
    m_rail->setAccount(railAid && *railAid > 0 ? railAid : std::nullopt, c->railName(), 0);

    const bool editable = c->fieldsEnabled();
    // Disabling the block disables the widgets inside it too; parts placed above, below or in the
    // side panel are not reached by this.
    m_entry->setEnabled(editable);

    // The amounts and remarks are not set here, because they were bound to the controller's text
    // controllers when they were created.
    m_bankSelect->setLookup(c->bankItems(), c->bankAid());
    m_currencySelect->setLookup(c->currencies(), c->cry());
    m_date->setValue(c->date());
    // Runs after the common fields, so a form can still adjust what was just set on them.
    renderOwn();
    m_frame.render(*c, bankFrameParams(c));
}
