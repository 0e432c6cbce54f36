#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/voucher/form_lookups.h"
#include "presentation/shared/voucher/voucher_life_cycle.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class TextController;

// One payment order (a pay request): load, new, save, delete, print, its
// settlement and its two scans. A loaded order is read-only until unlocked.
class PaymentOrderController : public PageController
{
    Q_OBJECT
public:
    PaymentOrderController(std::optional<qint64> number, std::optional<QVariantMap> prefill,
                           QObject *parent = nullptr);

    // The order to open at start and the values of a new one.
    const std::optional<qint64> number;
    const std::optional<QVariantMap> prefill;

    TextController *const numberCtrl;
    TextController *const beneficiaryCtrl;
    TextController *const beneficiaryCityCtrl;
    TextController *const beneficiaryAddressCtrl;
    TextController *const amountCtrl;
    TextController *const commissionCtrl;
    TextController *const referenceCtrl;
    TextController *const remarkCtrl;
    TextController *const remarkSecretCtrl;
    TextController *const bankNameCtrl;
    TextController *const bankAcNoCtrl;
    TextController *const bankAcHolderCtrl;
    TextController *const bankSwiftCtrl;

    // The side of the order: a payment order, the pay-request paths.
    virtual bool isPay() const { return true; }
    virtual int regType() const { return 39; }
    virtual QString resource() const { return QStringLiteral("paymentOrders"); }
    QString settleResource() const;
    QString settleAction() const;

    // The preferred payment methods offered, and how each reads.
    static QList<int> orderPayMethods() { return {0, 1, 2}; }
    static QString orderPayMethodLabel(int method);

    bool loading() const { return m_loading; }
    bool saving() const { return m_life.saving(); }
    bool busy() const { return m_life.busy(); }
    // The voucher on screen: moves on with every load and New.
    VoucherLifeCycle::Ticket shownVoucher() const { return m_life.shown(); }
    bool voucherLoading() const { return m_voucherLoading; }
    QString error() const { return m_error; }
    const QList<DebtorsLookupItem> &currencies() const { return m_currencies; }
    const QList<DebtorsLookupItem> &accounts() const { return m_accounts; }
    const QList<DebtorsLookupItem> &users() const { return m_users; }
    const QList<qint64> &referToUserIds() const { return m_referToUserIds; }
    bool doc1() const { return m_doc1; }
    bool doc2() const { return m_doc2; }
    std::optional<qint64> id() const { return m_id; }
    std::optional<qint64> refGenSanad() const { return m_refGenSanad; }
    std::optional<qint64> accountId() const { return m_accountId; }
    std::optional<qint64> suggestedAccountId() const { return m_suggestedAccountId; }
    std::optional<qint64> currencyId() const { return m_currencyId; }
    int preferredPayment() const { return m_preferredPayment; }
    bool isPayable() const { return m_isPayable; }
    int payStatus() const { return m_payStatus; }
    std::optional<qint64> payGenSanad() const { return m_payGenSanad; }
    bool blocked() const { return m_blocked; }
    bool openNewAfterSave() const { return m_openNewAfterSave; }
    bool accountLocked() const { return m_accountLocked; }
    QString date() const { return m_date; }
    QString time() const { return m_time; }
    QString valueDate() const { return m_valueDate; }

    bool isEdit() const { return m_id.has_value(); }
    bool isSettled() const;
    // The typed amount; 0 when blank or unreadable.
    double amount() const;
    // The account's label, none when no account is chosen.
    std::optional<QString> accountLabel() const;

    void setAccountId(std::optional<qint64> id);
    void setSuggestedAccountId(std::optional<qint64> id);
    void setCurrencyId(std::optional<qint64> id);
    void setPreferredPayment(int method);
    void setIsPayable(bool value);
    void setValueDate(const QString &apiDate);
    void setDate(const QString &apiDate);
    void setTime(const QString &time);
    void setOpenNewAfterSave(bool value);
    void setAccountLocked(bool value);
    // The frame's edit button.
    void unlock();
    void toggleReferUser(qint64 userId, bool ticked);

    void onInit() override;
    void onClose() override;

    QCoro::Task<void> bootstrap();
    // The currencies, accounts and users: the server's message when one failed, Retry.
    FormLookups *lookups() const { return m_lookups; }
    QCoro::Task<void> loadVoucher(qint64 id);
    // The frame's load: the typed number when above 0.
    void onLoadPressed();
    void newVoucher();
    QCoro::Task<void> save();
    QCoro::Task<void> deleteRecord();
    QCoro::Task<void> printVoucher();
    // Settles the order, or undoes its settlement when it is settled.
    QCoro::Task<void> settle();
    QCoro::Task<void> uploadScan(int slot);
    QCoro::Task<void> viewScan(int slot);
    QCoro::Task<void> deleteScan(int slot);

    // The body that save sends.
    virtual QVariantMap payload() const;

signals:
    // After every load of an order has been applied.
    void voucherLoaded();

protected:
    virtual QString byIdPath(qint64 id) const;
    virtual QString createPath() const;
    virtual QString printPath(qint64 id) const;
    virtual QString printName(qint64 id) const;
    // What a receive order reads or does beyond a payment order's fields.
    virtual void patchExtra(const QVariantMap &) {}
    virtual QCoro::Task<void> afterLoad() { co_return; }
    virtual void clearExtra() {}
    // Where a prefill names its currency, the first present wins.
    virtual QStringList prefillCurrencyKeys() const { return {QStringLiteral("cry"), QStringLiteral("currencyId")}; }

    void applyPrefill();
    void patch(const QVariantMap &record);
    void setDocument(int slot, bool present);
    // The profile's base currency, else the first, else none.
    std::optional<qint64> defaultCurrencyId() const;
    void touch() { emit changed(); }
    QList<TextController *> orderBoxes() const;
    QString displayDate(const QString &apiDate) const;

    bool m_loading = true;
    VoucherLifeCycle m_life;
    bool m_voucherLoading = false;
    bool m_printing = false;
    bool m_settling = false;
    QString m_error;
    QList<DebtorsLookupItem> m_currencies;
    QList<DebtorsLookupItem> m_accounts;
    QList<DebtorsLookupItem> m_users;
    QList<qint64> m_referToUserIds;
    bool m_doc1 = false;
    bool m_doc2 = false;
    std::optional<qint64> m_id;
    std::optional<qint64> m_refGenSanad;
    std::optional<qint64> m_accountId;
    std::optional<qint64> m_suggestedAccountId;
    std::optional<qint64> m_currencyId;
    // The three lookups, side by side.
    QCoro::Task<void> loadLookups();
    void lookupsReloaded();
    FormLookups *m_lookups = new FormLookups([this] { return loadLookups(); }, this);
    int m_preferredPayment = 0;
    bool m_isPayable = true;
    int m_payStatus = 0;
    std::optional<qint64> m_payGenSanad;
    bool m_blocked = false;
    bool m_openNewAfterSave = true;
    bool m_accountLocked = false;
    QString m_date;
    QString m_time;
    QString m_valueDate;
    LatestAnswer m_voucherLoad;
};
