/*
 * Shows whose trade it is with an owner switch, an identity button and a details line. The switch
 * writes straight to the controller, and the button starts the identity picker as a task that
 * nobody waits for. The controller's changed signal runs render(), which writes the current state
 * back into all three widgets, so a picked identity appears once the controller reports it.
 */
#include "presentation/pages/trading/common/trade_sender_fields.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/pages/trading/common/trade_voucher_pickers.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TradeSenderFields::TradeSenderFields(const AppLocalizations &loc, BuySellFormController *controller, QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_controller(controller)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_owner = new SystemSwitchTile(loc.trIsOwner(), controller->isOwner(),
                                   [controller](bool value) { controller->setIsOwner(value); }, this);
    m_owner->setObjectName(QStringLiteral("tradeOwner"));
    column->addWidget(m_owner);
    m_identity = new QPushButton(this);
    m_identity->setObjectName(QStringLiteral("tradeIdentity"));
    m_identity->setProperty("kitButton", QStringLiteral("outlined"));
    column->addWidget(m_identity);
    m_details = new PlainLabel(this);
    m_details->setWordWrap(true);
    column->addWidget(m_details);
    connect(m_identity, &QPushButton::clicked, this, [this] { fireAndForget(TradeVoucherPickers::pickIdentity(m_controller, m_loc)); });
    connect(controller, &BuySellFormController::changed, this, &TradeSenderFields::render);
    // Gives the button and the details line their first text, which the constructor leaves unset.
    render();
}

void TradeSenderFields::render()
{
    BuySellFormController *c = m_controller;
    m_owner->setValue(c->isOwner());
    const QString label = c->identityLabel();
    // With no identity the button asks for one; otherwise it carries the identity's label.
    m_identity->setText(label.isEmpty() ? m_loc.ccSelectIdentity() : label);
    m_details->setText(m_loc.trIdentityDetails() + QStringLiteral(": ") + label);
    // The prefix is set even for an empty label, so the line is hidden then to avoid showing it
    // bare.
    m_details->setVisible(!label.isEmpty());
}
