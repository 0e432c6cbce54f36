/*
 * Lays out the beneficiary's text boxes under a pick button inside an accordion. Each box is bound
 * to a text controller reached through the form controller, so this part needs no render step and
 * does not listen for changes. A click on the button starts the beneficiary picker as a task that
 * nobody waits for.
 */
#include "presentation/pages/trading/common/trade_receiver_fields.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/pages/trading/common/trade_voucher_pickers.h"
#include "presentation/widgets/page/system_accordion.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TradeReceiverFields::TradeReceiverFields(const AppLocalizations &loc, BuySellFormController *controller,
                                         QWidget *parent)
    : QWidget(parent)
{
    // Follows the controller without keeping it alive: it turns null when the controller is
    // destroyed, and a click then does nothing.
    QPointer<BuySellFormController> c(controller);
    m_pick = new QPushButton(QStringLiteral("\u21BA ") + loc.trPickBeneficiary());
    m_pick->setObjectName(QStringLiteral("tradePickBeneficiary"));
    m_pick->setProperty("kitButton", QStringLiteral("text"));
    // The localizations are captured by reference, so they must live as long as the button can be
    // clicked.
    connect(m_pick, &QPushButton::clicked, this, [c, &loc] {
        if (c)
            fireAndForget(TradeVoucherPickers::pickBeneficiary(c, loc));
    });
    // A code, a number or a telephone reads left to right.
    const auto field = [](const QString &label, TextController *box, bool code) -> QWidget * {
        return new SystemTextField(label, box, code ? SystemTextFieldOptions::code() : SystemTextFieldOptions());
    };
    // The pick button is first in the list, ahead of the boxes it helps to fill.
    const QList<QWidget *> children{
        m_pick,
        field(loc.trBeneficiary(), controller->benefNameCtrl, false),
        field(loc.ccIdentityIdCode(), controller->benefIdCodeCtrl, true),
        field(loc.ccIdentityTel(), controller->benefPhoneCtrl, true),
        field(loc.ccIdentityAddress(), controller->benefAddressCtrl, false),
        field(loc.remBenefBankAcNo(), controller->benefBankAcNoCtrl, true),
        field(loc.remBenefBankName(), controller->benefBankNameCtrl, false),
        field(loc.trBenefBankCard(), controller->benefBankCardCtrl, true),
        field(loc.trBenefBankSwift(), controller->benefBankSwiftCtrl, true),
        field(loc.trBenefBankAddress(), controller->benefBankAddressCtrl, false),
    };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_accordion = new SystemAccordion(loc.trReceiver(), QString(), children, false, this);
    column->addWidget(m_accordion);
}
