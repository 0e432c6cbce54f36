#pragma once

#include "presentation/shared/remittances/remittance_settle_tab.h"
#include "presentation/shared/remittances/remittance_settlements.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class TextController;

// The add-line form of one settlement editor: a single state that every tab
// shows its own fields of, so a value typed on one tab is there on the others
// until the next successful add clears it.
class RemittLineForm : public QObject
{
    Q_OBJECT
public:
    explicit RemittLineForm(bool payMode, QObject *parent = nullptr);

    const bool payMode;

    std::optional<qint64> currency;
    std::optional<qint64> cashBox;
    std::optional<qint64> bankAccount;
    std::optional<qint64> localBank;
    std::optional<qint64> account;
    std::optional<qint64> chequeBook;
    QString chequeBookLabel;
    int depositType = 1;
    int payRequestType = 0;
    QString lineDate;
    QString passDate;
    QString issueDate;
    std::optional<QVariantMap> selectedRemitt;

    TextController *const amount;
    TextController *const txnNumber;
    TextController *const bankBranchCode;
    TextController *const chequeNumber;
    TextController *const bankBranch;
    TextController *const chequeAccountNumber;
    TextController *const chequeAccountHolder;
    TextController *const chequeNote;
    TextController *const description;
    TextController *const reference;
    TextController *const expense;
    TextController *const bankVoucher;
    TextController *const holder;
    TextController *const accountNumber;
    TextController *const bankName;
    TextController *const remitNumber;
    TextController *const payee;

    // Builds the line of tab and appends it to its list in working; false,
    // with nothing changed, when a requirement is missing. time is "HH:mm:ss".
    bool addLine(RemittSettleTab tab, RemittSettlementDetail &working, const QString &time);
    // The refusal of a number typed on tab that does not read; none when all read.
    std::optional<QString> unreadableNumber(RemittSettleTab tab) const;
    // After an add: every input empty, nothing chosen but the currency, dates today.
    void resetForm();

    // A typed number: "," removed, 0 when empty or unreadable; an integer
    // when whole, else a decimal.
    static QVariant formNumber(const QString &text);
    // The list of working that tab adds to.
    static RemittSettlementDetail::Lines &linesOf(RemittSettlementDetail &working, RemittSettleTab tab,
                                                  bool payMode);

    // Tell the views that a choice (not a typed text) changed.
    void notify() { emit changed(); }

signals:
    void changed();

private:
    bool addRemittance(RemittSettlementDetail &working, const QString &time);
    void setToday();
};
