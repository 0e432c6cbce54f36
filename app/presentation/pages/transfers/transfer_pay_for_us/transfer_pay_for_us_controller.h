#pragma once

#include "presentation/pages/transfers/common/transfer_voucher_form_controller.h"
#include "presentation/pages/transfers/transfer_pay_for_us/tf_allocation_row.h"
#include "presentation/shared/money/figure_total.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class FlagController;
class TextController;

// A pay-for-us order (voucher type 30): an amount paid on the firm's behalf
// from the payer (credit account) to the recipient (debit account), each side
// with a fee and a cost, and the allocation rows that pay it. A new order may
// come from a bank transfer request, which it then settles. A saved order
// stays on the form, read-only.
class TransferPayForUsController : public TransferVoucherFormController
{
    Q_OBJECT
public:
    explicit TransferPayForUsController(std::optional<qint64> initialNumber, QObject *parent = nullptr);

    TextController *const amount;
    TextController *const remark;
    // "expense" and "revenue": the creditor's transfer fee and cost;
    // "expense2" and "revenue2": the debtor's.
    TextController *const creditorFee;
    TextController *const creditorCost;
    TextController *const debtorFee;
    TextController *const debtorCost;
    FlagController *const payerLock;
    FlagController *const recipientLock;

    std::optional<qint64> linkedRequest() const { return m_linkedRequest; }
    std::optional<qint64> payer() const { return m_payer; }
    std::optional<qint64> recipient() const { return m_recipient; }
    std::optional<qint64> currency() const { return m_currency; }
    std::optional<qint64> status() const { return m_status; }
    bool recipientFromRequest() const { return m_recipientFromRequest; }
    const QList<TfAllocationRow> &rows() const { return m_rows; }
    FigureTotal rowsTotal() const;
    // The amount less the rows; may be negative.
    FigureTotal remain() const;

    void setCurrency(std::optional<qint64> id);
    void setPayer(std::optional<qint64> id);
    void setRecipient(std::optional<qint64> id);

    // Stores a new row (editIndex none) or replaces one; false when the row
    // was refused (its number is in the order already, or the user did not
    // confirm a number used elsewhere).
    QCoro::Task<bool> addOrUpdateRow(const AppLocalizations &loc, double rowAmount, QString rowDate,
                                     std::optional<int> editIndex, QString rowRemark, QString rowTime,
                                     QString transNo);
    void removeRow(int index);
    QCoro::Task<void> viewLinkedBankRequest(const AppLocalizations &loc);
    QCoro::Task<void> pickAssignableCustomer(const AppLocalizations &loc);

protected:
    void prefill() override;
    void applyRecord(const QVariantMap &record) override;
    void clearOwnFields() override;
    QVariantMap body() const override;
    QString savePath(std::optional<qint64> id) const override;
    std::optional<QString> validate() const override;
    // The amount, the two fees and the two costs.
    QList<NumberField> numberFields() const override;
    QVariantMap draftChoices() const override;
    void restoreDraftChoices(const QVariantMap &values) override;

private:
    QList<TextController *> orderFields() const;

    std::optional<qint64> m_linkedRequest;
    std::optional<qint64> m_payer;
    std::optional<qint64> m_recipient;
    std::optional<qint64> m_currency;
    std::optional<qint64> m_status;
    bool m_recipientFromRequest = false;
    QList<TfAllocationRow> m_rows;
};
