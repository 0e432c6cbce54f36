#pragma once

#include "presentation/shared/banks/banks_account_balance_rail.h"

#include <QPointer>
#include <QWidget>

class BankVoucherFormController;
class BanksVoucherChromeBar;
class CcFormActions;
class AmountField;
class LookupSelect;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class SystemDateField;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemSwitchTile;
class SystemTextField;
class TextController;

// The shape every bank voucher form shares: the voucher frame, the balance
// rail, the entry block under its section header, the bank account and
// currency selects, the amounts, the date and remarks, the cheque button,
// the error line, the open-new switch and the save bar. A form places these
// among its own rows and renders its own fields; the rest is rendered here.
class BankVoucherPage : public QWidget
{
    Q_OBJECT
public:
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    bool showsLoadingBody() const;
    BanksVoucherChromeBar *bar() const { return m_bar; }
    BanksAccountBalanceRail *rail() const { return m_rail; }
    QWidget *entryBlock() const { return m_entry; }
    SystemSearchSelect *bankSelect() const;
    SystemSearchSelect *currencySelect() const;
    QPushButton *chequeButton() const { return m_cheque; }
    SystemTextField *amountField() const;
    SystemDateField *dateField() const { return m_date; }
    SystemSwitchTile *openNewSwitch() const { return m_openNew; }
    QLabel *errorLabel() const { return m_error; }
    CcFormActions *formActions() const { return m_actions; }

protected:
    BankVoucherPage(BankVoucherFormController *form, QWidget *parent,
                    BanksAccountBalanceRailOptions railOptions = {});

    // A part of the form's own above the entry block.
    void addAboveEntry(QWidget *part);
    // A further balance under the account's, in the side panel.
    void addToSidePanel(QWidget *part);
    // The entry block under its section header; its column for the form's rows.
    QVBoxLayout *addEntryBlock(const QString &title);
    // The save bar, the shell and the scaffold with the title bar's actions;
    // then the first render.
    void finish(const QString &title, const QList<QWidget *> &titleActions = {});
    // Common fields a form does without: kept, hidden, with the page.
    void leaveOut(const QList<QWidget *> &fields);

    // The form's own fields.
    virtual void renderOwn() = 0;
    // The cheque button's text: the prompt, and ": <id>" once one is chosen.
    void renderCheque(bool shown, std::optional<qint64> chequeId);

    static QString required(const QString &label);
    static LookupSelect *newLookup(const QString &label, const QString &objectName,
                                   std::function<void(std::optional<qint64>)> onChosen);
    static SystemTextField *newText(const QString &label, TextController *text, bool required, bool leftToRight,
                                    const QString &objectName);

    LookupSelect *m_bankSelect;
    LookupSelect *m_currencySelect;
    QPushButton *m_cheque;
    AmountField *m_amount;
    AmountField *m_expense;
    AmountField *m_revenue;
    SystemDateField *m_date;
    SystemTextField *m_remark;
    SystemTextField *m_remarkSecret;

private:
    void render();

    QPointer<BankVoucherFormController> m_form;
    SystemPageScaffold *m_scaffold = nullptr;
    QStackedWidget *m_stack;
    QWidget *m_content;
    QWidget *m_side;
    QVBoxLayout *m_column;
    BanksVoucherChromeBar *m_bar;
    BanksAccountBalanceRail *m_rail;
    QWidget *m_entry = nullptr;
    SystemSwitchTile *m_openNew;
    QLabel *m_error = nullptr;
    CcFormActions *m_actions = nullptr;
    bool m_focused = false;
};
