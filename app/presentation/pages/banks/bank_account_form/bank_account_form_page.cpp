/*
 * Lays out the bank account form and redraws it from its controller. The constructor builds a
 * stack of a loading body, an error body and the form shell, then connects the controller's
 * changed signal to render(). Text fields work directly on the controller's text objects; the
 * selects, the switch and the buttons call its setters and coroutines through guarded pointers.
 * Values come back by way of render(), which also decides what is visible or enabled, so the
 * widgets hold no state of their own to save. The info card moves beside or below the fields with
 * the page's width.
 */
#include "presentation/pages/banks/bank_account_form/bank_account_form_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/record/form_lookups.h"
#include "presentation/shared/record/record_save_offer.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/amount_validator.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {
const QString &kResource = BankAccountFormController::kResource;

// A number or a code reads left to right, in the language's digits.
SystemTextField *textField(const QString &label, TextController *text, const QString &objectName,
                           std::optional<SystemTextField::KeyboardType> keyboard = std::nullopt, bool code = false,
                           bool required = false)
{
    SystemTextField::Options options = code ? SystemTextField::Options::code() : SystemTextField::Options();
    // Set on either preset, so a call without a keyboard clears whatever keyboard type the preset
    // had.
    options.keyboardType = keyboard;
    options.required = required;
    auto *field = new SystemTextField(label, text, options);
    field->setObjectName(objectName);
    return field;
}

QLabel *caption(const QString &text)
{
    auto *label = new PlainLabel(text);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::css(AppColors::slate700)));
    return label;
}

// A read-only text that can still be selected with the mouse, so an account number can be copied.
QLabel *value(const QString &objectName, bool bold)
{
    auto *label = new PlainLabel;
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QPushButton *formButton(const QString &text, const QString &kind, const QString &icon, QRgb iconColor,
                        const QString &objectName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setProperty("kitButton", kind);
    // In a dialog an auto-default button can be pressed by Enter from another field; turning that
    // off keeps Enter from saving or deleting by accident.
    button->setAutoDefault(false);
    if (!icon.isEmpty())
        button->setIcon(AppIcons::icon(icon, iconColor));
    return button;
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}
} // namespace

