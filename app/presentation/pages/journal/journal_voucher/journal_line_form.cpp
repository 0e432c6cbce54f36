#include "presentation/pages/journal/journal_voucher/journal_line_form.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_controller.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/ops_form_shell.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

JournalLineForm::JournalLineForm(JournalVoucherController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<JournalVoucherController> c = controller;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_account = new LookupSelect(loc.homeAccount() + QStringLiteral(" *"), [c](std::optional<qint64> id) {
        if (c)
            c->setLineAid(id);
    });
    m_account->setObjectName(QStringLiteral("jvLineAccount"));
    m_lock = new TfLockButton(loc, controller->lockAccount());
    m_lock->setObjectName(QStringLiteral("jvLineAccountLock"));
    auto *accountRow = new QHBoxLayout;
    accountRow->setContentsMargins(0, 0, 0, 0);
    accountRow->addWidget(m_account, 1);
    accountRow->addWidget(m_lock, 0, Qt::AlignBottom);
    column->addLayout(accountRow);

    m_statement = OpsFormShell::textButton(QStringLiteral("receipt_long"), loc.trAccountStatement(),
                                           QStringLiteral("jvLineStatement"));
    connect(m_statement, &QPushButton::clicked, this, [c] {
        if (c)
            c->openLineAccountStatement();
    });
    auto *statementRow = new QHBoxLayout;
    statementRow->setContentsMargins(0, 0, 0, 0);
    statementRow->addWidget(m_statement);
    statementRow->addStretch(1);
    column->addLayout(statementRow);

    m_debit = new AmountField(loc.debitLabel(), controller->debitController(), {});
    m_debit->setObjectName(QStringLiteral("jvLineDebit"));
    m_credit = new AmountField(loc.creditLabel(), controller->creditController(), {});
    m_credit->setObjectName(QStringLiteral("jvLineCredit"));
    column->addWidget(new OpsFieldPair(m_debit, m_credit));

    m_description = new SystemTextField(loc.homeDescription(), controller->lineDescController());
    m_description->setObjectName(QStringLiteral("jvLineDescription"));
    column->addWidget(m_description);

    m_add = OpsFormShell::outlinedButton(loc.jvAddRow(), QStringLiteral("add"), QStringLiteral("jvAddRow"),
                                         AppColors::primaryBlue);
    connect(m_add, &QPushButton::clicked, this, [c] {
        if (c)
            c->addOrUpdateLine();
    });
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_add);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

void JournalLineForm::render()
{
    JournalVoucherController *c = m_controller;
    if (!c)
        return;
    const bool accountLocked = c->lockAccount()->value();
    m_account->setLookup(c->accounts(), c->lineAid());
    m_account->setOptions({!accountLocked, false});
    m_statement->setEnabled(c->lineAid().has_value());
    const bool editing = c->editIndex().has_value();
    if (editing != m_editing) {
        m_editing = editing;
        const AppLocalizations &loc = AppLocalizations::of();
        m_add->setText(ButtonText::literal(editing ? loc.jvUpdateRow() : loc.jvAddRow()));
        m_add->setIcon(AppIcons::icon(editing ? QStringLiteral("check") : QStringLiteral("add"), AppColors::primaryBlue));
    }
}
