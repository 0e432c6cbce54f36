/*
 * Holds the cheque's particulars, the bank and location choices and their lookup lists for the
 * receive-cheque form. A page binds its text fields to the exposed text controllers and sends
 * other choices through the setters, which update the state it renders from. The protected
 * overrides supply the shared voucher controller with this form's loading, draft, checking and
 * saving steps, including a follow-up step after the save.
 */
#pragma once

#include "presentation/pages/cash_cheque/common/cc_voucher_form_controller.h"
#include "presentation/shared/cash_cheque/cc_location_item.h"

class QWidget;

// The receive-cheque voucher: a customer's cheque that the firm takes in, with
// the cheque's particulars and the place it is kept afterwards. It may change
// only while the cheque is pending and the voucher is not locked.
class ReceiveChequeController : public CcVoucherFormController
{
    Q_OBJECT
public:
    explicit ReceiveChequeController(std::optional<qint64> initialNumber, QObject *parent = nullptr);

    qint64 status() const { return m_status; }
    const QList<LookupItem> &localBanks() const { return m_localBanks; }
    const QList<CcLocationItem> &locations() const { return m_locations; }
    std::optional<qint64> creditAid() const { return m_creditAid; }
    std::optional<qint64> localBankId() const { return m_localBankId; }
    std::optional<qint64> locationAid() const { return m_locationAid; }
    std::optional<qint64> locationType() const { return m_locationType; }
    bool inAccount() const { return m_inAccount; }
    QString date() const { return m_date; }
    QString passDate() const { return m_passDate; }

    TextController *chequeNumberController() const { return m_chequeNumber; }
    TextController *accountNumberController() const { return m_accountNumber; }
    TextController *accountOwnerController() const { return m_accountOwner; }
    TextController *bankNameController() const { return m_bankName; }
    TextController *branchController() const { return m_branch; }
    TextController *branchCodeController() const { return m_branchCode; }
    TextController *issuedForController() const { return m_issuedFor; }
    TextController *passDescController() const { return m_passDesc; }

    // Status 0 is also the starting value, so a new voucher can be edited unless it is locked.
    bool canEdit() const override { return m_status == 0 && !locked(); }

    void setCreditAid(std::optional<qint64> aid);
    void setInAccount(bool on);
    void setDate(const QString &apiDate);
    void setPassDate(const QString &apiDate);
    // Takes the whole item rather than an id because the location's type must be stored with it.
    // An empty value clears both.
    void onLocationChanged(const std::optional<CcLocationItem> &location);
    void onLocalBankChanged(std::optional<qint64> localBankId);
    // Copies one of the customer's stored banks into the cheque.
    void applyCustomerBank(const QVariantMap &bank);
    // Lets the user pick one of the credited customer's banks and copies it into the cheque. The
    // widget is passed on to the sheet as its context.
    QCoro::Task<void> fillFromCustomerBank(QWidget *context = nullptr);

    void onClose() override;
    // Gives outside callers the same map that the protected body() builds.
    QVariantMap payload() const { return body(); }

protected:
    std::optional<qint64> ownAccountAid() const override { return m_creditAid; }
    QVariantMap draftChoices() const override;
    void restoreDraftChoices(const QVariantMap &values) override;
    QCoro::Task<void> loadLookups() override;
    void applyRecord(const QVariantMap &record) override;
    void clearOwnFields() override;
    void resetDates() override;
    QVariantMap body() const override;
    std::optional<QString> saveRefusal() const override;
    std::optional<QString> validate() const override;
    // What this returns is meant as the input of afterSave(), so that step works from a copy and
    // not from fields that may have changed meanwhile.
    QVariant afterSaveInput() const override;
    QCoro::Task<std::optional<QString>> afterSave(qint64 id, QVariant input) override;

private:
    // The text fields this class adds, for steps that treat them all alike.
    QList<TextController *> ownTexts() const;

    qint64 m_status = 0;
    // Filled by loadLookups() and empty before that, so matching an id against either list finds
    // nothing until then.
    QList<LookupItem> m_localBanks;
    QList<CcLocationItem> m_locations;
    std::optional<qint64> m_creditAid;
    std::optional<qint64> m_localBankId;
    // Changes together with the type below: a location without its type is not sent after a save.
    std::optional<qint64> m_locationAid;
    std::optional<qint64> m_locationType;
    bool m_inAccount = true;
    QString m_date;
    QString m_passDate;
    // These turn null when their text controllers are destroyed, which onClose() schedules.
    QPointer<TextController> m_chequeNumber;
    QPointer<TextController> m_accountNumber;
    QPointer<TextController> m_accountOwner;
    QPointer<TextController> m_bankName;
    QPointer<TextController> m_branch;
    QPointer<TextController> m_branchCode;
    QPointer<TextController> m_issuedFor;
    QPointer<TextController> m_passDesc;
};
