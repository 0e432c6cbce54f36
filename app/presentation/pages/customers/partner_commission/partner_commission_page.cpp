#include "presentation/pages/customers/partner_commission/partner_commission_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/customers/partner_commission/commission_line_form.h"
#include "presentation/pages/customers/partner_commission/commission_lines_list.h"
#include "presentation/pages/customers/partner_commission/partner_commission_controller.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/banks_voucher_chrome_bar.h"
#include "presentation/shared/cash_cheque/cc_account_tools.h"
#include "presentation/shared/voucher/cc_form_actions.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/shared/voucher/voucher_frame_params.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/page/system_section_header.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
BanksVoucherChromeBarParams commissionFrameParams(PartnerCommissionController *c)
{
    BanksVoucherChromeBarParams params = voucherFrameParams(c);
    params.sanadId = c->genSanad();
    params.permissionKey = PartnerCommissionController::kResource;
    return params;
}

QWidget *commissionColumn(const QList<QWidget *> &items)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *item : items)
        layout->addWidget(item);
    layout->addStretch(1);
    return column;
}
} // namespace

PartnerCommissionPage::PartnerCommissionPage(PartnerCommissionController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("partnerCommissionPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<PartnerCommissionController> c = controller;

    m_stack = new QStackedWidget;
    m_stack->addWidget(new SystemLoadingBody);
    // The frame's header stands in the form's toolbar.
    m_bar = new BanksVoucherChromeBar(commissionFrameParams(controller));

    // Not the kit's section card: its shadow cannot be drawn inside the
    // dimming of a read-only voucher.
    m_entry = new QWidget;
    m_entry->setObjectName(QStringLiteral("commissionEntryBlock"));
    auto *entry = new QVBoxLayout(m_entry);
    entry->setContentsMargins(0, 0, 0, 8);
    entry->addWidget(new OpsFormColumns({buildVoucherColumn(), buildLinesColumn()}));

    m_error = new PlainLabel;
    m_error->setObjectName(QStringLiteral("commissionErrorLine"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    m_error->hide();

    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_entry);
    column->addWidget(m_error);
    column->addStretch(1);

    m_openNew = new SystemSwitchTile(loc.trOpenNewAfterSave(), true, [c](bool on) {
        if (c)
            c->setOpenNewAfterSave(on);
    });
    m_openNew->setObjectName(QStringLiteral("commissionOpenNewSwitch"));
    m_print = OpsFormShell::outlinedButton(loc.plPrint(), QStringLiteral("print"), QStringLiteral("commissionPrint"),
                                           AppColors::primaryBlue);
    connect(m_print, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->printVoucher());
    });
    m_actions = new CcFormActions(
        loc, PartnerCommissionController::kResource, controller->saving(), controller->isEdit(),
        [c] {
            if (c)
                fireAndForget(c->save());
        },
        [c] {
            if (c)
                fireAndForget(c->deleteRecord());
        },
        true);
    QWidget *actions = OpsFormShell::actionRow({m_openNew, m_print, m_actions});
    auto *shell = new OpsFormShell(m_bar, {m_content}, actions);
    shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    // The account's balance beside the form on a wide window, below it on a narrow one.
    shell->setSidePanel(m_rail);
    controller->lookups()->showIn(shell->errorBanner());
    m_stack->addWidget(shell);

    auto *scaffold = new SystemPageScaffold(loc.homePartnerCommission(), m_stack, {}, {}, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    keepTabOrderFromLayout(m_content);

    connect(controller, &PageController::changed, this, &PartnerCommissionPage::render);
    render();
}

QWidget *PartnerCommissionPage::buildVoucherColumn()
{
    const AppLocalizations &loc = AppLocalizations::of();
    PartnerCommissionController *controller = m_controller;
    const QPointer<PartnerCommissionController> c = controller;
    m_account = new LookupSelect(loc.homeAccount() + QStringLiteral(" *"), [c](std::optional<qint64> id) {
        if (c)
            c->setAid(id);
    });
    m_account->setObjectName(QStringLiteral("commissionAccountSelect"));
    m_lock = new TfLockButton(loc, controller->accountLock());
    m_tools = new CcAccountTools(std::nullopt, std::nullopt);
    auto *accountRow = new QWidget;
    auto *row = new QHBoxLayout(accountRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_account, 1);
    row->addWidget(m_lock, 0, Qt::AlignBottom);
    row->addWidget(m_tools, 0, Qt::AlignBottom);

    BanksAccountBalanceRailOptions railOptions;
    railOptions.showStatement = false;
    railOptions.collapsible = true;
    railOptions.initiallyExpanded = false;
    m_rail = new BanksAccountBalanceRail(railOptions);

    SystemTextField::Options twoLines;
    twoLines.maxLines = 2;
    m_description = new SystemTextField(loc.stSecretDescription(), controller->descriptionField(), twoLines);
    m_description->setObjectName(QStringLiteral("commissionDescription"));
    m_date = new SystemDateField(loc.homeDate(), controller->date(), [c](const QString &date) {
        if (c)
            c->setDate(date);
    });
    m_date->setObjectName(QStringLiteral("commissionDate"));
    m_time = new TfTimeField(loc.bkTime(), controller->time(), [c](const QString &time) {
        if (c)
            c->setTime(time);
    });
    m_time->setObjectName(QStringLiteral("commissionTime"));
    return commissionColumn({new SystemSectionHeader(loc.homeAccount()), accountRow, m_description,
                          new OpsFieldPair(m_date, m_time)});
}

QWidget *PartnerCommissionPage::buildLinesColumn()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<PartnerCommissionController> c = m_controller;
    m_lineForm = new CommissionLineForm(m_controller);
    m_payments = new CommissionLinesList(loc.pcPayments(), QColor::fromRgba(AppColors::red), [c](int index) {
        if (c)
            c->removePayment(index);
    });
    m_payments->setObjectName(QStringLiteral("commissionPayments"));
    m_receives = new CommissionLinesList(loc.pcReceives(), QColor::fromRgba(AppColors::green), [c](int index) {
        if (c)
            c->removeReceive(index);
    });
    m_receives->setObjectName(QStringLiteral("commissionReceives"));
    return commissionColumn({m_lineForm, m_payments, m_receives});
}

bool PartnerCommissionPage::showsLoadingBody() const
{
    return m_stack->currentIndex() == 0;
}

void PartnerCommissionPage::render()
{
    PartnerCommissionController *c = m_controller;
    if (!c)
        return;
    m_stack->setCurrentIndex(c->loading() ? 0 : 1);
    m_bar->setParams(commissionFrameParams(c));

    const bool editable = !c->readOnly();
    m_entry->setEnabled(editable);

    m_account->setLookup(c->accounts(), c->aid());
    m_account->setOptions({!c->accountLocked(), false});
    const std::optional<qint64> aid = c->aid() && *c->aid() > 0 ? c->aid() : std::nullopt;
    const std::optional<QString> name = c->accountName();
    m_tools->setAccount(aid, name);
    m_rail->setAccount(aid, name);
    m_date->setValue(c->date());
    m_time->setValue(c->time());
    m_lineForm->render();
    m_payments->setLines(c->payments(), c->currencies());
    m_receives->setLines(c->receives(), c->currencies());

    m_error->setText(c->errorText());
    m_error->setVisible(!c->errorText().isEmpty());
    m_openNew->setValue(c->openNewAfterSave());
    m_print->setVisible(c->isEdit() && !c->saving());
    m_actions->setState(*c, true);

    if (!m_focused && !c->loading()) {
        m_focused = true;
        m_bar->numberField()->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}
