/*
 * Builds the commission voucher's form once and from then on refreshes it from the controller. The
 * constructor puts the voucher column and the lines column into one entry block, hands that to the
 * voucher frame and connects the controller's changed signal to render(), which copies the state
 * into the widgets. Input travels the other way, through callbacks that call the controller's
 * setters and remove methods. The build order matters: buildVoucherColumn() also creates the
 * balance rail, which the frame needs when it is built.
 */
#include "presentation/pages/customers/partner_commission/partner_commission_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/customers/partner_commission/commission_line_form.h"
#include "presentation/pages/customers/partner_commission/commission_lines_list.h"
#include "presentation/pages/customers/partner_commission/partner_commission_controller.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/cash_cheque/cc_account_tools.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/shared/voucher/voucher_frame_params.h"
#include "presentation/shared/voucher/voucher_page_frame.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Starts from the shared voucher parameters and fills in the two that this voucher supplies
// itself. The constructor and render() both call it, so a genSanad() that changes after the page
// is made still reaches the frame.
VoucherFrameBarParams commissionFrameParams(PartnerCommissionController *c)
{
    VoucherFrameBarParams params = voucherFrameParams(c);
    params.sanadId = c->genSanad();
    params.permissionKey = PartnerCommissionController::kResource;
    return params;
}
} // namespace

PartnerCommissionPage::PartnerCommissionPage(PartnerCommissionController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    // The frame's header stands in the form's toolbar.
    , m_frame(controller, PartnerCommissionController::kResource, QStringLiteral("commission"),
              commissionFrameParams(controller), {{}, VoucherPageFrameOptions::printsVoucher(controller), {}})
{
    setObjectName(QStringLiteral("partnerCommissionPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<PartnerCommissionController> c = controller;

    // Not the kit's section card: its shadow cannot be drawn inside the
    // dimming of a read-only voucher.
    m_entry = new QWidget;
    m_entry->setObjectName(QStringLiteral("commissionEntryBlock"));
    auto *entry = new QVBoxLayout(m_entry);
    entry->setContentsMargins(0, 0, 0, 8);
    // The braced list is evaluated from left to right, so the account, the rail and the header
    // fields exist before the line form and the two lists are made.
    entry->addWidget(new OpsFormColumns({buildVoucherColumn(), buildLinesColumn()}));

    // The error line stands beside the entry block and not inside it, so disabling the block for a
    // read-only voucher leaves the error line enabled.
    m_content = VoucherPageFrame::column({m_entry, m_frame.errorLine()});
    // The account's balance beside the form on a wide window, below it on a narrow one.
    m_frame.build(this, loc.homePartnerCommission(), m_content, {}, m_rail);

    // The connection covers later changes only. The direct call after it shows the state that the
    // controller already holds.
    connect(controller, &PageController::changed, this, &PartnerCommissionPage::render);
    render();
}

QWidget *PartnerCommissionPage::buildVoucherColumn()
{
    const AppLocalizations &loc = AppLocalizations::of();
    PartnerCommissionController *controller = m_controller;
    // The callbacks capture this guarded pointer instead of the raw one, so a callback that runs
    // after the controller is destroyed finds null and does nothing.
    const QPointer<PartnerCommissionController> c = controller;
    m_account = new LookupSelect(loc.homeAccount() + QStringLiteral(" *"), [c](std::optional<qint64> id) {
        if (c)
            c->setAid(id);
    });
    m_account->setObjectName(QStringLiteral("commissionAccountSelect"));
    m_lock = new TfLockButton(loc, controller->accountLock());
    // Made without an account; render() supplies the id and the name through setAccount().
    m_tools = new CcAccountTools(std::nullopt, std::nullopt);
    auto *accountRow = new QWidget;
    auto *row = new QHBoxLayout(accountRow);
    row->setContentsMargins(0, 0, 0, 0);
    // The select takes the spare width. The lock and the tools keep their own size and sit on the
    // row's bottom edge instead of being stretched to its height.
    row->addWidget(m_account, 1);
    row->addWidget(m_lock, 0, Qt::AlignBottom);
    row->addWidget(m_tools, 0, Qt::AlignBottom);

    BanksAccountBalanceRailOptions railOptions;
    railOptions.showStatement = false;
    railOptions.collapsible = true;
    railOptions.initiallyExpanded = false;
    // The rail is created here but not added to this column. The constructor passes it to
    // m_frame.build(), so this method has to run before that call.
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
    return VoucherPageFrame::column({new SystemSectionHeader(loc.homeAccount()), accountRow, m_description,
                                     new OpsFieldPair(m_date, m_time)});
}

QWidget *PartnerCommissionPage::buildLinesColumn()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<PartnerCommissionController> c = m_controller;
    m_lineForm = new CommissionLineForm(m_controller);
    // Each list has its own remove call because positions are counted per list: index 0 among the
    // payments and index 0 among the receipts are different lines.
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
    return VoucherPageFrame::column({m_lineForm, m_payments, m_receives});
}

bool PartnerCommissionPage::showsLoadingBody() const
{
    return m_frame.showsLoading();
}

void PartnerCommissionPage::render()
{
    PartnerCommissionController *c = m_controller;
    if (!c)
        return;
    const bool editable = !c->readOnly();
    // Disabling a widget in Qt disables its children as well, so this one call covers the account
    // row, the header fields, the line form and both lists.
    m_entry->setEnabled(editable);

    m_account->setLookup(c->accounts(), c->aid());
    // The account lock is separate from read-only: a locked account switches this option off even
    // while the rest of the voucher can be edited.
    m_account->setOptions({!c->accountLocked(), false});
    // The tools and the rail get an account only for a positive id: 12 is passed on as 12, while 0
    // or a negative id becomes nullopt. The select above still receives the id as the controller
    // holds it.
    const std::optional<qint64> aid = c->aid() && *c->aid() > 0 ? c->aid() : std::nullopt;
    const std::optional<QString> name = c->accountName();
    m_tools->setAccount(aid, name);
    m_rail->setAccount(aid, name);
    m_date->setValue(c->date());
    m_time->setValue(c->time());
    m_lineForm->render();
    // The currencies are passed again on each render, so lists that were filled before the lookups
    // arrived receive them the next time.
    m_payments->setLines(c->payments(), c->currencies());
    m_receives->setLines(c->receives(), c->currencies());

    m_frame.render(*c, commissionFrameParams(c));
}
