/*
 * Builds the entry fields for one tab of the settlement editor and keeps them in step with the
 * editor's line form. The constructor lays the fields out once, picking the set from the tab and,
 * for bank and cheque, from the pay mode. Selects, dates and dropdowns write a choice into the
 * form and notify it; the form's changed signal then runs refresh(), which replays one stored step
 * per such field. Typed fields need no step because they share a text controller with the form.
 * The remittance tab also rebuilds its list of cards on each refresh.
 */
#include "presentation/shared/remittances/remittance_ops_forms.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/remittances/remittance_settlements_editor.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/remittances/rm_card.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Keeps the order of the items, so the select lists them as the editor holds them.
QVariantList idsOf(const QList<LookupItem> &items)
{
    QVariantList ids;
    for (const LookupItem &item : items)
        ids << QVariant(item.id);
    return ids;
}

// No id becomes an invalid QVariant, which stands for no choice; an id of 0 stays a valid value
// and is not mistaken for an empty one.
QVariant idValue(const std::optional<qint64> &id)
{
    return id ? QVariant(*id) : QVariant();
}

// A code (an account or voucher number) reads left to right.
SystemTextField *textField(const QString &label, TextController *text, bool code = false,
                           bool numberKeyboard = false)
{
    SystemTextField::Options options = code ? SystemTextField::Options::code() : SystemTextField::Options();
    // Set after the preset is chosen, so the number keyboard applies to plain and code fields
    // alike.
    if (numberKeyboard)
        options.keyboardType = SystemTextFieldKeyboard::number;
    return new SystemTextField(label, text, options);
}
} // namespace

