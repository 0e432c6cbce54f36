/*
 * Builds the shared form of payment and receive orders and keeps it in step with an
 * OrderFormController. Edits travel from the fields to the controller, through its text
 * controllers or through setter callbacks; the controller's changed signal then runs render(),
 * which writes the state back into the widgets. The concrete controller type decides which extra
 * fields exist. The section builders and buildSettle() must run before the first render(), since
 * that uses the widgets they create. The surrounding frame supplies the toolbar, the error line
 * and the save actions.
 */
#include "presentation/pages/orders/common/order_form_body.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/orders/common/order_form_controller.h"
#include "presentation/pages/orders/common/order_scan_slot.h"
#include "presentation/pages/orders/payment_order/payment_order_controller.h"
#include "presentation/pages/orders/receive_order/receive_order_controller.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/shared/voucher/voucher_page_frame.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/transfers/tf_lock_button.h"
#include "presentation/shared/transfers/tf_time_field.h"
#include "presentation/shared/voucher/voucher_frame_params.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_accordion.h"
#include "presentation/widgets/plain_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The lines argument becomes the field's maxLines and defaults to 1; the remark fields pass 2. The
// object name is what lets a caller find the field again when no member keeps it, as with the city
// and bank fields.
SystemTextField *orderTextField(const QString &label, TextController *controller, const QString &objectName,
                                int lines = 1, bool code = false)
{
    // A code (an account number, a SWIFT code) reads left to right.
    SystemTextFieldOptions options = code ? SystemTextFieldOptions::code() : SystemTextFieldOptions();
    options.maxLines = lines;
    auto *field = new SystemTextField(label, controller, options);
    field->setObjectName(objectName);
    return field;
}

// Changes the caption only, "Amount" becoming "Amount *"; whether the field is filled is not
// checked here.
QString orderRequired(const QString &label)
{
    return label + QStringLiteral(" *");
}
} // namespace

// Both casts are tried, and the one that does not match the controller's type gives null; the rest
// of the class uses these two pointers to tell the order kinds apart. The controller must be one
// of the two kinds, because amountSection() uses m_payment without a test whenever m_receive is
// null. The frame must not be null either, as its error line is placed in the layout below.
OrderFormBody::OrderFormBody(OrderFormController *controller, VoucherPageFrame *frame, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_payment(qobject_cast<PaymentOrderController *>(controller))
    , m_receive(qobject_cast<ReceiveOrderController *>(controller))
    , m_frame(frame)
{
    setObjectName(QStringLiteral("orderFormBody"));

    m_status = new PlainLabel;
    m_status->setObjectName(QStringLiteral("orderStatusLine"));
    m_status->setText(AppLocalizations::of().ordStatusPaid());
    m_status->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(AppColors::css(AppColors::accentBlue)));

    // The builders do more than return a section: they also fill members such as m_account and
    // m_slot1. A section left out of this list would leave its members unset for render().
    QList<QWidget *> sections{accountSection(), beneficiarySection(), amountSection(), descriptionSection()};
    if (m_receive)
        sections << businessCardSection();
    sections << scansSection();
    m_blocks = new OpsFormColumns(sections);
    m_blocks->setObjectName(QStringLiteral("orderFormBlock"));

    // Has to come before render(), which uses m_settleArea and m_settleGate without a null test.
    buildSettle();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_status);
    column->addWidget(m_blocks);
    // Adding the frame's error line to this layout makes it a child of the body, so it appears
    // right under the form; errorLine() still reaches it through the frame.
    column->addWidget(frame->errorLine());
    column->addStretch(1);

    // With the body as receiver, Qt drops this connection when the body is destroyed. The direct
    // call after it gives the first state, as the signal reports only later changes.
    connect(controller, &PageController::changed, this, &OrderFormBody::render);
    render();
}

// This and the next five accessors ask the frame on each call instead of keeping copies, so they
// need the frame to be alive.
OpsFormShell *OrderFormBody::shell() const
{
    return m_frame->shell();
}

VoucherFrameBar *OrderFormBody::chromeBar() const
{
    return m_frame->bar();
}

QLabel *OrderFormBody::errorLine() const
{
    return m_frame->errorLine();
}

SystemSwitchTile *OrderFormBody::openNewSwitch() const
{
    return m_frame->openNewSwitch();
}