BankAccountFormPage::BankAccountFormPage(BankAccountFormController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("bankAccountFormPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The callbacks below can outlive the controller, so each captures this guarded pointer and
    // tests it instead of holding a raw one.
    const QPointer<BankAccountFormController> c = controller;

    // The order of insertion fixes the indexes used elsewhere: 0 is loading, 1 the error and 2 the
    // form. render(), showsLoadingBody() and showsErrorBody() rely on it.
    m_stack = new QStackedWidget;
    m_stack->addWidget(new SystemLoadingBody);
    m_errorBody = new SystemErrorBody(QString(), [c] {
        if (c)
            fireAndForget(c->load());
    });
    m_stack->addWidget(m_errorBody);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Above the fields, in view at once whatever the form's length.
    m_error = new PlainLabel(content);
    m_error->setObjectName(QStringLiteral("bankAccountError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    column->addWidget(m_error);
    BanksAccountBalanceRailOptions railOptions;
    railOptions.showStatement = true;
    railOptions.collapsible = false;
    m_rail = new BanksAccountBalanceRail(railOptions, content);
    column->addWidget(m_rail);
    // Starts stacked; placeInfoCard() later flips the direction of this same layout, so the card
    // never has to be rebuilt or given a new parent.
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom);
    m_columns->setSpacing(12);
    // The factors 3 and 2 share the width when the two stand side by side: of 1000 free pixels the
    // form gets about 600 and the card 400.
    m_columns->addWidget(buildForm(), 3);
    m_info = buildInfoCard();
    m_columns->addWidget(m_info, 2, Qt::AlignTop);
    column->addLayout(m_columns);
    column->addStretch(1);

    auto *shell = new OpsFormShell({content}, buildActions());
    if (controller) {
        controller->lookups()->showIn(shell->errorBanner());
        // Starts from the record shown now, so that follow() in render() has something to compare
        // later records with.
        m_focus.emplace(shell->toolbar(), controller->shownRecord());
    }
    m_stack->addWidget(shell);

    m_balance = new QToolButton;
    m_balance->setObjectName(QStringLiteral("bankAccountBalanceAction"));
    m_balance->setIcon(AppIcons::icon(QStringLiteral("account_balance_wallet"), AppColors::white));
    m_balance->setIconSize(QSize(22, 22));
    m_balance->setAutoRaise(true);
    m_balance->setToolTip(loc.dcAccountBalance());
    connect(m_balance, &QToolButton::clicked, this, [c] {
        // The ledger id is read at the click, not when the button is built, so it belongs to the
        // record on screen. The owner's text goes along as the account's name.
        if (c && c->ledgerAccount())
            DebtorsScope::openBalance(*c->ledgerAccount(), c->ownerField()->text().trimmed());
    });

    m_scaffold = new SystemPageScaffold(loc.homeCreateBank(), m_stack, {m_balance}, {}, this);
    // The title label belongs to the scaffold and is found by its object name. It can be null if
    // no such label exists, which is why title() and render() test it.
    m_title = m_scaffold->findChild<QLabel *>(QStringLiteral("pageTitle"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);
    // Both calls come after the form and its actions are built, when the buttons carry their
    // shortcut tags and the fields sit in their layouts.
    FrameShortcuts::install(shell);
    keepTabOrderFromLayout(shell);

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &BankAccountFormPage::render);
    // The first drawing does not wait for a signal, so a state the controller reached before the
    // connection is shown too.
    render();
}

// Creates the fields without their current choices; render() fills in the bank, type, currency and
// SMS switch. The typed fields need no such step because they share the controller's text objects.
QWidget *BankAccountFormPage::buildForm()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BankAccountFormController> c = m_controller;
    BankAccountFormController *f = m_controller;

    // An empty selection is ignored, so the select can change the bank but not clear it. The
    // currency select below follows the same rule.
    m_localBank = new LookupSelect(loc.bkBankName(), [c](std::optional<qint64> id) {
        if (c && id)
            c->setLocalBank(id);
    });
    m_localBank->setObjectName(QStringLiteral("bankAccountLocalBank"));
    m_manageBanks = new QToolButton;
    m_manageBanks->setObjectName(QStringLiteral("bankAccountManageBanks"));
    m_manageBanks->setIcon(AppIcons::icon(QStringLiteral("account_balance"), AppColors::primaryBlue));
    m_manageBanks->setIconSize(QSize(22, 22));
    m_manageBanks->setAutoRaise(true);
    m_manageBanks->setToolTip(loc.bkSelectBank());
    m_manageBanks->setAccessibleName(loc.bkSelectBank());
    connect(m_manageBanks, &QToolButton::clicked, this, [this, c] {
        // window() is asked at the click, by which time the page has its final top-level window to
        // serve as the sheet's parent.
        if (c)
            fireAndForget(c->openLocalBankSheet(window()));
    });
    auto *bankRow = new QWidget;
    auto *bankLine = new QHBoxLayout(bankRow);
    bankLine->setContentsMargins(0, 0, 0, 0);
    bankLine->addWidget(m_localBank, 1);
    bankLine->addWidget(m_manageBanks, 0, Qt::AlignBottom);

    // The codes are stored as 64-bit integers, the type that accountType() returns and render()
    // passes to setValue().
    const QVariantList types{qint64(0), qint64(1), qint64(2)};
    m_accountType = new SystemDropdown(
        loc.bkAccountType(), QVariant(), types,
        [c](const QVariant &type) {
            if (c && type.isValid())
                c->setAccountType(type.toLongLong());
        },
        [](const QVariant &type) {
            const AppLocalizations &l = AppLocalizations::of();
            // A code outside the offered ones is named by its number, so 7 reads "7" instead of a
            // blank.
            switch (type.toLongLong()) {
            case 0:
                return l.bkAccountTypeCurrent();
            case 1:
                return l.bkAccountTypeDeposit();
            case 2:
                return l.bkAccountTypeSavings();
            default:
                return QString::number(type.toLongLong());
            }
        });
    m_accountType->setObjectName(QStringLiteral("bankAccountType"));

    m_currency = new LookupSelect(loc.homeCurrency(), [c](std::optional<qint64> id) {
        if (c && id)
            c->setCurrency(id);
    });
    m_currency->setObjectName(QStringLiteral("bankAccountCurrency"));

    using Keyboard = SystemTextField::KeyboardType;
    m_accountNumber = textField(loc.bkAccountNumber(), f->accountNumberField(), QStringLiteral("bankAccountNumber"),
                                std::nullopt, true, true);
    auto *card = textField(loc.bkCardNumber(), f->cardNumberField(), QStringLiteral("bankAccountCard"), std::nullopt, true);
    m_owner = textField(loc.bkOwner(), f->ownerField(), QStringLiteral("bankAccountOwner"), std::nullopt, false, true);
    m_branchCode = textField(loc.bkBranchCode(), f->branchCodeField(), QStringLiteral("bankAccountBranchCode"),
                             Keyboard::number, true);
    auto *personnel = textField(loc.bkPersonnel(), f->personnelField(), QStringLiteral("bankAccountPersonnel"));
    auto *phone = textField(loc.bkPhone(), f->phoneField(), QStringLiteral("bankAccountPhone"), Keyboard::phone, true);
    auto *mobile = textField(loc.mobile(), f->mobileField(), QStringLiteral("bankAccountMobile"), Keyboard::phone, true);
    auto *address = textField(loc.bkAddress(), f->addressField(), QStringLiteral("bankAccountAddress"));
    m_feeFrom = textField(loc.bkFeeFrom(), f->feeFromField(), QStringLiteral("bankAccountFeeFrom"), Keyboard::number, true);
    m_feeTo = textField(loc.bkFeeTo(), f->feeToField(), QStringLiteral("bankAccountFeeTo"), Keyboard::number, true);
    // The fees are money and may be typed with separators, so they get the amount validator that
    // the branch code goes without. Each validator is a child of its line edit and is deleted with
    // it.
    for (SystemTextField *fee : {m_feeFrom, m_feeTo})
        fee->lineEdit()->setValidator(new AmountValidator(fee->lineEdit()));
    auto *importRef = textField(loc.bkImportRef(), f->importRefField(), QStringLiteral("bankAccountImportRef"));
    m_sms = new SystemSwitchTile(loc.bkActiveSms(), false, [c](bool on) {
        if (c)
            c->setActiveSms(on);
    });
    m_sms->setObjectName(QStringLiteral("bankAccountSms"));

    return new OpsFormSection(loc.homeBankAccount(),
                              {bankRow, m_accountType, new OpsFieldPair(m_accountNumber, card), m_currency, m_owner,
                               new OpsFieldPair(m_branchCode, personnel), new OpsFieldPair(phone, mobile), address,
                               new OpsFieldPair(m_feeFrom, m_feeTo), importRef, m_sms});
}

// Shows what the user cannot edit here: account number, status, opening date and creator. The
// labels stay empty until render() fills them, and render() hides the card for a new account.
QWidget *BankAccountFormPage::buildInfoCard()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BankAccountFormController> c = m_controller;
    m_accountNo = value(QStringLiteral("bankAccountNo"), true);
    m_status = new PlainLabel;
    m_status->setObjectName(QStringLiteral("bankAccountStatus"));
    m_openingDate = value(QStringLiteral("bankAccountOpeningDate"), false);
    m_createdBy = value(QStringLiteral("bankAccountCreatedBy"), false);

    // Both buttons share one handler because toggleActive() works out the direction from the
    // current state. render() enables just the button that would change something.
    const auto toggle = [c] {
        if (c)
            fireAndForget(c->toggleActive());
    };
    m_activate = formButton(loc.dcActivate(), QStringLiteral("outlined"), QStringLiteral("check"), AppColors::primaryBlue,
                            QStringLiteral("bankAccountActivate"));
    m_deactivate = formButton(loc.dcDeactivate(), QStringLiteral("outlined"), QStringLiteral("cancel"), AppColors::red,
                              QStringLiteral("bankAccountDeactivate"));
    connect(m_activate, &QPushButton::clicked, this, toggle);
    connect(m_deactivate, &QPushButton::clicked, this, toggle);
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_activate);
    row->addWidget(m_deactivate);
    row->addStretch(1);

    auto *statusRow = new QWidget;
    auto *statusLine = new QHBoxLayout(statusRow);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->addWidget(m_status);
    statusLine->addStretch(1);

    // The permission gate wraps the two buttons alone, so the status stays readable for a user who
    // may not switch it.
    auto *cardWidget = new OpsFormSection(
        loc.bkAccountNumber(),
        {m_accountNo, caption(loc.dcAccountStatus()), statusRow, caption(loc.dcOpeningDate()), m_openingDate,
         caption(loc.dcCreatedBy()), m_createdBy, new PermissionGate(kResource, QStringLiteral("active"), buttons)});
    cardWidget->setObjectName(QStringLiteral("bankAccountInfoCard"));
    return cardWidget;
}

