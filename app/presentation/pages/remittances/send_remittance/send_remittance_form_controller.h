#pragma once

#include "presentation/pages/remittances/common/rm_voucher_controller.h"

class RemittSettlementDetailObs;

// The send-remittance voucher: a customer's remittance through an agent,
// with its money block and the customer's receipts. Saved whole or, once
// bought, its details only; printed; attachments.
class SendRemittanceFormController : public RemittVoucherController
{
    Q_OBJECT
public:
    static constexpr int kRegType = 11;
    static constexpr qint64 kDefaultCityId = 58;

    explicit SendRemittanceFormController(std::optional<qint64> initialNumber = std::nullopt,
                                          QObject *parent = nullptr);

    const QList<LookupItem> &customers() const { return m_customers; }
    std::optional<qint64> debitAid() const { return m_debitAid; }
    qint64 cityId() const { return m_cityId; }
    double target() const { return m_target; }
    RemittSettlementDetailObs *settlement() const { return m_settlement; }
    int isOwner() const { return m_isOwner; }
    int buyed() const { return m_buyed; }

    // Only the descriptive details of a bought voucher may be saved.
    bool detailsOnly() const { return m_buyed == 1 && m_locked != 1; }
    // A bought remittance saves its details without Edit.
    bool savesWhileReadOnly() const override { return detailsOnly(); }
    // A bought voucher still changes its details; a locked one nothing.
    bool canEdit() const override { return m_locked != 1; }

    TextController *byOrder() const { return m_byOrder; }
    TextController *moreDesc() const { return m_moreDesc; }
    TextController *faxSecondId() const { return m_faxSecondId; }
    TextController *secondId() const { return m_secondId; }
    TextController *referenceId() const { return m_referenceId; }
    TextController *beneficiaryBank() const { return m_beneficiaryBank; }
    TextController *beneficiaryBanknum() const { return m_beneficiaryBanknum; }
    TextController *beneficiaryBankacc() const { return m_beneficiaryBankacc; }

    void applyDefaultRates() override;
    void onCustomerChanged(std::optional<qint64> id);
    void onAgentChanged(std::optional<qint64> id);
    void setCityId(qint64 id);
    void setIsOwner(bool owner);
    QCoro::Task<void> pickHistory(const AppLocalizations &t) override;

    // The history row as it fills the form.
    void applyHistoryRow(const QVariantMap &row);

    // The whole voucher, or of a bought one its details.
    QVariantMap body() const override;
    QVariantMap detailsPayload() const;
    std::optional<QString> validate() const override;

protected:
    std::optional<QString> saveRefusal() const override;
    // A bought voucher's details go by PATCH to their own path.
    QCoro::Task<ApiResult<QVariant>> sendChange(qint64 id, QVariantMap payload) override;
    QString printPath(qint64 number) const override;
    QString moneyBlockKey() const override;
    QString baseRateKey() const override;
    QString dateFallbackKey() const override;
    QString lockedMessage() const override;
    QCoro::Task<std::function<void()>> loadExtraLookups() override;
    void applyOwnFields(const QVariantMap &record, const QVariantMap &moneyBlock) override;
    void resetOwnFields() override;
    std::optional<QString> validateOwnFields(const AppLocalizations &t) const override;
    QList<NumberField> numberFields() const override;
    void _recomputeTotal() override;
    QVariantMap draftChoices() const override;
    void restoreDraftChoices(const QVariantMap &values) override;

private:
    QList<LookupItem> m_customers;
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
