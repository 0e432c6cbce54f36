/*
 * Holds the state of one TT voucher on top of the shared voucher frame, and overrides the frame's
 * hooks for loading, resetting, checking, totalling and sending. The inline getters expose the
 * state for display, and changes come in through the handlers, setters and pickers. Ids stay empty
 * until they are chosen; an empty currency of the charge or the agent purchase stands for one of
 * the voucher's. A lock or a payment ends editing.
 */
#pragma once

#include "presentation/pages/remittances/common/rm_voucher_controller.h"
#include "presentation/pages/remittances/send_remittance_tt/remitt_tt_text_field.h"

#include <QByteArray>
#include <QHash>

// A forward declaration is enough, as only a pointer is kept here; code that uses the settlement's
// members needs its full header.
class RemittSettlementDetailObs;

// The send-remittance-to-a-bank-account (TT) voucher: a customer's wire to a
// beneficiary's bank account, with the remitter's identity, the money block
// with the customer's receipts and, when an agent handles the wire, an agent
// buy block. Attachments; no print.
class SendRemittanceTtFormController : public RemittVoucherController
{
    Q_OBJECT
public:
    // Goes into the voucher kind that the constructor passes to the base class.
    static constexpr int kRegType = 21;

    explicit SendRemittanceTtFormController(std::optional<qint64> initialNumber = std::nullopt,
                                            QObject *parent = nullptr);

    const QList<LookupItem> &customers() const { return m_customers; }
    const QList<LookupItem> &countries() const { return m_countries; }
    std::optional<qint64> aid() const { return m_aid; }
    std::optional<qint64> benefCityId() const { return m_benefCityId; }
    std::optional<qint64> chargeCry() const { return m_chargeCry; }
    int idType() const { return m_idType; }
    std::optional<qint64> nationality() const { return m_nationality; }
    bool isPayable() const { return m_isPayable; }
    int isOwner() const { return m_isOwner; }
    bool agentChanged() const { return m_agentChanged; }
    std::optional<qint64> payGenSanad() const { return m_payGenSanad; }
    // An empty number and 0 both mean unpaid; any other value, even a negative one, means paid.
    bool paid() const { return m_payGenSanad.value_or(0) != 0; }
    // Only as fresh as the last _recomputeTotal() or resetOwnFields().
    double target() const { return m_target; }
    RemittSettlementDetailObs *settlement() const { return m_settlement; }
    int agentBuySign() const { return m_agentBuySign; }
    std::optional<qint64> agentBuyCry() const { return m_agentBuyCry; }
    std::optional<qint64> agentBuyAgainstCry() const { return m_agentBuyAgainstCry; }
    std::optional<qint64> agentBuyChargeCry() const { return m_agentBuyChargeCry; }

    // Either condition alone is enough to refuse editing; lockedMessage() picks its text by the
    // same two.
    bool canEdit() const override { return m_locked != 1 && !paid(); }

    // The text of one row of remittTtTextFields(), by its key.
    TextController *text(const char *key) const;
    TextController *agentBuyAmount() const { return m_agentBuyAmount; }
    TextController *agentBuyRate() const { return m_agentBuyRate; }
    TextController *agentBuyAgainstBaseRate() const { return m_agentBuyAgainstBaseRate; }
    TextController *agentBuyCharge() const { return m_agentBuyCharge; }

    // May replace the rates typed by the user; it emits changed() by way of _recomputeTotal().
    void applyDefaultRates() override;
    void onCurrencyChanged(std::optional<qint64> id) override;
    void onAgainstCurrencyChanged(std::optional<qint64> id) override;
    void onCustomerChanged(std::optional<qint64> id);
    void onAgentChanged(std::optional<qint64> id);
    void setBenefCityId(std::optional<qint64> id);
    void setNationality(std::optional<qint64> id);
    void setIdType(int type);
    void setChargeCry(std::optional<qint64> id);
    void setIsPayable(bool on);
    void setIsOwner(bool owner);
    void setAgentChanged(bool on);
    void setAgentBuySign(int sign);
    void setAgentBuyCry(std::optional<qint64> id);
    void setAgentBuyAgainstCry(std::optional<qint64> id);
    void setAgentBuyChargeCry(std::optional<qint64> id);

    QCoro::Task<void> pickOrigin(const AppLocalizations &t);
    QCoro::Task<void> pickPurpose(const AppLocalizations &t);
    QCoro::Task<void> pickHistory(const AppLocalizations &t) override;
    // The picked rows as they fill the form.
    void applyHistoryRow(const QVariantMap &row);
    // Replaces the linked identity even if the row has no id, while the other fields change only
    // where the row has a value.
    void applyIdentityRow(const QVariantMap &row) override;

    QVariantMap body() const override;

protected:
    QString printPath(qint64 number) const override;
    QString moneyBlockKey() const override;
    QString baseRateKey() const override;
    QString dateFallbackKey() const override;
    QString lockedMessage() const override;
    QCoro::Task<std::function<void()>> loadExtraLookups() override;
    void applyOwnFields(const QVariantMap &record, const QVariantMap &moneyBlock) override;
    void resetOwnFields() override;
    std::optional<QString> validateOwnFields(const AppLocalizations &t) const override;
    // A voucher without an agent is valid; body() then sends neither the agent nor the agent buy
    // block.
    bool agentRequired() const override { return false; }
    void followNewCurrencies() override;
    void _recomputeTotal() override;
    QVariantMap draftChoices() const override;
    void restoreDraftChoices(const QVariantMap &values) override;
    // Also the agent's buy figures.
    QList<NumberField> numberFields() const override;

private:
    // Takes the raw value, which may be missing or no map; the agent fields are then set back to
    // the voucher's currencies.
    void applyAgentBuyBlock(const QVariant &value);
    QVariantMap agentBuyPayload() const;
    // Fills each text the row gives from the keys that the picker column names.
    void fillTexts(const QVariantMap &row, std::array<const char *, 2> RemittTtTextField::*keys);

    // Both lists are filled by the function that loadExtraLookups() returns, and they outlive a
    // reset.
    QList<LookupItem> m_customers;
    QList<LookupItem> m_countries;
    std::optional<qint64> m_aid;
    std::optional<qint64> m_benefCityId;
    // While this is empty, the against currency is used in its place.
    std::optional<qint64> m_chargeCry;
    int m_idType = 0;
    std::optional<qint64> m_nationality;
    bool m_isPayable = true;
    // A number, though setIsOwner() takes a bool: it is loaded and sent as 1 or 0.
    int m_isOwner = 1;
    bool m_agentChanged = true;
    std::optional<qint64> m_payGenSanad;
    // Base plus charge minus commission, whereas the total adds the commission.
    double m_target = 0.0;
    RemittSettlementDetailObs *m_settlement;
    int m_agentBuySign = 0;
    // The three agent currencies are independent of the voucher's once set: a later change of the
    // voucher's currency does not move them, but followNewCurrencies() does.
    std::optional<qint64> m_agentBuyCry;
    std::optional<qint64> m_agentBuyAgainstCry;
    std::optional<qint64> m_agentBuyChargeCry;

    // The table's texts by key; the ones the shared frame holds are its own.
    QHash<QByteArray, TextController *> m_texts;
    TextController *m_agentBuyAmount;
    TextController *m_agentBuyRate;
    TextController *m_agentBuyAgainstBaseRate;
    TextController *m_agentBuyCharge;
};