// Builds the row with Save, New and Delete and, beside it, the busy indicator. New has no
// permission gate, since it only empties the form and sends nothing by itself.
QWidget *BankAccountFormPage::buildActions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BankAccountFormController> c = m_controller;
    m_save = formButton(loc.homeSave(), QStringLiteral("filled"), {}, AppColors::white, QStringLiteral("bankAccountSave"));
    m_create = formButton(loc.homeCreate(), QStringLiteral("outlined"), QStringLiteral("add"), AppColors::primaryBlue,
                          QStringLiteral("bankAccountCreate"));
    m_delete = formButton(loc.sysDelete(), QStringLiteral("outlined"), {}, AppColors::red,
                          QStringLiteral("bankAccountDelete"));
    m_delete->setStyleSheet(QStringLiteral("color: %1; border-color: %1;").arg(AppColors::css(AppColors::red)));
    // The tags tie the buttons to the frame's shortcuts, which the constructor installs on the
    // shell once this row exists.
    FrameShortcuts::tag(m_save, FrameShortcuts::Action::save);
    FrameShortcuts::tag(m_create, FrameShortcuts::Action::newVoucher);
    FrameShortcuts::tag(m_delete, FrameShortcuts::Action::remove);
    connect(m_save, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->save());
    });
    connect(m_create, &QPushButton::clicked, this, [c] {
        if (c)
            c->resetForm();
    });
    connect(m_delete, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->deleteRecord());
    });
    // The gate is kept as a member because render() hides it as a whole, with the button inside.
    m_deleteGate = new PermissionGate(kResource, QStringLiteral("delete"), m_delete);
    m_readOnlyHint = recordReadOnlyHint();
    OpsFormShell::wrapWhenNarrow(m_readOnlyHint);
    // Gives the save button and the hint to the shared save logic, which needs a controller to
    // follow.
    if (c)
        followRecordSave(c.data(), m_save, m_readOnlyHint);
    m_actionButtons = OpsFormShell::actionRow(
        {m_readOnlyHint, new PermissionGate(kResource, QStringLiteral("create"), m_save), m_create, m_deleteGate});
    m_saving = new ActivityIndicator(10);
    // The indicator and the button row are separate widgets so that render() can show one in place
    // of the other.
    return OpsFormShell::actionRow({m_saving, m_actionButtons});
}