QPushButton *OrderFormBody::printButton() const
{
    return m_frame->printButton();
}

VoucherSaveBar *OrderFormBody::formActions() const
{
    return m_frame->actions();
}

QWidget *OrderFormBody::accountSection()
{
    const AppLocalizations &t = AppLocalizations::of();
    OrderFormController *c = m_controller;
    const QPointer<OrderFormController> guard(c);
    // The lock is bound both ways: a toggle goes to setAccountLocked(), and a change in the
    // controller comes back through setValue(). The second connection has the lock as its context
    // object, so it ends with the lock and the lambda cannot run on a deleted one.
    auto *lock = new FlagController(c->accountLocked(), this);
    connect(lock, &FlagController::valueChanged, c, &OrderFormController::setAccountLocked);
    connect(c, &PageController::changed, lock, [lock, c] { lock->setValue(c->accountLocked()); });
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // The callback is stored in the widget and may run after the controller is gone, so it holds a
    // QPointer and tests it on each call. An empty id is passed on here, unlike in the currency
    // select.
    m_account = new LookupSelect(orderRequired(t.homeAccount()), [guard](std::optional<qint64> id) {
        if (guard)
            guard->setAccountId(id);
    });
    m_account->setObjectName(QStringLiteral("orderAccount"));
    line->addWidget(m_account, 1);
    line->addWidget(new TfLockButton(t, lock, row), 0, Qt::AlignBottom);
    // Only given a parent here and not added to the returned section. render() shows it while an
    // account is chosen and hands it the account and label.
    m_rail = new BanksAccountBalanceRail({.title = std::nullopt, .showStatement = true, .collapsible = false}, this);
    m_rail->setObjectName(QStringLiteral("orderBalanceRail"));
    m_suggested = new LookupSelect(t.ordSuggestedAccount(),
                                   [guard](std::optional<qint64> id) {
                                       if (guard)
                                           guard->setSuggestedAccountId(id);
                                   },
                                   {.enabled = true, .allowClear = true});
    m_suggested->setObjectName(QStringLiteral("orderSuggestedAccount"));
    return new OpsFormSection(t.homeAccount(), {row, m_suggested});
}

QWidget *OrderFormBody::beneficiarySection()
{
    const AppLocalizations &t = AppLocalizations::of();
    OrderFormController *c = m_controller;
    m_beneficiary = orderTextField(orderRequired(t.homeBeneficiary()), c->beneficiaryCtrl,
                                   QStringLiteral("orderBeneficiary"));
    // Receive orders stop at the name. The city and address text controllers belong to
    // PaymentOrderController, so m_payment must be tested before they are touched.
    if (!m_payment)
        return new OpsFormSection(t.homeBeneficiary(), {m_beneficiary});
    return new OpsFormSection(
        t.homeBeneficiary(),
        {m_beneficiary,
         orderTextField(t.ordBeneficiaryCity(), m_payment->beneficiaryCityCtrl,
                        QStringLiteral("orderBeneficiaryCity")),
         orderTextField(t.ordBeneficiaryAddress(), m_payment->beneficiaryAddressCtrl,
                        QStringLiteral("orderBeneficiaryAddress"))});
}

