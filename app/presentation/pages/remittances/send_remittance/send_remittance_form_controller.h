#pragma once

#include "presentation/pages/remittances/common/rm_voucher_controller.h"

class RemittSettlementDetailObs;

// The send-remittance voucher: a customer's remittance through an agent,
// with its money block and the customer's receipts. New, load by number,
// save (whole or, once bought, details only), delete, print, attachments.
class SendRemittanceFormController : public RemittVoucherController
{
    Q_OBJECT
public:
    static constexpr int kRegType = 11;
    static constexpr qint64 kDefaultCityId = 58;

    explicit SendRemittanceFormController(std::optional<qint64> initialNumber = std::nullopt,
                                          QObject *parent = nullptr);

    const QList<DebtorsLookupItem> &customers() const { return m_customers; }
    std::optional<qint64> debitAid() const { return m_debitAid; }
    qint64 cityId() const { return m_cityId; }
    double target() const { return m_target; }
    RemittSettlementDetailObs *settlement() const { return m_settlement; }
    int isOwner() const { return m_isOwner; }
    int buyed() const { return m_buyed; }

    // Only the descriptive details of a bought voucher may be saved.
    bool detailsOnly() const { return m_buyed == 1 && m_locked != 1; }
    bool canEdit() const override { return m_locked != 1 && m_buyed != 1; }
    bool editable() const override { return (canEdit() || detailsOnly()) && !m_savedWithoutId; }
    int regType() const override { return kRegType; }

    TextController *byOrder() const { return m_byOrder; }
    TextController *moreDesc() const { return m_moreDesc; }
    TextController *faxSecondId() const { return m_faxSecondId; }
    TextController *secondId() const { return m_secondId; }
    TextController *referenceId() const { return m_referenceId; }
    TextController *beneficiaryBank() const { return m_beneficiaryBank; }
    TextController *beneficiaryBanknum() const { return m_beneficiaryBanknum; }
    TextController *beneficiaryBankacc() const { return m_beneficiaryBankacc; }

    void applyDefaultRates() override;
    QCoro::Task<void> save(const AppLocalizations &t) override;
    QCoro::Task<void> saveDetailsOnly(const AppLocalizations &t);
    void onCustomerChanged(std::optional<qint64> id);
    void onAgentChanged(std::optional<qint64> id);
    void setCityId(qint64 id);
    void setIsOwner(bool owner);
    QCoro::Task<void> pickHistory(const AppLocalizations &t) override;

    // The history row as it fills the form.
    void applyHistoryRow(const QVariantMap &row);

    QVariantMap payload() const override;
    QVariantMap detailsPayload() const;

protected:
    QString docPath(qint64 number) const override;
    QString createPath() const override;
    QString printPath(qint64 number) const override;
    QString moneyBlockKey() const override;
    QString baseRateKey() const override;
    QString dateFallbackKey() const override;
    QString lockedMessage(const AppLocalizations &t) const override;
    QCoro::Task<std::function<void()>> loadExtraLookups() override;
    void logBootstrapFailure(const char *what) const override;
    void applyOwnFields(const QVariantMap &record, const QVariantMap &moneyBlock) override;
    void resetOwnFields() override;
    std::optional<QString> validateOwnFields(const AppLocalizations &t) const override;
    void _recomputeTotal() override;
    QVariantMap draftChoices() const override;
    void restoreDraftChoices(const QVariantMap &values) override;

private:
    QList<DebtorsLookupItem> m_customers;
    std::optional<qint64> m_debitAid;
    qint64 m_cityId = kDefaultCityId;
    double m_target = 0.0;
    RemittSettlementDetailObs *m_settlement;
    int m_isOwner = 1;
    int m_buyed = 0;

    TextController *m_byOrder;
    TextController *m_moreDesc;
    TextController *m_faxSecondId;
    TextController *m_secondId;
    TextController *m_referenceId;
    TextController *m_beneficiaryBank;
    TextController *m_beneficiaryBanknum;
    TextController *m_beneficiaryBankacc;
};
