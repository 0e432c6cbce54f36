/*
 * Keeps the pay-cheque form's own state on top of the shared voucher controller: the debited
 * account, the cheque leaf, two dates, the done flag and the pass status. The page reads it
 * through the getters and sends edits through the setters. The protected overrides plug this state
 * into the shared load, draft, clear, check and save steps.
 */
#pragma once

#include "presentation/pages/cash_cheque/common/cc_voucher_form_controller.h"

// The pay-cheque voucher: a cheque the firm issues from one of its own cheque
// books to a debited account. It may change only while the cheque is pending
// and the voucher is not locked.
class PayChequeController : public CcVoucherFormController
{
    Q_OBJECT
public:
    explicit PayChequeController(std::optional<qint64> initialNumber, QObject *parent = nullptr);

    std::optional<qint64> debitAid() const { return m_debitAid; }
    std::optional<qint64> chequeBookId() const { return m_chequeBookId; }
    std::optional<qint64> chequeNumber() const { return m_chequeNumber; }
    QString chequeBookName() const { return m_chequeBookName; }
    // "Pick cheque leaf", else "<book> · Cheque number: <n>".
    QString leafButtonText() const;
    bool done() const { return m_done; }
    QString issueDate() const { return m_issueDate; }
    QString passDate() const { return m_passDate; }
    qint64 passStatus() const { return m_passStatus; }
    TextController *dearerController() const { return m_dearer; }
    TextController *descriptionController() const { return m_description; }

    // A new voucher also holds status 0, so it can be edited until it is locked or a record brings
    // another status.
    bool canEdit() const override { return m_passStatus == 0 && !locked(); }

    void setDebitAid(std::optional<qint64> aid);
    void setDone(bool done);
    void setIssueDate(const QString &apiDate);
    void setPassDate(const QString &apiDate);
    // The book and the number come together because a leaf number identifies a cheque only within
    // its book.
    void applyLeaf(qint64 bookId, const QString &bookName, qint64 chequeNumber);
    QCoro::Task<void> pickChequeBook();

    void onClose() override;
    // Gives outside callers the same map that the protected body() builds.
    QVariantMap payload() const { return body(); }

protected:
    std::optional<qint64> ownAccountAid() const override { return m_debitAid; }
    QVariantMap draftChoices() const override;
    void restoreDraftChoices(const QVariantMap &values) override;
    QCoro::Task<void> loadLookups() override;
    void applyRecord(const QVariantMap &record) override;
    void clearOwnFields() override;
    void resetDates() override;
    QVariantMap body() const override;
    std::optional<QString> saveRefusal() const override;
    std::optional<QString> validate() const override;

private:
    std::optional<qint64> m_debitAid;
    std::optional<qint64> m_chequeBookId;
    std::optional<qint64> m_chequeNumber;
    QString m_chequeBookName;
    bool m_done = false;
    QString m_issueDate;
    QString m_passDate;
    qint64 m_passStatus = 0;
    // A QPointer turns null once its text controller is destroyed, so the getter can return null
    // after that.
    QPointer<TextController> m_dearer;
    QPointer<TextController> m_description;
};
