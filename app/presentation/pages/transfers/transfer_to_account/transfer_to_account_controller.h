#pragma once

#include "presentation/pages/transfers/common/transfer_voucher_form_controller.h"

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
// of an unknown bank deposit (2). Each mode keeps its own fields; the mode
// picks the body and the path a save goes to.
class TransferToAccountController : public TransferVoucherFormController
{
    Q_OBJECT
public:
    enum Mode { partners = 0, assets = 1, unknown = 2 };
    // The fees of mode 0, in the order of the server's keys.
    enum FeeIndex { expense = 0, revenue = 1, expense2 = 2, revenue2 = 3 };

    explicit TransferToAccountController(std::optional<qint64> initialNumber, QObject *parent = nullptr);

    // Mode 1's transfer cost and its percentage.
    TextController *const assetCost;
    TextController *const assetCostPercent;
    FlagController *const debitLock;
    FlagController *const creditLock;

    QList<LookupItem> assetAccounts() const;
    int mode() const { return m_mode; }
    bool pending() const { return m_pending; }
    bool hidden() const { return m_hidden; }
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
    void setPending(bool value);
    void setHidden(bool value);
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

    void onDebitAccountChanged(std::optional<qint64> id);
    void onCreditAccountChanged(std::optional<qint64> id);
    void onPartnersCurrencyChanged(std::optional<qint64> id);

    QCoro::Task<void> pickUnknownDeposit(const AppLocalizations &loc);
    QCoro::Task<void> pickWithdrawalCheque(const AppLocalizations &loc);
    // The deposit row a picker chose, as pickUnknownDeposit applies it.
    void applyDeposit(const QVariantMap &row);

protected:
    void lookupsReloaded() override;
    void prefill() override;
    void applyRecord(const QVariantMap &record) override;
    void clearOwnFields() override;
    QVariantMap body() const override;
    QString savePath(std::optional<qint64> id) const override;
    std::optional<QString> validate() const override;
    // The shown mode's amount and the fees or cost its body sends.
    QList<NumberField> numberFields() const override;
    // A transaction number another document carries is sent only when confirmed.
    QCoro::Task<bool> confirmBeforeSend() override;
    QVariantMap draftChoices() const override;
    void restoreDraftChoices(const QVariantMap &values) override;
    void recomputeAfterDraft() override { raiseTotals(); }

private:
    static int modeIndex(int mode) { return mode == assets || mode == unknown ? mode : partners; }
    const TransferModeFields &current() const { return m_modes.at(modeIndex(m_mode)); }
    QList<TextController *> allFields() const;
    void syncFeeCurrencies();
    QVariantMap partnersBody() const;
    QVariantMap assetsBody() const;
    QVariantMap unknownBody() const;

    int m_mode = partners;
    bool m_pending = false;
    bool m_hidden = false;
    bool m_secretDesc = true;
    int m_totalsTick = 0;
    std::array<TransferModeFields, 3> m_modes;
    std::array<TransferFee, 4> m_fees;
    std::optional<qint64> m_chequeBookStatusId;
    std::optional<qint64> m_chequeNumber;
    std::optional<qint64> m_depositId;
    QString m_depositLabel;
};
