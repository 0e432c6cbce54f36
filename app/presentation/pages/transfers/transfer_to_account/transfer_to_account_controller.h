#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/voucher/form_lookups.h"
#include "presentation/shared/voucher/voucher_life_cycle.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

class AppLocalizations;
class FlagController;
class TextController;

// The fields one mode of the transfer keeps for itself.
struct TransferModeFields
{
    std::optional<qint64> debitAid;
    std::optional<qint64> creditAid;
    std::optional<qint64> cry;
    // Modes 0 and 1 only.
    int reason = 0;
    TextController *amount = nullptr;
    TextController *remark = nullptr;
    TextController *remarkSecret = nullptr;
    TextController *bankVoucher = nullptr;
};

// One fee of the "between accounts" mode: a party's transfer cost or fee.
struct TransferFee
{
    TextController *amount = nullptr;
    TextController *percent = nullptr;
    std::optional<qint64> cry;
    std::optional<qint64> aid;
};

// A transfer to account (voucher type 12) in one of three modes: between
// accounts (0), between cash boxes and bank accounts (1), or the assignment
// of an unknown bank deposit (2). State, loading, saving and deleting.
class TransferToAccountController : public PageController
{
    Q_OBJECT
public:
    enum Mode { partners = 0, assets = 1, unknown = 2 };
    // The fees of mode 0, in the order of the server's keys.
    enum FeeIndex { expense = 0, revenue = 1, expense2 = 2, revenue2 = 3 };
    static constexpr int regType() { return 12; }

    explicit TransferToAccountController(std::optional<qint64> initialNumber, QObject *parent = nullptr);

    const std::optional<qint64> initialNumber;
    TextController *const numberCtrl;
    // Mode 1's transfer cost and its percentage.
    TextController *const assetCost;
    TextController *const assetCostPercent;
    FlagController *const currencyLock;
    FlagController *const debitLock;
    FlagController *const creditLock;

    bool loading() const { return m_loading; }
    bool saving() const { return m_life.saving(); }
    // The voucher on screen: moves on with every load and New.
    VoucherLifeCycle::Ticket shownVoucher() const { return m_life.shown(); }
    bool voucherLoading() const { return m_voucherLoading; }
    QString error() const { return m_error; }
    const QList<DebtorsLookupItem> &currencies() const { return m_currencies; }
    const QList<DebtorsLookupItem> &accounts() const { return m_accounts; }
    QList<DebtorsLookupItem> assetAccounts() const;
    std::optional<qint64> voucherId() const { return m_voucherId; }
    std::optional<qint64> documentNumber() const { return m_documentNumber; }
    bool isEdit() const { return m_voucherId.has_value(); }
    int mode() const { return m_mode; }
    QString date() const { return m_date; }
    QString time() const { return m_time; }
    bool pending() const { return m_pending; }
    bool hidden() const { return m_hidden; }
    bool readOnly() const { return m_readOnly; }
    bool locked() const { return m_locked; }
    // Read-only or locked: the fields take no input.
    bool frozen() const { return m_readOnly || m_locked; }
    bool openNewAfterSave() const { return m_openNewAfterSave; }
    bool secretDesc() const { return m_secretDesc; }
    int totalsTick() const { return m_totalsTick; }
    const TransferModeFields &fields(int mode) const { return m_modes.at(modeIndex(mode)); }
    const TransferFee &fee(int index) const { return m_fees.at(index); }
    std::optional<qint64> chequeBookStatusId() const { return m_chequeBookStatusId; }
    std::optional<qint64> chequeNumber() const { return m_chequeNumber; }
    std::optional<qint64> depositId() const { return m_depositId; }
    QString depositLabel() const { return m_depositLabel; }

    // Mode 0's fee totals: amount + cost - fee for the first party, amount +
    // fee - cost for the second.
    double firstPartyTotal() const;
    double secondPartyTotal() const;

    void setMode(int mode);
    void setDate(const QString &date);
    void setTime(const QString &time);
    void setPending(bool value);
    void setHidden(bool value);
    void setOpenNewAfterSave(bool value);
    void setSecretDesc(bool value);
    void setReason(int mode, int reason);
    void setCurrency(int mode, std::optional<qint64> id);
    void setDebitAccount(int mode, std::optional<qint64> id);
    void setCreditAccount(int mode, std::optional<qint64> id);
    void setFeeCurrency(int index, std::optional<qint64> id);
    void setFeeAccount(int index, std::optional<qint64> id);
    void setTransactionNumber(int mode, const QString &number);
    // Mode 0's amount or a fee changed: the totals follow.
    void raiseTotals();
    // The frame's edit unlock; a locked voucher stays read-only.
    void unlock();

    void onDebitAccountChanged(std::optional<qint64> id);
    void onCreditAccountChanged(std::optional<qint64> id);
    void onPartnersCurrencyChanged(std::optional<qint64> id);

    void onInit() override;
    void onClose() override;

    QCoro::Task<void> bootstrap();
    // The currencies and accounts: the server's message when one failed, Retry.
    FormLookups *lookups() const { return m_lookups; }
    QCoro::Task<void> loadVoucher();
    void newVoucher();
    std::optional<QString> validate(const AppLocalizations &loc) const;
    QVariantMap payload() const;
    QCoro::Task<void> save(const AppLocalizations &loc);
    QCoro::Task<void> deleteRecord(const AppLocalizations &loc);
    QCoro::Task<void> pickUnknownDeposit(const AppLocalizations &loc);
    QCoro::Task<void> pickWithdrawalCheque(const AppLocalizations &loc);
    // The deposit row a picker chose, as pickUnknownDeposit applies it.
    void applyDeposit(const QVariantMap &row);

    QString postEndpoint() const;
    QString putEndpoint(qint64 id) const;

private:
    static int modeIndex(int mode) { return mode == assets || mode == unknown ? mode : partners; }
    TransferModeFields &current() { return m_modes[modeIndex(m_mode)]; }
    const TransferModeFields &current() const { return m_modes.at(modeIndex(m_mode)); }
    QList<TextController *> allFields() const;
    bool applyPrefill();
    void syncFeeCurrencies();
    void applyRecord(const QVariantMap &record);
    QVariantMap partnersPayload() const;
    QVariantMap assetsPayload() const;
    QVariantMap unknownPayload() const;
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
    std::optional<qint64> m_voucherId;
    std::optional<qint64> m_documentNumber;
    int m_mode = partners;
    QString m_date;
    QString m_time;
    bool m_pending = false;
    bool m_hidden = false;
    bool m_readOnly = false;
    bool m_locked = false;
    bool m_openNewAfterSave = true;
    bool m_secretDesc = true;
    int m_totalsTick = 0;
    std::array<TransferModeFields, 3> m_modes;
    std::array<TransferFee, 4> m_fees;
    std::optional<qint64> m_chequeBookStatusId;
    std::optional<qint64> m_chequeNumber;
    std::optional<qint64> m_depositId;
    QString m_depositLabel;
};
