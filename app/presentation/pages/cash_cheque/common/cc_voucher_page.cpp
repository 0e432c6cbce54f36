#include "presentation/pages/cash_cheque/common/cc_voucher_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"
#include "presentation/pages/cash_cheque/common/cc_net_amount_banner.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_form_controller.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_view.h"
#include "presentation/pages/cash_cheque/common/cc_widget_slot.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/banks_voucher_chrome/banks_voucher_chrome_bar.h"
#include "presentation/shared/cash_cheque/cc_account_tools.h"
#include "presentation/shared/cash_cheque/cc_form_actions.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

CcVoucherPage::CcVoucherPage(CcVoucherFormController *form, bool statusLine,
                             const BanksAccountBalanceRailOptions &railOptions, QWidget *parent)
    : QWidget(parent)
    , m_form(form)
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<CcVoucherFormController> c = form;

    m_stack = new QStackedWidget;
    m_stack->addWidget(new SystemLoadingBody);

    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);

    // The frame's header stands in the form's toolbar (finish()).
    m_bar = new BanksVoucherChromeBar(ccFrameParams(form));
    if (statusLine) {
        m_status = new QLabel(m_content);
        m_status->setObjectName(QStringLiteral("ccPassStatusLine"));
        QFont bold = m_status->font();
        bold.setBold(true);
        m_status->setFont(bold);
        m_column->addWidget(m_status);
    }
    m_locked = ccRedLine(QStringLiteral("ccLockedLine"), true, m_content);
    m_locked->setText(loc.ccLockedVoucher());
    m_column->addWidget(m_locked);
    m_rail = new BanksAccountBalanceRail(railOptions, m_content);
    m_column->addWidget(m_rail);
    m_tools = new CcWidgetSlot(m_content);
    auto *toolsRow = new QHBoxLayout;
    toolsRow->addStretch(1);
    toolsRow->addWidget(m_tools);
    m_column->addLayout(toolsRow);

    // Placed by each form in its own rows.
    m_accountSlot = new CcWidgetSlot;
    m_currencySlot = new CcWidgetSlot;
    m_banner = new CcNetAmountBanner({}, {}, {}, form->kind().receive, {});
    m_owner = newSwitch(loc.ccPayerOwner(), true, QStringLiteral("ccOwnerSwitch"), [c](bool on) {
        if (c)
            c->setOwnerIsParty(on);
    });
    m_identity = new QPushButton;
    m_identity->setObjectName(QStringLiteral("ccIdentityButton"));
    m_identity->setProperty("kitButton", QStringLiteral("text"));
    m_identity->setIcon(AppIcons::icon(QStringLiteral("person_search"), AppColors::primaryBlue));
    connect(m_identity, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickIdentity());
    });
    m_openNew = newSwitch(loc.bkOpenNewAfterSave(), true, QStringLiteral("ccOpenNewSwitch"), [c](bool on) {
        if (c)
            c->setOpenNewAfterSave(on);
    });
}

QVBoxLayout *CcVoucherPage::addEntryBlock()
{
    m_entry = new QWidget(m_content);
    m_entry->setObjectName(QStringLiteral("ccEntryBlock"));
    m_dim = new QGraphicsOpacityEffect(m_entry);
    m_dim->setOpacity(1.0);
    m_entry->setGraphicsEffect(m_dim);
    auto *entry = new QVBoxLayout(m_entry);
    entry->setContentsMargins(0, 0, 0, 0);
    entry->setSpacing(12);
    m_column->addWidget(m_entry);
    return entry;
}

void CcVoucherPage::finish(const QString &title)
{
    // The save error closes the form; the switch and the actions sit in the toolbar.
    m_error = ccRedLine(QStringLiteral("ccErrorLine"), false, m_content);
    m_column->addWidget(m_error);
    m_actions = new CcWidgetSlot;
    QWidget *actions = OpsFormShell::actionRow({m_openNew, m_actions});

    auto *shell = new OpsFormShell(m_bar, {m_content}, actions);
    shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    m_stack->addWidget(shell);

    m_scaffold = new SystemPageScaffold(title, m_stack, {}, {}, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);

    connect(m_form, &PageController::changed, this, &CcVoucherPage::render);
    render();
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
    return m_stack->currentIndex() == 0;
}

QWidget *CcVoucherPage::accountTools() const
{
    return m_tools->current();
}

double CcVoucherPage::entryOpacity() const
{
    return m_dim ? m_dim->opacity() : 1.0;
}

SystemSearchSelect *CcVoucherPage::accountSelect() const
{
    return qobject_cast<SystemSearchSelect *>(m_accountSlot->current());
}

SystemSearchSelect *CcVoucherPage::currencySelect() const
{
    return qobject_cast<SystemSearchSelect *>(m_currencySlot->current());
}

CcFormActions *CcVoucherPage::formActions() const
{
    return m_actions ? qobject_cast<CcFormActions *>(m_actions->current()) : nullptr;
}

void CcVoucherPage::renderStatus(const QString &label)
{
    if (!m_status || !m_form)
        return;
    m_status->setVisible(m_form->isEdit());
    m_status->setText(AppLocalizations::of().ccPassStatus() + QStringLiteral(": ") + label);
}

bool CcVoucherPage::presentDate(CcWidgetSlot *slot, const QString &label, const QString &date,
                                std::function<void(const QString &)> onChanged)
{
    return slot->present(date, [&label, &date, &onChanged] { return new SystemDateField(label, date, onChanged); });
}

void CcVoucherPage::render()
{
    CcVoucherFormController *c = m_form;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<CcVoucherFormController> guard = c;
    m_stack->setCurrentIndex(c->loading() ? 0 : 1);
    m_bar->setParams(ccFrameParams(c));

    m_locked->setVisible(c->locked());
    const Account own = account();
    const std::optional<qint64> aid = own.aid;
    const std::optional<QString> name = own.name;
    m_rail->setAccount(aid && *aid > 0 ? aid : std::nullopt, name, 0);

    bool rebuilt = false;
    rebuilt |= m_tools->present(ccSlotKey(aid, 0) + name.value_or(QString()),
                                [aid, name] { return new CcAccountTools(aid, name); });
    const bool editable = c->entryEnabled();
    m_entry->setEnabled(editable);
    m_dim->setOpacity(editable ? 1.0 : 0.65);

    rebuilt |= m_accountSlot->present(ccSlotKey(aid, c->accounts().size()), [c, &own] {
        return ccLookupSelect(ccRequired(own.label), own.aid, c->accounts(), own.onChanged);
    });
    rebuilt |= m_currencySlot->present(ccSlotKey(c->cry(), c->currencies().size()), [c, guard, &loc] {
        return ccLookupSelect(loc.homeCurrency(), c->cry(), c->currencies(), [guard](std::optional<qint64> id) {
            if (guard)
                guard->setCry(id);
        });
    });
    m_banner->update(c->amountController()->text(), c->expenseController()->text(), c->revenueController()->text(),
                     c->kind().receive, c->currencyLabel());

    rebuilt |= renderOwn();

    ccSetSwitch(m_owner, c->isOwner() == 1);
    m_identity->setVisible(c->isOwner() == 0);
    m_identity->setText(c->identityButtonText());
    ccSetSwitch(m_openNew, c->openNewAfterSave());

    m_error->setText(c->errorText());
    m_error->setVisible(!c->errorText().isEmpty());
    rebuilt |= m_actions->present(ccActionsKey(c), [c] { return ccFormActions(c); });

    if (rebuilt)
        chainTabOrder(this);
    if (!m_focused && !c->loading()) {
        m_focused = true;
        m_bar->numberField()->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}
