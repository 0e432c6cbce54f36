/*
 * Declares the receive-remittance controller as a set of overrides on RemittVoucherController,
 * plus the state that this voucher adds. The base holds the common fields, and the overrides
 * supply keys, paths, checks and the extra values it works with. Public methods serve the page,
 * while the protected ones are hooks for the base.
 */
#pragma once

#include "presentation/pages/remittances/common/rm_voucher_controller.h"

// The receive-remittance voucher: a remittance an agent sent for payment here,
// with the agent buy voucher; printed; attachments. The agent's next remit
// number is proposed for a new voucher.
class ReceiveRemittanceFormController : public RemittVoucherController
{
    Q_OBJECT
public:
    static constexpr int kRegType = 13;

    explicit ReceiveRemittanceFormController(std::optional<qint64> initialNumber = std::nullopt,
                                             QObject *parent = nullptr);

    void onClose() override;

    std::optional<qint64> cityId() const { return m_cityId; }
    std::optional<qint64> remitterCityId() const { return m_remitterCityId; }
    int sold() const { return m_sold; }
    std::optional<qint64> payGenSanad() const { return m_payGenSanad; }

    // False once the voucher is locked, sold or has a non-zero payGenSanad.
    bool canEdit() const override;

    TextController *remitId() const { return m_remitId; }
    TextController *remitterPhone() const { return m_remitterPhone; }
    TextController *remitterAddress() const { return m_remitterAddress; }
    TextController *postCode() const { return m_postCode; }
    TextController *remitterPostCode() const { return m_remitterPostCode; }
    TextController *moreInfo() const { return m_moreInfo; }
    TextController *reasons() const { return m_reasons; }

    void applyDefaultRates() override;
    // Not an override: it also requests the agent's last remit number, so it returns a task that
    // may end after the agent has changed again.
    QCoro::Task<void> onAgentChanged(std::optional<qint64> agentAid);
    void setCityId(std::optional<qint64> id);
    void setRemitterCityId(std::optional<qint64> id);
    QCoro::Task<void> pickHistory(const AppLocalizations &t) override;

    // Public and free of any dialog, so a row can be applied without going through pickHistory().
    void applyHistoryRow(const QVariantMap &row);

    QVariantMap body() const override;
    // The remit number an agent's last-number answer proposes.
    static qint64 nextRemitNumber(const QVariant &body);

protected:
    QString printPath(qint64 number) const override;
    QString moneyBlockKey() const override;
    QString baseRateKey() const override;
    QString dateFallbackKey() const override;
    QString lockedMessage() const override;
    // This class reads its values from the record and leaves the money block unused.
    void applyOwnFields(const QVariantMap &record, const QVariantMap &moneyBlock) override;
    void resetOwnFields() override;
    std::optional<QString> validateOwnFields(const AppLocalizations &t) const override;
    QList<NumberField> numberFields() const override;
    void _recomputeTotal() override;
    QVariantMap draftChoices() const override;
    void restoreDraftChoices(const QVariantMap &values) override;

private:
    std::optional<qint64> m_cityId;
    std::optional<qint64> m_remitterCityId;
    // Compared with exactly 1 wherever it is read.
    int m_sold = 0;
    std::optional<qint64> m_payGenSanad;
    // Tickets for last-number requests; invalidating it makes a pending answer count as stale.
    LatestAnswer m_lastNumber;

    // Created in the constructor with this controller as parent, so the page must not delete them.
    TextController *m_remitId;
    TextController *m_remitterPhone;
    TextController *m_remitterAddress;
    TextController *m_postCode;
    TextController *m_remitterPostCode;
    TextController *m_moreInfo;
    TextController *m_reasons;
};