QWidget *OrderFormBody::amountSection()
{
    const AppLocalizations &t = AppLocalizations::of();
    OrderFormController *c = m_controller;
    const QPointer<OrderFormController> guard(c);
    // An empty choice is dropped, so the controller keeps the currency it had; an order cannot
    // lose its currency through this field.
    m_currency = new LookupSelect(orderRequired(t.homeCurrency()), [guard](std::optional<qint64> id) {
        if (guard && id)
            guard->setCurrencyId(id);
    });
    m_currency->setObjectName(QStringLiteral("orderCurrency"));
    m_amount = new AmountField(orderRequired(t.homeAmount()), c->amountCtrl, {});
    m_amount->setObjectName(QStringLiteral("orderAmount"));
    m_commission = new AmountField(t.ordCommission(), c->commissionCtrl, {});
    m_commission->setObjectName(QStringLiteral("orderCommission"));
    m_valueDate = new SystemDateField(t.ordValueDate(), c->valueDate(), [guard](const QString &date) {
        if (guard)
            guard->setValueDate(date);
    });
    m_valueDate->setObjectName(QStringLiteral("orderValueDate"));
    // The two kinds part here. m_vat is created only for a receive order, m_preferred and
    // m_payable only below for a payment order, which is why render() tests m_payment before it
    // touches those two.
    if (m_receive) {
        m_vat = new AmountField(t.ordVat(), m_receive->vatCtrl, {});
        m_vat->setObjectName(QStringLiteral("orderVat"));
        return new OpsFormSection(t.homeAmount(), {m_currency, m_amount, m_commission, m_vat, m_valueDate});
    }
    PaymentOrderController *pay = m_payment;
    const QPointer<PaymentOrderController> payGuard(pay);
    // The dropdown works on QVariant values, so the int methods are wrapped here and turned back
    // with toInt() in both lambdas, for storing the choice and for its label.
    QVariantList methods;
    for (int method : PaymentOrderController::orderPayMethods())
        methods << method;
    m_preferred = new SystemDropdown(
        t.ordPreferredPayment(), pay->preferredPayment(), methods,
        [payGuard](const QVariant &value) {
            if (payGuard)
                payGuard->setPreferredPayment(value.toInt());
        },
        [](const QVariant &value) { return PaymentOrderController::orderPayMethodLabel(value.toInt()); });
    m_preferred->setObjectName(QStringLiteral("orderPreferredPayment"));
    m_payable = new SystemSwitchTile(t.ordIsPayable(), pay->isPayable(), [payGuard](bool on) {
        if (payGuard)
            payGuard->setIsPayable(on);
    });
    m_payable->setObjectName(QStringLiteral("orderPayable"));
    // The account number and the SWIFT code pass true as the last argument to get the code
    // options; the bank name and the holder are ordinary text.
    auto *bank = new SystemAccordion(
        t.ordBankDetails(), QString(),
        {orderTextField(t.ordBankName(), pay->bankNameCtrl, QStringLiteral("orderBankName")),
         orderTextField(t.ordAccountNumber(), pay->bankAcNoCtrl, QStringLiteral("orderBankAcNo"), 1, true),
         orderTextField(t.ordBankAcHolder(), pay->bankAcHolderCtrl, QStringLiteral("orderBankAcHolder")),
         orderTextField(t.ordBankSwift(), pay->bankSwiftCtrl, QStringLiteral("orderBankSwift"), 1, true)});
    bank->setObjectName(QStringLiteral("orderBankDetails"));
    return new OpsFormSection(t.homeAmount(),
                              {m_currency, m_amount, m_commission, m_preferred, m_valueDate, m_payable, bank});
}

QWidget *OrderFormBody::descriptionSection()
{
    const AppLocalizations &t = AppLocalizations::of();
    OrderFormController *c = m_controller;
    const QPointer<OrderFormController> guard(c);
    m_remark = orderTextField(t.homeRemark(), c->remarkCtrl, QStringLiteral("orderRemark"), 2);
    m_date = new SystemDateField(t.homeDate(), c->date(), [guard](const QString &date) {
        if (guard)
            guard->setDate(date);
    });
    m_date->setObjectName(QStringLiteral("orderDate"));
    m_time = new TfTimeField(t.bkTime(), c->time(), [guard](const QString &time) {
        if (guard)
            guard->setTime(time);
    });
    m_time->setObjectName(QStringLiteral("orderTime"));
    // Branch users are known once the form is shown; one check row each.
    QList<QWidget *> rows;
    // The users are read once, while the form is built. render() only changes the ticks of
    // existing boxes, so a user added to the controller later gets no row.
    for (const LookupItem &user : c->users()) {
        auto *box = new QCheckBox(user.label);
        // render() reads this property to match the box to an id in referToUserIds(); without it
        // each box would be looked up as user 0.
        box->setProperty("userId", user.id);
        const qint64 userId = user.id;
        connect(box, &QCheckBox::toggled, this, [guard, userId](bool ticked) {
            if (guard)
                guard->toggleReferUser(userId, ticked);
        });
        m_referBoxes << box;
        rows << box;
    }
    m_refer = new SystemAccordion(t.ordReferUsers(), QString(), rows);
    m_refer->setObjectName(QStringLiteral("orderReferUsers"));
    return new OpsFormSection(
        t.homeDescription(),
        {orderTextField(t.ordReference(), c->referenceCtrl, QStringLiteral("orderReference")), m_remark,
         orderTextField(t.ordRemarkSecret(), c->remarkSecretCtrl, QStringLiteral("orderRemarkSecret"), 2), m_date,
         m_time, m_refer});
}