// The editor must not be null here: its form is read while the fields are built. Later its life is
// not assumed, and the callbacks hold guarded pointers instead.
RemittOpsForm::RemittOpsForm(RemittSettlementEditor *editor, RemittSettleTab tab, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_tab(tab)
{
    setObjectName(QStringLiteral("remittOpsForm"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_fields = new QWidget(this);
    m_fields->setObjectName(QStringLiteral("remittOpsFields"));
    auto *column = new QVBoxLayout(m_fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The remittance tab gets no amount or date field, just the currency, a number, a button and
    // the cards. The other tabs start with amount, currency and date, followed by their own
    // fields.
    if (m_tab == RemittSettleTab::remittance)
        addRemittanceFields(column);
    else {
        addCommonFields(column);
        addTabFields(column);
    }
    root->addWidget(m_fields);
    // Connected to the form, not to the editor, so a change of the editor's lists reaches these
    // fields only when the form is notified as well.
    connect(editor->form, &RemittLineForm::changed, this, &RemittOpsForm::refresh);
    // Needed even before anything changes: the selects made in addTabFields start with no items
    // and no value, and this first pass fills them.
    refresh();
    chainTabOrder(window());
}

void RemittOpsForm::refresh()
{
    // Stops everything below once the editor is gone. The currency step and showOpenRemitts() use
    // the editor without a test of their own and rely on this return.
    if (!m_editor)
        return;
    for (const std::function<void()> &step : std::as_const(m_refreshers))
        step();
    // The column is set by addRemittanceFields() alone, so a non-null pointer also tells that this
    // is the remittance tab.
    if (m_openRemittsColumn)
        showOpenRemitts();
}

void RemittOpsForm::addCurrencySelect(QVBoxLayout *column)
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<RemittSettlementEditor> editor = m_editor;
    // Copied by value into the label callback, so a symbol can be looked up without reaching
    // through the editor. The list is handed over just once; later refreshes set the chosen value
    // but not the items.
    const QList<LookupItem> currencies = editor->params.currencies;
    const RemittSettleTab tab = m_tab;
    auto *select = new SystemSearchSelect(
        t.homeCurrency(), idValue(editor->form->currency), idsOf(currencies),
        [currencies](const QVariant &id) { return RemittScope::currencySymbol(currencies, id.toLongLong()); },
        [editor, tab](const std::optional<QVariant> &chosen) {
            // A cleared choice is ignored, so the form keeps its last currency. The selects of
            // addTabFields differ: there a cleared choice empties the id.
            if (!editor || !chosen)
                return;
            // The currency is not written here: changeCurrency() sets it before it waits for the
            // banks. The tab goes along because the remittance tab must also search its open
            // remittances again.
            fireAndForget(editor->changeCurrency(chosen->toLongLong(), tab));
        });
    select->setObjectName(QStringLiteral("currencySelect"));
    column->addWidget(select);
    m_refreshers << [editor, select] { select->setValue(idValue(editor->form->currency)); };
}

void RemittOpsForm::addCommonFields(QVBoxLayout *column)
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittLineForm *form = m_editor->form;
    auto *amount = new AmountField(t.homeAmount(), form->amount, {}, true);
    amount->setObjectName(QStringLiteral("amountField"));
    column->addWidget(amount);
    addCurrencySelect(column);
    // The callbacks can outlive the form, so each one tests this pointer before it reads or
    // writes.
    QPointer<RemittLineForm> guard(form);
    auto *date = new SystemDateField(t.homeDate(), form->lineDate, [guard](const QString &apiDate) {
        if (!guard)
            return;
        guard->lineDate = apiDate;
        guard->notify();
    });
    date->setObjectName(QStringLiteral("lineDateField"));
    column->addWidget(date);
    // Brings the field up to date when the form's date was changed elsewhere, such as by the same
    // field on another tab.
    m_refreshers << [guard, date] {
        if (guard)
            date->setValue(guard->lineDate);
    };
}

void RemittOpsForm::addTabFields(QVBoxLayout *column)
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittSettlementEditor *editor = m_editor;
    RemittLineForm *form = editor->form;
    QPointer<RemittLineForm> guard(form);
    const bool payMode = editor->params.payMode;

    // Two guards are kept because the callbacks need different things: writing a choice takes the
    // form, while refilling a select takes the editor that holds the lists.
    QPointer<RemittSettlementEditor> editorGuard(editor);
    // A select over one of the editor's lists that sets one chosen id of the
    // form; the list may still be on its way, so it is handed over again too.
    const auto accounts = [](const RemittSettlementEditor &e) { return e.params.accounts; };
    using Rows = std::function<QList<LookupItem>(const RemittSettlementEditor &)>;
    // The helper captures locals by reference and may be called only while addTabFields() runs.
    // The callbacks made inside it live as long as the field, so they copy what they need: guards,
    // the list reader and the member pointer.
    auto select = [&](const QString &label, Rows items, std::optional<qint64> RemittLineForm::*chosen,
                      const char *name) {
        auto *field = new SystemSearchSelect(
            label, QVariant(), {}, [](const QVariant &) { return QString(); },
            [guard, chosen](const std::optional<QVariant> &value) {
                if (!guard)
                    return;
                // Clearing the select resets the form's id to empty, not to 0.
                guard.data()->*chosen = value ? std::optional<qint64>(value->toLongLong()) : std::nullopt;
                guard->notify();
            });
        field->setObjectName(QLatin1String(name));
        column->addWidget(field);
        m_refreshers << [editorGuard, field, items, chosen] {
            if (!editorGuard)
                return;
            // One snapshot of the list serves both the label lookup and the items, so the two
            // cannot disagree. An id that is not in it, for example while the list is still
            // loading, gets an empty label.
            const QList<LookupItem> rows = items(*editorGuard);
            field->setItemLabel([rows](const QVariant &id) {
                const auto item = RemittScope::findLookup(rows, id.toLongLong());
                return item ? item->label : QString();
            });
            field->setItems(idsOf(rows));
            field->setValue(idValue(editorGuard->form->*chosen));
        };
    };
    // The member pointer says which of the form's dates is edited. It is read once for the
    // starting value and again in each refresh step.
    auto date = [&](const QString &label, QString RemittLineForm::*value, const char *name) {
        auto *field = new SystemDateField(label, form->*value, [guard, value](const QString &apiDate) {
            if (!guard)
                return;
            guard.data()->*value = apiDate;
            guard->notify();
        });
        field->setObjectName(QLatin1String(name));
        column->addWidget(field);
        m_refreshers << [guard, field, value] {
            if (guard)
                field->setValue(guard.data()->*value);
        };
    };
    // Adds no refresh step: the field and the form share the controller, so text set through it
    // needs no handing over.
    auto text = [&](const QString &label, TextController *controller, const char *name, bool code = false,
                    bool number = false) {
        auto *field = textField(label, controller, code, number);
        field->setObjectName(QLatin1String(name));
        column->addWidget(field);
    };
    auto amountField = [&](const QString &label, TextController *controller, const char *name) {
        auto *field = new AmountField(label, controller, {}, true);
        field->setObjectName(QLatin1String(name));
        column->addWidget(field);
    };

    switch (m_tab) {
    case RemittSettleTab::cash:
        select(t.homeCashAccount(), &RemittSettlementEditor::cashes, &RemittLineForm::cashBox, "cashBoxSelect");
        break;
    case RemittSettleTab::bank:
        select(t.homeBankAccount(), &RemittSettlementEditor::banks, &RemittLineForm::bankAccount, "bankAccountSelect");
        if (payMode) {
            // The expense controller also serves the commission field of the payTransfer tab, so
            // an amount typed in one shows in the other.
            amountField(t.bkExpense(), form->expense, "expenseField");
            text(t.bkBankVoucher(), form->bankVoucher, "bankVoucherField", true);
            text(t.homeCustomer(), form->holder, "holderField");
            text(t.remBankName(), form->bankName, "bankNameField");
            text(t.remBenefBankAcNo(), form->accountNumber, "accountNumberField", true);
        } else {
            // The codes are not consecutive: 0, 1 and 3. They are the values stored in the form,
            // so the position in the list must not be used in their place.
            const QVariantList kinds{0, 1, 3};
            auto *deposit = new SystemDropdown(
                t.bkDepositKnown(), form->depositType, kinds,
                [guard](const QVariant &value) {
                    if (!guard)
                        return;
                    guard->depositType = value.toInt();
                    guard->notify();
                },
                [&t](const QVariant &value) {
                    // Code 3 has no case of its own and takes the default label, so a code added
                    // to the list above would show that label too until it gets a case.
                    switch (value.toInt()) {
                    case 0: return t.bkDepositUnknown();
                    case 1: return t.bkDepositKnown();
                    default: return t.bkDepositCheque();
                    }
                });
            deposit->setObjectName(QStringLiteral("depositTypeField"));
            column->addWidget(deposit);
            m_refreshers << [guard, deposit] {
                if (guard)
                    deposit->setValue(guard->depositType);
            };
            text(t.remBankBranchCode(), form->bankBranchCode, "bankBranchCodeField", true, true);
            text(t.remTxnNo(), form->txnNumber, "txnNumberField", true);
        }
        break;
    case RemittSettleTab::cheque:
        if (payMode) {
            auto *book = new QPushButton(AppIcons::icon(QStringLiteral("menu_book_outlined"), AppColors::primaryBlue),
                                         t.remChequeBook());
            book->setObjectName(QStringLiteral("chequeBookButton"));
            book->setProperty("kitButton", QStringLiteral("outlined"));
            // The button is the connection's context, so the connection ends with it. The picker
            // answers later; its result comes back through the form's notification, not through
            // this handler.
            QObject::connect(book, &QPushButton::clicked, book, [editorGuard] {
                if (editorGuard)
                    fireAndForget(editorGuard->pickChequeBook());
            });
            column->addWidget(book);
            m_refreshers << [guard, book] {
                if (!guard)
                    return;
                const QString title = AppLocalizations::of().remChequeBook();
                // The label is added only while a cheque book is chosen, so the button shows the
                // bare title before that and "title: label" afterwards.
                book->setText(guard->chequeBook ? title + QStringLiteral(": ") + guard->chequeBookLabel : title);
            };
            text(t.remChequeNo(), form->chequeNumber, "chequeNumberField", true, true);
            date(t.homeDate(), &RemittLineForm::issueDate, "issueDateField");
            date(t.remPassDate(), &RemittLineForm::passDate, "passDateField");
            text(t.homeCustomer(), form->payee, "payeeField");
            text(t.remMoreDesc(), form->description, "descriptionField");
        } else {
            // The receive side keeps its account number, holder and note in cheque-only
            // controllers, while the pay side shares payee and description with other tabs.
            select(t.remLocalBank(), &RemittSettlementEditor::localBanks, &RemittLineForm::localBank, "localBankSelect");
            text(t.remChequeNo(), form->chequeNumber, "chequeNumberField", true);
            date(t.remPassDate(), &RemittLineForm::passDate, "passDateField");
            text(t.remBankBranch(), form->bankBranch, "bankBranchField");
            text(t.remBankBranchCode(), form->bankBranchCode, "bankBranchCodeField");
            text(t.remBenefBankAcNo(), form->chequeAccountNumber, "chequeAccountNumberField", true);
            text(t.homeCustomer(), form->chequeAccountHolder, "chequeAccountHolderField");
            text(t.remMoreDesc(), form->chequeNote, "chequeNoteField");
        }
        break;
    case RemittSettleTab::transfer:
        select(t.homeCustomer(), accounts, &RemittLineForm::account, "accountSelect");
        text(t.remTxnNo(), form->txnNumber, "txnNumberField", true);
        text(t.remMoreDesc(), form->description, "descriptionField");
        text(t.remReference(), form->reference, "referenceField");
        break;
    case RemittSettleTab::payTransfer:
        // Writes the same account id as the transfer tab; the pay side shows this tab where the
        // receive side shows transfer.
        select(t.homeCustomer(), accounts, &RemittLineForm::account, "accountSelect");
        text(t.remMoreDesc(), form->description, "descriptionField");
        amountField(t.remCommission(), form->expense, "expenseField");
        text(t.remReference(), form->reference, "referenceField");
        break;
    // The braces bound the scope of the locals below; without them the jump to the next case would
    // cross their initialization and not compile.
    case RemittSettleTab::payRequest: {
        text(t.homeBeneficiary(), form->payee, "payeeField");
        QVariantList codes;
        // The upper bound is included, so the dropdown offers eight codes, 0 to 7, each named by
        // remPayTypeLabel().
        for (int code = 0; code <= 7; ++code)
            codes << code;
        auto *type = new SystemDropdown(
            t.remPayType(), form->payRequestType, codes,
            [guard](const QVariant &value) {
                if (!guard)
                    return;
                guard->payRequestType = value.toInt();
                guard->notify();
            },
            [&t](const QVariant &value) { return remPayTypeLabel(t, value.toInt()); });
        type->setObjectName(QStringLiteral("payTypeField"));
        column->addWidget(type);
        m_refreshers << [guard, type] {
            if (guard)
                type->setValue(guard->payRequestType);
        };
        text(t.remBenefBankName(), form->bankName, "bankNameField");
        text(t.remBenefBankAcNo(), form->accountNumber, "accountNumberField", true);
        text(t.remBenefBankAcHolder(), form->holder, "holderField");
        text(t.remMoreDesc(), form->description, "descriptionField");
        break;
    }
    // Not reached from the constructor, which sends this tab to addRemittanceFields().
    case RemittSettleTab::remittance:
        break;
    }
}

void RemittOpsForm::addRemittanceFields(QVBoxLayout *column)
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittSettlementEditor *editor = m_editor;
    RemittLineForm *form = editor->form;
    addCurrencySelect(column);
    auto *number = textField(t.remRemitId(), form->remitNumber, true, true);
    number->setObjectName(QStringLiteral("remitNumberField"));
    column->addWidget(number);
    QPointer<RemittSettlementEditor> guard(editor);
    auto *show = new QPushButton(t.dcShow());
    show->setObjectName(QStringLiteral("showRemittsButton"));
    show->setProperty("kitButton", QStringLiteral("outlined"));
    // Passes no number: reloadOpenRemitts() reads the typed text from the form's own controller at
    // the time of the click.
    QObject::connect(show, &QPushButton::clicked, show, [guard] {
        if (guard)
            fireAndForget(guard->reloadOpenRemitts());
    });
    column->addWidget(show);
    // Storing the column turns on the card list in refresh(). The cards go into this same layout,
    // below the button.
    m_openRemittsColumn = column;
}

