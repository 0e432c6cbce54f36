#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>

class AppLocalizations;
class AmountField;
class LookupSelect;
class QLabel;
class QPushButton;
class QToolButton;
class SystemAccordion;
class SystemDropdown;
class SystemSwitchTile;
class SystemTextField;
class TransferFeeTotalBanner;
class TransferPartyBlock;
class TransferToAccountController;

// The fields of one mode of the transfer: amount and currency, the reason,
// the two parties (with mode 0's fees and mode 1's cost or cheque, or mode
// 2's deposit) and the description.
class TransferFieldSet : public QWidget
{
    Q_OBJECT
public:
    TransferFieldSet(const AppLocalizations &loc, TransferToAccountController *controller, int mode,
                     QWidget *parent = nullptr);

    int mode() const { return m_mode; }
    void render();

    AmountField *amountField() const { return m_amount; }
    LookupSelect *currencySelect() const { return m_currency; }
    SystemDropdown *reasonDropdown() const { return m_reason; }
    // The first party (the debit account), the second (the credit account);
    // in mode 2 the deposit's account and the account it goes to.
    TransferPartyBlock *firstParty() const { return m_first; }
    TransferPartyBlock *secondParty() const { return m_second; }
    // The parties' balances, in the order the parties read.
    QList<QWidget *> rails() const;
    // Mode 0: each party's cost %, cost, fee %, fee; mode 1: cost %, cost.
    QList<AmountField *> feeFields() const { return m_feeFields; }
    // Mode 0: the four currency and account selects of each party's fees.
    QList<LookupSelect *> feeSelects() const { return m_feeSelects; }
    QList<SystemAccordion *> feeSections() const { return m_feeSections; }
    QList<TransferFeeTotalBanner *> banners() const { return m_banners; }
    QToolButton *chequeButton() const { return m_chequeButton; }
    QLabel *chequeLine() const { return m_chequeLine; }
    QPushButton *depositButton() const { return m_depositButton; }
    QLabel *depositLine() const { return m_depositLine; }
    SystemTextField *transactionField() const { return m_transaction; }
    QPushButton *transactionButton() const { return m_transactionButton; }

private:
    QWidget *amountPart();
    QWidget *partiesPart();
    QWidget *descriptionPart();
    SystemAccordion *feeSection(const QString &title, const QList<int> &fees, bool withSelects);

    const AppLocalizations &m_loc;
    QPointer<TransferToAccountController> m_controller;
    int m_mode;
    AmountField *m_amount = nullptr;
    LookupSelect *m_currency = nullptr;
    SystemDropdown *m_reason = nullptr;
    TransferPartyBlock *m_first = nullptr;
    TransferPartyBlock *m_second = nullptr;
    QList<AmountField *> m_feeFields;
    QList<LookupSelect *> m_feeSelects;
    QList<SystemAccordion *> m_feeSections;
    QList<TransferFeeTotalBanner *> m_banners;
    QWidget *m_bannerBox = nullptr;
    QToolButton *m_chequeButton = nullptr;
    QLabel *m_chequeLine = nullptr;
    QPushButton *m_depositButton = nullptr;
    QLabel *m_depositLine = nullptr;
    SystemSwitchTile *m_secretDesc = nullptr;
    SystemTextField *m_transaction = nullptr;
    QPushButton *m_transactionButton = nullptr;
};
