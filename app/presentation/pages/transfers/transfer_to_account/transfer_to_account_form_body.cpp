#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_form_body.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/common/transfer_voucher_view.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_field_set.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_controller.h"
#include "presentation/shared/voucher/banks_voucher_chrome_bar.h"
#include "presentation/shared/voucher/cc_form_actions.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/utils.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
QLabel *redLine(const QString &objectName)
{
    auto *label = new PlainLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    return label;
}
} // namespace

TransferToAccountFormBody::TransferToAccountFormBody(const AppLocalizations &loc,
                                                     TransferToAccountController *controller, QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("transferToAccountFormBody"));
    const QPointer<TransferToAccountController> guard(controller);
    m_bar = new BanksVoucherChromeBar(transferFrameParams(controller));
    m_lockedLine = redLine(QStringLiteral("transferLockedLine"));
    m_lockedLine->setText(loc.ccLockedVoucher());

    m_modeBar = new OpsChoiceBar({{loc.tfModePartners(), 0}, {loc.tfModeAssets(), 1}, {loc.tfModeUnknown(), 2}},
                                 controller->mode(), [this](const QVariant &value) { chooseMode(value.toInt()); });
    m_modeBar->setObjectName(QStringLiteral("transferModeBar"));
    m_date = new SystemDateField(loc.homeDate(), controller->date(), [guard](const QString &date) {
        if (guard)
            guard->setDate(date);
    });
    m_time = new TfTimeField(loc.bkTime(), controller->time(), [guard](const QString &time) {
        if (guard)
            guard->setTime(time);
    });
    m_pending = new SystemSwitchTile(loc.tfIsPendingVoucher(), controller->pending(), [guard](bool value) {
        if (guard)
            guard->setPending(value);
    });
    m_hidden = new SystemSwitchTile(loc.tfIsHidden(), controller->hidden(), [guard](bool value) {
        if (guard)
            guard->setHidden(value);
    });
    m_setStack = new QStackedWidget;
    for (int mode = 0; mode < 3; ++mode) {
        m_sets[mode] = new TransferFieldSet(loc, controller, mode);
        m_setStack->addWidget(m_sets[mode]);
    }
    m_error = redLine(QStringLiteral("transferError"));

    m_openNew = new SystemSwitchTile(loc.bkOpenNewAfterSave(), controller->openNewAfterSave(), [guard](bool value) {
        if (guard)
            guard->setOpenNewAfterSave(value);
    });
    m_openNew->setObjectName(QStringLiteral("transferOpenNew"));
    m_actions = transferFormActions(controller);

    m_shell = new OpsFormShell(m_bar,
                               {m_lockedLine, m_modeBar, new OpsFieldPair(m_date, m_time),
                                new OpsFieldPair(m_pending, m_hidden), m_setStack, m_error},
                               OpsFormShell::actionRow({m_openNew, m_actions}), this);
    // The parties' balances beside the form on a wide window, below it on a narrow one.
    QList<QWidget *> rails;
    for (TransferFieldSet *set : m_sets)
        rails << set->rails();
    m_shell->setSidePanel(rails);
    controller->lookups()->showIn(m_shell->errorBanner());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_shell);

    connect(controller, &TransferToAccountController::changed, this, &TransferToAccountFormBody::render);
    render();
    keepTabOrderFromLayout(this);
}

TransferFieldSet *TransferToAccountFormBody::currentFieldSet() const
{
    return qobject_cast<TransferFieldSet *>(m_setStack->currentWidget());
}

void TransferToAccountFormBody::chooseMode(int mode)
{
    TransferToAccountController *c = m_controller;
    if (!c)
        return;
    c->setMode(mode);
    if (mode != TransferToAccountController::unknown)
        return;
    // The unknown-deposit mode starts from a deposit.
    const QPointer<TransferToAccountController> guard(c);
    const AppLocalizations &loc = m_loc;
    fireAndForget([](QPointer<TransferToAccountController> c, const AppLocalizations &l) -> QCoro::Task<void> {
        if (!c)
            co_return;
        auto picking = c->pickUnknownDeposit(l);
        co_await std::move(picking);
        if (c && !c->depositId())
            Utils::showSnackBar(l.tfPickDepositFirst(), SnackBarType::error);
    }(guard, loc));
}

void TransferToAccountFormBody::render()
{
    TransferToAccountController *c = m_controller;
    if (!c)
        return;
    m_bar->setParams(transferFrameParams(c));

    const bool frozen = c->frozen();
    m_lockedLine->setVisible(c->locked());
    m_modeBar->setSelected(c->mode());
    m_modeBar->setEnabled(!c->isEdit());
    m_date->setValue(c->date());
    m_date->setEnabled(!frozen);
    m_time->setValue(c->time());
    m_time->setEnabled(!frozen);
    m_pending->setValue(c->pending());
    m_hidden->setValue(c->hidden());

    TransferFieldSet *set = m_sets.at(c->mode());
    m_setStack->setCurrentWidget(set);
    // Only the shown mode's parties have their balances in the side panel.
    for (TransferFieldSet *other : m_sets) {
        if (other != set) {
            for (QWidget *rail : other->rails())
                rail->hide();
        }
    }
    set->render();
    set->setEnabled(!frozen);

    m_error->setText(c->errorText());
    m_error->setVisible(!c->errorText().isEmpty());
    m_openNew->setValue(c->openNewAfterSave());
    setTransferActionsState(m_actions, c);
}
