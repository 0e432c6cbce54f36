/*
 * Builds the widgets that the cash and cheque voucher forms have in common and refreshes them
 * whenever the controller reports a change. The constructor makes the shared parts but leaves
 * their placing to the subclass, which calls addEntryBlock(), lays out its own rows around
 * accountRow() and the protected widgets, and then calls finish(). That call wraps the content in
 * the frame, connects the controller's changed signal to render() and renders once. Input travels
 * the other way: the widgets' handlers call the controller.
 */
#include "presentation/pages/cash_cheque/common/cc_voucher_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_form_controller.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_view.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/cash_cheque/cc_account_tools.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The form must not be null, because the initializer list already reads its kind and frame
// parameters. Nothing is rendered here: account() and renderOwn() are pure virtual, and the
// subclass that supplies them is not constructed yet.
CcVoucherPage::CcVoucherPage(CcVoucherFormController *form, bool statusLine,
                             const BanksAccountBalanceRailOptions &railOptions, QWidget *parent)
    : QWidget(parent)
    , m_form(form)
    , m_frame(form, form->kind().resource, QStringLiteral("cc"), ccFrameParams(form),
              {AppLocalizations::of().bkOpenNewAfterSave(), {}, {}})
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The handlers below hold this guarded pointer, so a press that comes after the controller is
    // destroyed does nothing.
    const QPointer<CcVoucherFormController> c = form;

    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);

    // Without a status line m_status stays null, and renderStatus() then returns at once.
    if (statusLine) {
        m_status = new PlainLabel(m_content);
        m_status->setObjectName(QStringLiteral("ccPassStatusLine"));
        QFont bold = m_status->font();
        bold.setBold(true);
        m_status->setFont(bold);
        m_column->addWidget(m_status);
    }
    m_locked = ccRedLine(QStringLiteral("ccLockedLine"), true, m_content);
    m_locked->setText(loc.ccLockedVoucher());
    m_column->addWidget(m_locked);
    // Beside the form on a wide window, below it on a narrow one (finish()).
    m_rail = new BanksAccountBalanceRail(railOptions);

    // Placed by each form in its own rows (accountRow()); the account's label is the form's.
    m_accountSelect = newLookup(QString(), QStringLiteral("ccAccountSelect"), {});
    m_tools = new CcAccountTools(std::nullopt, std::nullopt);
    m_currencySelect = newLookup(loc.homeCurrency(), QStringLiteral("ccCurrencySelect"), [c](std::optional<qint64> id) {
        if (c)
            c->setCry(id);
    });
    m_banner = new CcNetAmountBanner({}, {}, {}, form->receives(), {});
    // Starts on to match a new controller, whose isOwner is 1; render() keeps it in line
    // afterwards.
    m_owner = newSwitch(loc.ccPayerOwner(), true, QStringLiteral("ccOwnerSwitch"), [c](bool on) {
        if (c)
            c->setOwnerIsParty(on);
    });
    m_identity = new QPushButton;
    m_identity->setObjectName(QStringLiteral("ccIdentityButton"));
    m_identity->setProperty("kitButton", QStringLiteral("text"));
    m_identity->setIcon(AppIcons::icon(QStringLiteral("person_search"), AppColors::primaryBlue));
    // pickIdentity() is a coroutine that waits for the user's choice, so the click starts it and
    // returns without waiting.
    connect(m_identity, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickIdentity());
    });
}

// Must run before finish(), whose first render() enables or disables m_entry. Rows added to the
// returned column follow that state; rows added to contentColumn() do not.
QVBoxLayout *CcVoucherPage::addEntryBlock()
{
    m_entry = new QWidget(m_content);
    m_entry->setObjectName(QStringLiteral("ccEntryBlock"));
    auto *entry = new QVBoxLayout(m_entry);
    entry->setContentsMargins(0, 0, 0, 0);
    entry->setSpacing(12);
    m_column->addWidget(m_entry);
    return entry;
}

// Call it last in the subclass constructor, once the form's own widgets exist: the closing
// render() runs account() and renderOwn(). Rows added to the column earlier stand above the error
// line.
void CcVoucherPage::finish(const QString &title)
{
    // The save error closes the form.
    m_column->addWidget(m_frame.errorLine());
    OpsFormShell *shell = m_frame.build(this, title, m_content, {}, m_rail);
    m_lookupBanner = shell->errorBanner();

    connect(m_form, &PageController::changed, this, &CcVoucherPage::render);
    render();
}