// The two false flags are only a starting state. render() calls setState() on the slot with
// whether a document is stored and whether the order can be edited.
OrderScanSlot *OrderFormBody::newSlot(const QString &title, const QString &name, std::function<void()> onUpload,
                                      std::function<void()> onView, std::function<void()> onDelete)
{
    auto *slot = new OrderScanSlot(title, false, false, std::move(onUpload), std::move(onView), std::move(onDelete));
    slot->setObjectName(name);
    return slot;
}

// Built only when m_receive is set, so m_cardBlock and m_card may be used only under that same
// test, as render() does.
QWidget *OrderFormBody::businessCardSection()
{
    const AppLocalizations &t = AppLocalizations::of();
    const QPointer<ReceiveOrderController> guard(m_receive);
    m_card = newSlot(
        t.ordBusinessCard(), QStringLiteral("orderBusinessCardSlot"),
        [guard] {
            // The guard is tested at the moment of the click. The upload is started without
            // waiting for it, so nothing after this line may assume that it has finished.
            if (guard)
                fireAndForget(guard->uploadBusinessCard());
        },
        [guard] {
            if (guard)
                fireAndForget(guard->viewBusinessCard());
        },
        [guard] {
            if (guard)
                fireAndForget(guard->deleteBusinessCard());
        });
    m_cardBlock = new OpsFormSection(t.ordBusinessCard(), {m_card});
    m_cardBlock->setObjectName(QStringLiteral("orderBusinessCard"));
    return m_cardBlock;
}

QWidget *OrderFormBody::scansSection()
{
    const AppLocalizations &t = AppLocalizations::of();
    const QPointer<OrderFormController> guard(m_controller);
    // The helper itself is gone when this function returns, but the callbacks keep their own
    // copies of the guard and the number. For number 2 the slot is named "orderScanSlot2" and its
    // three actions work on scan 2.
    auto slot = [this, guard](const QString &title, int number) {
        return newSlot(
            title, QStringLiteral("orderScanSlot%1").arg(number),
            [guard, number] {
                if (guard)
                    fireAndForget(guard->uploadScan(number));
            },
            [guard, number] {
                if (guard)
                    fireAndForget(guard->viewScan(number));
            },
            [guard, number] {
                if (guard)
                    fireAndForget(guard->deleteScan(number));
            });
    };
    m_slot1 = slot(t.ordDoc1(), 1);
    m_slot2 = slot(t.ordDoc2(), 2);
    m_scans = new OpsFormSection(t.ordScanDocs(), {m_slot1, m_slot2});
    m_scans->setObjectName(QStringLiteral("orderScans"));
    return m_scans;
}

void OrderFormBody::buildSettle()
{
    const AppLocalizations &t = AppLocalizations::of();
    OrderFormController *c = m_controller;
    const QPointer<OrderFormController> guard(c);
    // Settle and its undo share one gate; the order's state picks the button.
    auto *settleHolder = new QWidget;
    auto *settleRow = new QHBoxLayout(settleHolder);
    settleRow->setContentsMargins(0, 0, 0, 0);
    // Both buttons run this same action, so the form does not tell the controller whether to
    // settle or to undo; settle() has to work that out from the order's own state.
    auto settleAction = [guard] {
        if (guard)
            fireAndForget(guard->settle());
    };
    m_settle = new CustomButton(ButtonType::greenFill, t.ordSettle(), settleAction);
    m_settle->setObjectName(QStringLiteral("orderSettle"));
    OpsFormShell::fitToToolbar(m_settle);
    auto *unsettle = new CustomButton(ButtonType::greenFill, t.ordUnsettle(), settleAction);
    unsettle->setObjectName(QStringLiteral("orderUnsettle"));
    OpsFormShell::fitToToolbar(unsettle);
    settleRow->addWidget(m_settle);
    settleRow->addWidget(unsettle);
    // The gate wraps the holder with both buttons, so one permission covers them. Keep them inside
    // it: settleButton() and render() find them by searching the gate's children.
    m_settleGate = new PermissionGate(c->settleResource(), c->settleAction(), settleHolder);
    // Shown only for an order with an id; the gate itself hides without the right.
    // Held by the body until the frame's toolbar takes it, so showing it
    // first never opens it as a window of its own.
    m_settleArea = new QWidget(this);
    auto *settleArea = new QHBoxLayout(m_settleArea);
    settleArea->setContentsMargins(0, 0, 0, 0);
    settleArea->addWidget(m_settleGate);
}

