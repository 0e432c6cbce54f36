#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/voucher/voucher_form_controller.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What a payment order and a receive order share: the account and the
// settlement account, the beneficiary, amount and commission, the notes, the
// dates, the users it is referred to, its two scans and its settlement. The
// two sides are its kinds; each adds its own fields and the rest of its body.
class OrderFormController : public VoucherFormController
{
    Q_OBJECT
public:
    // The values a new order starts with.
    const std::optional<QVariantMap> prefill;

    TextController *const beneficiaryCtrl;
    TextController *const amountCtrl;
    TextController *const commissionCtrl;
    TextController *const referenceCtrl;
    TextController *const remarkCtrl;
    TextController *const remarkSecretCtrl;

    // The payment side (pay requests), else the receive side.
    bool isPay() const { return m_pay; }
    QString resource() const { return kind().resource; }
    // The register's right that settling the order needs.
    QString settleResource() const;
    QString settleAction() const;

    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &accounts() const { return m_accounts; }
    const QList<LookupItem> &users() const { return m_users; }
    const QList<qint64> &referToUserIds() const { return m_referToUserIds; }
    bool doc1() const { return m_doc1; }
    bool doc2() const { return m_doc2; }
    std::optional<qint64> refGenSanad() const { return m_refGenSanad; }
    std::optional<qint64> accountId() const { return m_accountId; }
    std::optional<qint64> suggestedAccountId() const { return m_suggestedAccountId; }
    std::optional<qint64> currencyId() const { return m_currencyId; }
    int payStatus() const { return m_payStatus; }
    std::optional<qint64> payGenSanad() const { return m_payGenSanad; }
    bool accountLocked() const { return m_accountLocked; }
    QString date() const { return m_date; }
    QString time() const { return m_time; }
    QString valueDate() const { return m_valueDate; }

    bool isSettled() const;
    // The typed amount; 0 when blank or unreadable.
    double amount() const;
    // The account's label, none when no account is chosen or its list does not hold it.
    std::optional<QString> accountLabel() const;

    void setAccountId(std::optional<qint64> id);
    void setSuggestedAccountId(std::optional<qint64> id);
    void setCurrencyId(std::optional<qint64> id);
    void setValueDate(const QString &apiDate);
    void setDate(const QString &apiDate);
    void setTime(const QString &time);
    void setAccountLocked(bool value);
    void toggleReferUser(qint64 userId, bool ticked);

    void onInit() override;

    QCoro::Task<void> printVoucher();
    // Settles the order, or undoes its settlement when it is settled.
    QCoro::Task<void> settle();
    QCoro::Task<void> uploadScan(int slot);
    QCoro::Task<void> viewScan(int slot);
    QCoro::Task<void> deleteScan(int slot);

protected:
    OrderFormController(VoucherFormKind kind, bool pay, std::optional<qint64> number,
                        std::optional<QVariantMap> prefill, QObject *parent);

    // An order kind with the order routes' arguments.
    static VoucherFormKind orderKind(int regType, const QString &resource, const QString &collection,
                                     std::function<QString(qint64)> byId, const QString &logName);

    // What a side reads, clears and keeps beyond the shared fields.
    virtual void applySideRecord(const QVariantMap &) {}
    virtual void clearSideFields() {}
    virtual QVariantMap sideDraftValues() const { return {}; }
    virtual void restoreSideDraftValues(const QVariantMap &) {}
    // Where a prefill names its currency, the first present wins.
    virtual QStringList prefillCurrencyKeys() const { return {QStringLiteral("cry")}; }
    // The keys both sides send alike.
    QVariantMap sharedBody() const;

    QCoro::Task<void> loadLookups() override;
    void applyRecord(const QVariantMap &record) final;
    void clearFields() final;
    void startNew() final;
    std::optional<QString> validate() const final;
    // The amount and the commission.
    QList<NumberField> numberFields() const override;
    void showSaveRefusal(const QString &message, bool invalid) final;
    QVariantMap draftValues() const final;
    void restoreDraftValues(const QVariantMap &values) final;

private:
    void applyPrefill();
    void setDocument(int slot, bool present);
    // A scan's write whose answer was lost: the order read again shows the
    // slot as the server holds it; taken when it holds present.
    PostInDoubt::LookUp scanLookUp(qint64 orderId, int slot, bool present);
    // The profile's base currency, else the first, else none.
    std::optional<qint64> defaultCurrencyId() const;
    QList<TextController *> orderBoxes() const;

    bool m_pay;
    bool m_settling = false;
    QList<LookupItem> m_currencies;
    QList<LookupItem> m_accounts;
    QList<LookupItem> m_users;
    QList<qint64> m_referToUserIds;
    bool m_doc1 = false;
    bool m_doc2 = false;
    std::optional<qint64> m_refGenSanad;
    std::optional<qint64> m_accountId;
    std::optional<qint64> m_suggestedAccountId;
    std::optional<qint64> m_currencyId;
    int m_payStatus = 0;
    std::optional<qint64> m_payGenSanad;
    bool m_accountLocked = false;
    QString m_date;
    QString m_time;
    QString m_valueDate;
};
