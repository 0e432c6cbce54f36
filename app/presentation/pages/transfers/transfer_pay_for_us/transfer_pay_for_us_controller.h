#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/transfers/transfer_pay_for_us/tf_allocation_row.h"
#include "presentation/shared/voucher/form_lookups.h"
#include "presentation/shared/voucher/voucher_life_cycle.h"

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
// come from a bank transfer request, which it then settles.
class TransferPayForUsController : public PageController
{
    Q_OBJECT
public:
    static constexpr int regType() { return 30; }

    explicit TransferPayForUsController(std::optional<qint64> initialNumber, QObject *parent = nullptr);

    const std::optional<qint64> initialNumber;
    TextController *const numberCtrl;
    TextController *const amount;
    TextController *const remark;
    // "expense" and "revenue": the creditor's transfer fee and cost;
    // "expense2" and "revenue2": the debtor's.
    TextController *const creditorFee;
    TextController *const creditorCost;
    TextController *const debtorFee;
    TextController *const debtorCost;
    FlagController *const currencyLock;
    FlagController *const payerLock;
    FlagController *const recipientLock;

    bool loading() const { return m_loading; }
    bool saving() const { return m_life.saving(); }
    // The voucher on screen: moves on with every load and New.
    VoucherLifeCycle::Ticket shownVoucher() const { return m_life.shown(); }
    bool voucherLoading() const { return m_voucherLoading; }
    QString error() const { return m_error; }
    const QList<DebtorsLookupItem> &currencies() const { return m_currencies; }
    const QList<DebtorsLookupItem> &accounts() const { return m_accounts; }
    std::optional<qint64> orderId() const { return m_orderId; }
    std::optional<qint64> documentNumber() const { return m_documentNumber; }
    std::optional<qint64> linkedRequest() const { return m_linkedRequest; }
    std::optional<qint64> payer() const { return m_payer; }
    std::optional<qint64> recipient() const { return m_recipient; }
    std::optional<qint64> currency() const { return m_currency; }
    std::optional<qint64> status() const { return m_status; }
    QString date() const { return m_date; }
    QString time() const { return m_time; }
    bool readOnly() const { return m_readOnly; }
    bool locked() const { return m_locked; }
    // Read-only or locked: the order block and its rows take no input.
    bool frozen() const { return m_readOnly || m_locked; }
    // The frame's Edit is offered: a shown order that may change.
    bool canUnlock() const { return !m_locked && !m_savedWithoutId; }
    bool recipientFromRequest() const { return m_recipientFromRequest; }
    const QList<TfAllocationRow> &rows() const { return m_rows; }
    bool isEdit() const { return m_orderId.has_value(); }
    double rowsTotal() const;
    // The amount less the rows; may be negative.
    double remain() const;

    void setDate(const QString &date);
    void setTime(const QString &time);
    void setCurrency(std::optional<qint64> id);
    void setPayer(std::optional<qint64> id);
    void setRecipient(std::optional<qint64> id);
    // The frame's edit action; a locked order stays read-only.
    void unlock();

    void onInit() override;
    void onClose() override;

    QCoro::Task<void> bootstrap();
    // The currencies and accounts: the server's message when one failed, Retry.
    FormLookups *lookups() const { return m_lookups; }
    QCoro::Task<void> loadVoucher();
    void newRecord();
    std::optional<QString> validate(const AppLocalizations &loc) const;
    QVariantMap payload() const;
    QCoro::Task<void> save(const AppLocalizations &loc);
    QCoro::Task<void> deleteRecord(const AppLocalizations &loc);
    // Stores a new row (editIndex none) or replaces one; false when the row
    // was refused (its number is in the order already, or the user did not
    // confirm a number used elsewhere).
    QCoro::Task<bool> addOrUpdateRow(const AppLocalizations &loc, double rowAmount, QString rowDate,
                                     std::optional<int> editIndex, QString rowRemark, QString rowTime,
                                     QString transNo);
    void removeRow(int index);
    QCoro::Task<void> viewLinkedBankRequest(const AppLocalizations &loc);
    QCoro::Task<void> pickAssignableCustomer(const AppLocalizations &loc);

private:
    QList<TextController *> orderFields() const;
    bool applyPrefill();
    void applyRecord(const QVariantMap &record);
    void setError(const QString &text);

    bool m_loading = true;
    VoucherLifeCycle m_life;
    LatestAnswer m_voucherLoad;
    bool m_voucherLoading = false;
    QString m_error;
    // The currencies and accounts, side by side.
    QCoro::Task<void> loadLookups();
    void lookupsReloaded();
    FormLookups *m_lookups = new FormLookups([this] { return loadLookups(); }, this);
    QList<DebtorsLookupItem> m_currencies;
    QList<DebtorsLookupItem> m_accounts;
    std::optional<qint64> m_orderId;
    std::optional<qint64> m_documentNumber;
    std::optional<qint64> m_linkedRequest;
    std::optional<qint64> m_payer;
    std::optional<qint64> m_recipient;
    std::optional<qint64> m_currency;
    std::optional<qint64> m_status;
    QString m_date;
    QString m_time;
    bool m_readOnly = false;
    bool m_locked = false;
    // A create the server took without telling its id: nothing more is sent
    // for it, or it would be created twice.
    bool m_savedWithoutId = false;
    bool m_recipientFromRequest = false;
    QList<TfAllocationRow> m_rows;
};
