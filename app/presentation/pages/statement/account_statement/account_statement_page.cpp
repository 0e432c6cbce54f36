#include "presentation/pages/statement/account_statement/account_statement_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/statement/account_statement/account_statement_controller.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QVBoxLayout>

AccountStatementPage::AccountStatementPage(AccountStatementController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    QString account;
    if (controller) {
        const AccountStatementStart &start = controller->start();
        account = start.initialAccountName.isEmpty() ? QString::number(start.initialAccountId)
                                                     : start.initialAccountName;
    }
    m_account = new PlainLabel(account, body);
    m_account->setObjectName(QStringLiteral("statementAccount"));
    column->addWidget(m_account);
    column->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SystemPageScaffold(AppLocalizations::of().statement(), body));
}
