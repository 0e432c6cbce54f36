/*
 * Lays out the entry form for one commission line and ties it to the voucher's controller. What
 * the user picks or clicks goes to the controller through callbacks, and render brings the
 * controller's kind and currency back to the widgets. The typed amount and note live in the
 * controller's own text fields, which the widgets are given here, so render leaves them alone.
 */
#include "presentation/pages/customers/partner_commission/commission_line_form.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/customers/partner_commission/partner_commission_controller.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The controller must not be null here: its amount and remark fields are read while the form is
// built.
CommissionLineForm::CommissionLineForm(PartnerCommissionController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The callbacks hold this guarded pointer, which turns null when the controller is deleted, so
    // a click on a form that outlives it does nothing.
    const QPointer<PartnerCommissionController> c = controller;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SystemSectionHeader(loc.pcAddLine(), this));
    // The choice values are the controller's line types: addLine files 0 under payments and
    // anything else under receipts.
    m_type = new OpsChoiceBar({{loc.pcTypePayment(), qint64(0)}, {loc.pcTypeReceive(), qint64(1)}}, qint64(0),
                              [c](const QVariant &value) {
                                  if (c)
                                      c->setLineType(value.toLongLong());
                              });
    m_type->setObjectName(QStringLiteral("commissionLineType"));
    column->addWidget(m_type);
    m_amount = new AmountField(loc.homeAmount() + QStringLiteral(" *"), controller->amountField(), {});
    m_amount->setObjectName(QStringLiteral("commissionLineAmount"));
    m_currency = new LookupSelect(loc.homeCurrency() + QStringLiteral(" *"), [c](std::optional<qint64> id) {
        if (c)
            c->setLineCurrency(id);
    });
    m_currency->setObjectName(QStringLiteral("commissionLineCurrency"));
    column->addWidget(new OpsFieldPair(m_amount, m_currency));
    m_remark = new SystemTextField(loc.pcNote(), controller->remarkField());
    m_remark->setObjectName(QStringLiteral("commissionLineRemark"));
    column->addWidget(m_remark);
    m_add = OpsFormShell::outlinedButton(loc.pcAddLine(), QStringLiteral("add"), QStringLiteral("commissionAddLine"),
                                         AppColors::primaryBlue);
    connect(m_add, &QPushButton::clicked, this, [c] {
        if (c)
            c->addLine();
    });
    m_clear = OpsFormShell::outlinedButton(loc.dcClear(), QStringLiteral("clear"), QStringLiteral("commissionClearLine"),
                                           AppColors::slate700);
    connect(m_clear, &QPushButton::clicked, this, [c] {
        if (c)
            c->clearLineForm();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

// Call this after the controller changes. After a line is added, for example, the currency select
// returns to the default currency while the kind stays as chosen.
void CommissionLineForm::render()
{
    PartnerCommissionController *c = m_controller;
    if (!c)
        return;
    m_type->setSelected(c->lineType());
    m_currency->setLookup(c->currencies(), c->lineCurrency());
}