// Serves a form once: the select and the tools are single widgets, so a second call would pull
// both out of the first row.
QWidget *CcVoucherPage::accountRow()
{
    // The account's actions stand with the account they act on.
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("ccAccountRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(m_accountSelect, 1);
    line->addWidget(m_tools, 0, Qt::AlignBottom);
    return row;
}

void CcVoucherPage::addColumns(QVBoxLayout *entry, const QList<QWidget *> &groups)
{
    entry->addWidget(new OpsFormColumns(groups));
}

void CcVoucherPage::buildDoneSwitch(std::function<void(bool)> onToggle)
{
    m_done = newSwitch(AppLocalizations::of().ccDone(), false, QStringLiteral("ccDoneSwitch"), std::move(onToggle));
}

SystemSwitchTile *CcVoucherPage::newSwitch(const QString &label, bool on, const QString &objectName,
                                           std::function<void(bool)> onToggle)
{
    auto *tile = new SystemSwitchTile(label, on, std::move(onToggle));
    tile->setObjectName(objectName);
    return tile;
}

bool CcVoucherPage::showsLoadingBody() const
{
    return m_frame.showsLoading();
}

QWidget *CcVoucherPage::accountTools() const
{
    return m_tools;
}

// QWidget::isEnabled() also counts the ancestors, so a disabled page gives false even after
// render() enabled the block. Before addEntryBlock() the answer is false too.
bool CcVoucherPage::entryEnabled() const
{
    return m_entry && m_entry->isEnabled();
}

SystemSearchSelect *CcVoucherPage::accountSelect() const
{
    return m_accountSelect;
}

SystemSearchSelect *CcVoucherPage::currencySelect() const
{
    return m_currencySelect;
}

VoucherSaveBar *CcVoucherPage::formActions() const
{
    return m_frame.actions();
}

void CcVoucherPage::renderStatus(const QString &label)
{
    if (!m_status || !m_form)
        return;
    m_status->setVisible(m_form->isEdit());
    m_status->setText(AppLocalizations::of().ccPassStatus() + QStringLiteral(": ") + label);
}

SystemDateField *CcVoucherPage::newDate(const QString &label, const QString &objectName,
                                        std::function<void(const QString &)> onChanged)
{
    auto *field = new SystemDateField(label, QString(), std::move(onChanged));
    field->setObjectName(objectName);
    return field;
}

LookupSelect *CcVoucherPage::newLookup(const QString &label, const QString &objectName,
                                       std::function<void(std::optional<qint64>)> onChanged)
{
    auto *select = new LookupSelect(label, std::move(onChanged));
    select->setObjectName(objectName);
    return select;
}

void CcVoucherPage::render()
{
    CcVoucherFormController *c = m_form;
    if (!c)
        return;
    m_locked->setVisible(c->locked());
    const Account own = account();
    const std::optional<qint64> aid = own.aid;
    const std::optional<QString> name = own.name;
    // An id of 0 or below counts as no account for the rail, while the tools below get the id as
    // it stands.
    m_rail->setAccount(aid && *aid > 0 ? aid : std::nullopt, name, 0);

    // The tools are told of the account only when its id or name has changed. Account 12 named
    // Till gives "12|0Till" and no account gives "-|0"; both differ from the empty initial key, so
    // the first render sets the tools too.
    const QString toolsKey = ccSlotKey(aid, 0) + name.value_or(QString());
    if (toolsKey != m_toolsKey) {
        m_toolsKey = toolsKey;
        m_tools->setAccount(aid, name);
    }
    const bool editable = c->entryEnabled();
    m_entry->setEnabled(editable);

    m_accountSelect->setLabel(ccRequired(own.label));
    // Set at each render because the handler comes from the subclass's account(), which the
    // constructor could not call.
    m_accountSelect->setOnChosen(own.onChanged);
    m_accountSelect->setLookup(c->accounts(), own.aid);
    m_currencySelect->setLookup(c->currencies(), c->cry());
    m_banner->update(c->amountController()->text(), c->expenseController()->text(), c->revenueController()->text(),
                     c->receives(), c->currencyLabel());

    renderOwn();

    // ccSetSwitch() keeps the toggle's signals from reaching setOwnerIsParty(), so showing the
    // state is not taken for a user's choice.
    ccSetSwitch(m_owner, c->isOwner() == 1);
    m_identity->setVisible(c->isOwner() == 0);
    m_identity->setText(c->identityButtonText());
    m_frame.render(*c, ccFrameParams(c), c->canEdit());
}