bool BankAccountFormPage::showsLoadingBody() const
{
    return m_stack->currentIndex() == 0;
}

bool BankAccountFormPage::showsErrorBody() const
{
    return m_stack->currentIndex() == 1;
}

QString BankAccountFormPage::title() const
{
    return m_title ? m_title->text() : QString();
}

// True after placeInfoCard() has put the card next to the fields.
bool BankAccountFormPage::infoBesideForm() const
{
    return m_columns->direction() != QBoxLayout::TopToBottom;
}

void BankAccountFormPage::resizeEvent(QResizeEvent *event)
{
    // The base class runs first; the new width may then cross the limit and change the layout's
    // direction.
    QWidget::resizeEvent(event);
    placeInfoCard();
}

void BankAccountFormPage::placeInfoCard()
{
    // The width must exceed the limit, so a page of exactly kSideBySideWidth stays stacked. A new
    // account stays stacked at any width, as its card is hidden and would leave nothing to put
    // beside the form.
    const bool beside = m_controller && m_controller->editing() && width() > kSideBySideWidth;
    m_columns->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// Draws the whole page from the controller's state. It runs on each changed signal, which includes
// typing in the owner field, so it must be cheap to repeat and must not depend on what the
// previous run showed.
void BankAccountFormPage::render()
{
    BankAccountFormController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    const bool stored = c->editing();
    const QString owner = c->ownerField()->text().trimmed();

    // A record that did not load gives way to why, with Retry; a refused or
    // failed save keeps the form and what was typed, the error under it.
    if (c->loading())
        m_stack->setCurrentIndex(0);
    else if (c->loadFailed())
        m_stack->setCurrentIndex(1);
    else
        m_stack->setCurrentIndex(2);
    // Set on each run, even while another page of the stack is in front, so an old message does
    // not linger for the next failure.
    m_errorBody->messageLabel()->setText(c->loadError());

    if (m_title)
        m_title->setText(stored ? loc.homeBankAccount() : loc.homeCreateBank());
    const std::optional<qint64> ledger = c->ledgerAccount();
    // The balance needs a stored record and a positive ledger id; a missing id or 0 hides the
    // action and empties the rail.
    const bool hasLedger = stored && ledger && *ledger > 0;
    m_balance->setVisible(hasLedger);
    // A blank owner goes as no name at all. Since the owner's edits raise changed, the rail
    // follows the name while it is typed.
    m_rail->setAccount(hasLedger ? ledger : std::nullopt,
                       owner.isEmpty() ? std::nullopt : std::optional<QString>(owner));

    m_localBank->setLookup(c->localBanks(), c->localBank());
    m_accountType->setValue(QVariant::fromValue(c->accountType()));
    m_currency->setLookup(c->currencies(), c->currency());
    m_sms->setValue(c->activeSms());

    m_info->setVisible(stored);
    // Isolated as left-to-right, so the digits and dashes of a number keep their order inside
    // right-to-left text.
    m_accountNo->setText(ltrIsolate(orDash(c->accountNo())));
    const bool active = c->active();
    m_status->setText(active ? loc.cgActive() : loc.cgInactive());
    // The tint colours the background alone, at an alpha of 40 out of 255, about 16 percent. The
    // text keeps the dark colour, so it stays legible over green as well as slate.
    const QColor tint = AppColors::color(active ? AppColors::green : AppColors::slate700);
    m_status->setStyleSheet(QStringLiteral("color: %1; background: rgba(%2, %3, %4, 40); border-radius: 10px;"
                                           " padding: 2px 10px; font-weight: 600;")
                                .arg(AppColors::css(AppColors::darkText))
                                .arg(tint.red())
                                .arg(tint.green())
                                .arg(tint.blue()));
    m_openingDate->setText(ltrIsolate(orDash(c->openingDate())));
    m_createdBy->setText(orDash(c->createdBy()));
    // Exactly one of the two is enabled: an active account can be deactivated, an inactive one
    // activated.
    m_activate->setEnabled(!active);
    m_deactivate->setEnabled(active);

    m_error->setText(c->errorText());
    m_error->setVisible(!c->errorText().isEmpty());
    // While the controller is busy the indicator replaces the buttons, so a second save or delete
    // cannot be clicked during the first.
    m_saving->setVisible(c->busy());
    m_actionButtons->setVisible(!c->busy());
    // Delete is shown for a stored record unless the permission level is 2. A new account has
    // nothing to delete yet.
    m_deleteGate->setVisible(stored && PermissionGate::levelOf(kResource, QStringLiteral("delete")) != 2);
    placeInfoCard();

    // Happens once, on the first run that shows the form. Without the flag each later run would
    // pull the cursor back to the bank, for example after every letter typed as the owner.
    if (!m_focused && m_stack->currentIndex() == 2) {
        m_focused = true;
        focusFirstIn(m_localBank);
    }
    // New puts the cursor back in the first field.
    if (m_focus)
        m_focus->follow(c->shownRecord(), c->loading() || c->busy());
}