void RemittOpsForm::showOpenRemitts()
{
    RemittSettlementEditor *editor = m_editor;
    RemittLineForm *form = editor->form;
    // A list of server rows, not fields: made anew, in place of the last one.
    if (m_openRemitts) {
        // A click on a card notifies the form, which leads back here while that card's handler is
        // still running. Deleting at once would destroy the card under its own handler, so the old
        // list is hidden, taken out of the layout and deleted later.
        m_openRemitts->hide();
        m_openRemittsColumn->removeWidget(m_openRemitts);
        m_openRemitts->deleteLater();
    }
    m_openRemitts = new QWidget(m_fields);
    m_openRemitts->setObjectName(QStringLiteral("openRemitts"));
    auto *column = new QVBoxLayout(m_openRemitts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_openRemittsColumn->addWidget(m_openRemitts);

    // Read once before the loop; each row is then compared with it to find the card that carries
    // the check mark.
    const QVariant selectedId = form->selectedRemitt ? form->selectedRemitt->value(QStringLiteral("id")) : QVariant();
    for (const QVariantMap &row : editor->openRemitts) {
        // The number stands in only when the row has no "id" key at all. A key that is present but
        // unreadable gives no fallback, and the title shows a dash.
        const std::optional<qint64> id = systemInt(row.contains(QStringLiteral("id")) ? row.value(QStringLiteral("id"))
                                                                                    : row.value(QStringLiteral("number")));
        const QVariant amount = systemNum(row.value(QStringLiteral("amount")));
        const QString title = QStringLiteral("#") + (id ? QString::number(*id) : QStringLiteral("—"))
                              + itemSeparator()
                              + moneyText(amount.isValid() ? std::optional<double>(amount.toDouble()) : std::nullopt);
        QString subtitle = systemStr(row.value(QStringLiteral("remitter")));
        // The beneficiary is shown only when the remitter's name is empty.
        if (subtitle.isEmpty())
            subtitle = systemStr(row.value(QStringLiteral("beneficiary")));
        QLabel *check = nullptr;
        if (form->selectedRemitt && row.value(QStringLiteral("id")) == selectedId) {
            check = new PlainLabel;
            check->setObjectName(QStringLiteral("selectedMark"));
            check->setPixmap(AppIcons::icon(QStringLiteral("check"), AppColors::primaryBlue).pixmap(QSize(18, 18)));
        }
        QPointer<RemittLineForm> formGuard(form);
        // The card keeps its own copy of the row, so a click still selects the right one after the
        // editor's list has been replaced. The mark is not moved here; it appears when the
        // notification rebuilds the cards.
        auto *card = new RmCard(title, subtitle, {}, check, [formGuard, row] {
            if (!formGuard)
                return;
            formGuard->selectedRemitt = row;
            formGuard->notify();
        });
        card->setObjectName(QStringLiteral("openRemittCard"));
        column->addWidget(card);
    }
    // The cards stand where the last ones were in the Tab order.
    chainTabOrder(window());
}
