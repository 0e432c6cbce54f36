#pragma once

#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_page_frame.h"

#include <QPointer>
#include <QWidget>

class BankVoucherFormController;
class VoucherFrameBar;
class VoucherSaveBar;
class AmountField;
class LookupSelect;
class QLabel;
class QPushButton;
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
    SystemPageScaffold *scaffold() const { return m_frame.scaffold(); }
    bool showsLoadingBody() const;
    VoucherFrameBar *bar() const { return m_frame.bar(); }
    BanksAccountBalanceRail *rail() const { return m_rail; }
    QWidget *entryBlock() const { return m_entry; }
    SystemSearchSelect *bankSelect() const;
    SystemSearchSelect *currencySelect() const;
    QPushButton *chequeButton() const { return m_cheque; }
    SystemTextField *amountField() const;
    SystemDateField *dateField() const { return m_date; }
    SystemSwitchTile *openNewSwitch() const { return m_frame.openNewSwitch(); }
    QLabel *errorLabel() const { return m_frame.errorLine(); }
    VoucherSaveBar *formActions() const { return m_frame.actions(); }

protected:
    BankVoucherPage(BankVoucherFormController *form, QWidget *parent,
                    BanksAccountBalanceRailOptions railOptions = {});

    // A part of the form's own above the entry block.
    void addAboveEntry(QWidget *part);
    // A part of the form's own under the entry block (after addEntryBlock).
    void addBelowEntry(QWidget *part);
    // A further balance under the account's, in the side panel.
    void addToSidePanel(QWidget *part);
    // The entry block under its section header; its column for the form's rows.
    QVBoxLayout *addEntryBlock(const QString &title);
    // The frame around the content with the title bar's actions; then the
    // first render.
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
    // code: a number or code (a bank voucher, a branch or account number),
    // read left to right in the language's digits.
    static SystemTextField *newText(const QString &label, TextController *text, bool required, bool code,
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
    VoucherPageFrame m_frame;
    QWidget *m_content;
    QWidget *m_side;
    QVBoxLayout *m_column;
    BanksAccountBalanceRail *m_rail;
    QWidget *m_entry = nullptr;
};
