/*
 * Lays out an account editor as a stack of three pages (loading, error and form) and repaints it
 * from the controller. The constructor makes only the shared input fields; a kind places those it
 * wants among its own and passes them to build(), which creates everything else. build() then
 * connects changed() to render() and calls it once. Because render() uses widgets that build()
 * creates, nothing is shown or followed until build() has run.
 */
#include "presentation/pages/accounts/common/account_editor_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/accounts/common/account_editor_actions.h"
#include "presentation/pages/accounts/common/account_office_card.h"
#include "presentation/shared/customers/customer_opening_balance_rail.h"
#include "presentation/shared/record/form_lookups.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// These values are indexes into m_stack, so their order must match the order of the addWidget()
// calls in build().
enum AccountEditorStackPage { accountLoadingPage, accountErrorPage, accountFormPage };
} // namespace

AccountEditorPage::AccountEditorPage(AccountEditorController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    // The shared fields are made without a parent; they get a place in the page only through the
    // list a kind hands to build().
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<AccountEditorController> c = controller;
    SystemTextField::Options required;
    required.required = true;
    m_nameField = new SystemTextField(loc.aboutName(), controller->nameCtrl(), required);
    m_nameField->setObjectName(QStringLiteral("accountNameField"));
    SystemTextField::Options phone;
    phone.keyboardType = SystemTextFieldKeyboard::phone;
    phone.textDirection = Qt::LeftToRight;
    m_mobileField = new SystemTextField(loc.remTel(), controller->mobileCtrl(), phone);
    m_smsTile = new SystemSwitchTile(loc.dcActiveSms(), false, [c](bool on) {
        if (c)
            c->setActiveSms(on);
    });
    SystemTextField::Options lines;
    lines.maxLines = 2;
    m_descField = new SystemTextField(loc.homeDescription(), controller->descCtrl(), lines);
}

void AccountEditorPage::build(const QString &title, const QString &sectionTitle, const QList<QWidget *> &fields,
                              const QString &railPrefix, const QList<QWidget *> &extraActions)
{
    const AppLocalizations &loc = AppLocalizations::of();
    AccountEditorController *controller = m_controller;
    const QPointer<AccountEditorController> c = controller;

    m_card = new AccountOfficeCard([c] {
        if (c)
            fireAndForget(c->toggleActive());
    });
    m_rail = new CustomerOpeningBalanceRailSlot(railPrefix, loc.abSaveFirstForBalance());
    m_error = new PlainLabel;
    m_error->setObjectName(QStringLiteral("accountErrorLine"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));

    m_formContent = new QWidget;
    auto *content = new QVBoxLayout(m_formContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);
    content->addWidget(m_card);
    // The kind's section and the opening-balance rail go into the same columns, under the summary
    // card.
    content->addWidget(new OpsFormColumns({new OpsFormSection(sectionTitle, fields), m_rail}));

    m_actions = new AccountEditorActions(controller, QStringLiteral("account"), extraActions, false);
    auto *shell = new OpsFormShell({m_error, m_formContent}, m_actions);
    // Lookup failures go to the shell's banner, apart from m_error, which shows the controller's
    // own error line.
    controller->lookups()->showIn(shell->errorBanner());
    m_editor = shell;
    keepTabOrderFromLayout(m_formContent);

    m_stack = new QStackedWidget;
    m_stack->addWidget(new SystemLoadingBody);
    // The text starts empty because render() fills it in when a load has failed. The callback runs
    // load(), so a retry repeats the lookups as well as the record.
    m_errorBody = new SystemErrorBody(QString(), [c] {
        if (c)
            fireAndForget(c->load());
    });
    m_stack->addWidget(m_errorBody);
    m_stack->addWidget(m_editor);

    auto *scaffold = new SystemPageScaffold(title, m_stack, {}, {}, this);
    // The title label is found by its object name; if the scaffold has none of that name, title()
    // returns an empty string.
    m_title = scaffold->findChild<QLabel *>(QStringLiteral("pageTitle"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    // Connecting comes last, when every widget render() touches exists. The call below also runs
    // the kind's renderFields() at once, so a kind must set whatever that reads before it calls
    // build(). Called from the kind's constructor, build() reaches the override; from this class's
    // constructor it would reach the empty base version.
    connect(controller, &PageController::changed, this, &AccountEditorPage::render);
    render();
}

QString AccountEditorPage::title() const
{
    return m_title ? m_title->text() : QString();
}

void AccountEditorPage::render()
{
    AccountEditorController *c = m_controller;
    if (!c)
        return;
    // Loading is tested before failure, and both return early: the form behind them keeps its old
    // values, and renderFields() is not called until the form is shown.
    if (c->loading()) {
        m_stack->setCurrentIndex(accountLoadingPage);
        return;
    }
    if (c->loadFailed()) {
        m_errorBody->messageLabel()->setText(c->error());
        m_stack->setCurrentIndex(accountErrorPage);
        return;
    }
    // This has to be read before the index changes, or it would be false every time. Going from
    // the loading page (0) to the form (2) gives true; a repaint of the open form gives false.
    const bool opening = m_stack->currentIndex() != accountFormPage;
    m_stack->setCurrentIndex(accountFormPage);
    const bool isNew = c->isNew();
    m_card->setValues(isNew, c->cardTitle(), c->isActive(), c->createdAt(), c->createdBy());
    m_smsTile->setValue(c->activeSms());
    m_rail->showAccount(c->accountAid(), c->hasSavedAccount());
    m_error->setVisible(!c->error().isEmpty());
    m_error->setText(c->error());
    m_actions->render();
    renderFields();
    // The name field takes the focus the first time the form opens and not again, so neither later
    // repaints nor a reload pull the cursor away from where the user is typing.
    if (opening && !m_focused) {
        m_focused = true;
        m_nameField->lineEdit()->setFocus();
    }
}