// Gives the button on offer, or null when the area, the gate or both buttons are hidden.
// isHidden() tells whether a widget was itself hidden, not whether a parent is, so each level is
// asked separately; it also works before the window is on screen, when isVisible() would be false
// for all of them.
CustomButton *OrderFormBody::settleButton() const
{
    if (m_settleArea->isHidden() || m_settleGate->isHidden())
        return nullptr;
    const QList<CustomButton *> buttons = m_settleGate->findChildren<CustomButton *>();
    for (CustomButton *button : buttons) {
        if (!button->isHidden())
            return button;
    }
    return nullptr;
}

// Copies the whole state into the widgets on each change instead of tracking what changed, so a
// new field bound to the controller through a setter needs its line here too. It may run many
// times, also while the user is editing.
void OrderFormBody::render()
{
    OrderFormController *c = m_controller;

    m_status->setVisible(c->isSettled());
    // Inert while read-only; the disabled fields keep their text readable.
    m_blocks->setEnabled(!c->readOnly());

    // Works together with the disabled block above: Qt keeps a child disabled while its parent is,
    // so an unlocked account still cannot be changed on a read-only order.
    m_account->setOptions({.enabled = !c->accountLocked(), .allowClear = false});
    m_account->setLookup(c->accounts(), c->accountId());
    // A missing id, 0 and negative ids all count as no account. With id 0 the rail is hidden and
    // also gets an empty account, so it does not hold on to the one before; with id 12 it is shown
    // for account 12.
    const bool chosen = c->accountId().value_or(0) > 0;
    m_rail->setVisible(chosen);
    m_rail->setAccount(chosen ? c->accountId() : std::nullopt, c->accountLabel(), 0);
    m_suggested->setLookup(c->accounts(), c->suggestedAccountId());
    m_currency->setLookup(c->currencies(), c->currencyId());
    m_valueDate->setValue(c->valueDate());
    if (m_payment) {
        m_preferred->setValue(m_payment->preferredPayment());
        m_payable->setValue(m_payment->isPayable());
    }
    m_date->setValue(c->date());
    m_time->setValue(c->time());

    // Shows the number of ticked users on the accordion, so it can be read while the list is
    // closed: three ids give "3", none gives an empty subtitle rather than "0".
    const qsizetype ticked = c->referToUserIds().size();
    m_refer->setSubtitle(ticked > 0 ? QString::number(ticked) : QString());
    for (QCheckBox *box : std::as_const(m_referBoxes)) {
        // setChecked() emits toggled when the tick changes, which would call toggleReferUser() for
        // a change that came from the controller in the first place. The blocker lasts for one
        // turn of the loop, so the user's own clicks still get through.
        const QSignalBlocker quiet(box);
        box->setChecked(c->referToUserIds().contains(box->property("userId").toLongLong()));
    }

    // Scans belong to an order that is being edited, so a new one does not show the section. The
    // slot states are set even while it is hidden, which keeps them right for when it appears.
    m_scans->setVisible(c->isEdit());
    m_slot1->setState(c->doc1(), !c->readOnly());
    m_slot2->setState(c->doc2(), !c->readOnly());
    if (m_receive) {
        m_cardBlock->setVisible(c->isEdit());
        m_card->setState(m_receive->businessCardId().has_value(), !c->readOnly());
    }

    // Taking the settle area away during a save keeps the user from settling an order whose
    // changes are still on their way.
    const bool editing = c->isEdit() && !c->saving();
    m_settleArea->setVisible(editing);
    const QList<CustomButton *> settleButtons = m_settleGate->findChildren<CustomButton *>();
    // The comparison leaves exactly one of the two buttons shown. For a settled order the name
    // test is true for "orderUnsettle" and equals isSettled(), so that one shows, while the settle
    // button gives false and hides; for an unsettled order it is the reverse. This rests on the
    // object name, so renaming it in buildSettle() means changing it here as well.
    for (CustomButton *button : settleButtons)
        button->setVisible((button->objectName() == QLatin1String("orderUnsettle")) == c->isSettled());
}
