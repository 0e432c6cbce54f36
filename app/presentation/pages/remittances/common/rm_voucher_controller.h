#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/remittances/remittance_default_rate.h"
#include "presentation/shared/voucher/voucher_form_controller.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class AppLocalizations;

// The kind of a remittance voucher form: it opens on the route's "number",
// else its "id", else its "voucherNo".
VoucherFormKind rmVoucherKind(int regType, const QString &resource, const QString &collection,
                              std::function<QString(qint64)> byId, const QString &logName);

// The life of a remittance voucher form is the voucher form's; the send,
// receive and send-to-account vouchers share the agent, the parties' texts,
// the money block with its currencies and default rates, the dates, the
// identity and the locked flag. Each form adds its own fields, record keys,
// body and checks through the hooks below.
class RemittVoucherController : public VoucherFormController
{
    Q_OBJECT
public:
    RemittVoucherController(VoucherFormKind kind, std::optional<qint64> initialNumber, QObject *parent = nullptr);

    void onInit() override;

    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &agents() const { return m_agents; }
    const QList<LookupItem> &cities() const { return m_cities; }
    const QList<RemittDefaultRate> &defaultRates() const { return m_defaultRates; }
    std::optional<qint64> agentAid() const { return m_agentAid; }
    std::optional<qint64> cry() const { return m_cry; }
    std::optional<qint64> againstCry() const { return m_againstCry; }
    int sign() const { return m_sign; }
    QString date() const { return m_date; }
    QString valueDate() const { return m_valueDate; }
    double total() const { return m_total; }
    std::optional<qint64> identityId() const { return m_identityId; }
    int locked() const { return m_locked; }

    TextController *remitter() const { return m_remitter; }
    TextController *beneficiary() const { return m_beneficiary; }
    TextController *refrence() const { return m_refrence; }
    TextController *phone() const { return m_phone; }
    TextController *address() const { return m_address; }
    TextController *amount() const { return m_amount; }
    TextController *rate() const { return m_rate; }
    TextController *againstBaseRate() const { return m_againstBaseRate; }
    TextController *charge() const { return m_charge; }
    TextController *commission() const { return m_commission; }

    // A locked, sold or paid voucher keeps Delete: the server decides.
    bool canDelete() const override { return true; }

    virtual void applyDefaultRates() = 0;
    virtual void onCurrencyChanged(std::optional<qint64> id);
    virtual void onAgainstCurrencyChanged(std::optional<qint64> id);
    void onSignChanged(int sign);
    void setDate(const QString &date);
    void setValueDate(const QString &date);
    QCoro::Task<void> printDoc(const AppLocalizations &t);
    QCoro::Task<void> openAttachments(const AppLocalizations &t);
    QCoro::Task<void> pickIdentity(const AppLocalizations &t);
    virtual QCoro::Task<void> pickHistory(const AppLocalizations &t) = 0;

    // The identity row as it fills the form.
    virtual void applyIdentityRow(const QVariantMap &row);

    // The body a save sends, and the checks before it, in order.
    QVariantMap body() const override = 0;
    std::optional<QString> validate() const override;

protected:
    // The money block's figures: amount, rate, against-base rate, charge, commission.
    QList<NumberField> numberFields() const override;
    // The voucher's printable document; empty when it has none.
    virtual QString printPath(qint64 number) const = 0;
    // The money block's key in the record, and its base-rate key.
    virtual QString moneyBlockKey() const = 0;
    virtual QString baseRateKey() const = 0;
    // The key the voucher date falls back to after date and datetime.
    virtual QString dateFallbackKey() const = 0;
    // Lookups only one voucher needs: started with the others, and what the
    // returned step stores is kept only once every lookup has answered.
    virtual QCoro::Task<std::function<void()>> loadExtraLookups();
    // The subclass's own fields: from a record (after the shared fields and
    // the money block, which they may override), cleared for a new voucher,
    // and checked between the agent and the money block.
    virtual void applyOwnFields(const QVariantMap &record, const QVariantMap &moneyBlock) = 0;
    virtual void resetOwnFields() = 0;
    virtual std::optional<QString> validateOwnFields(const AppLocalizations &t) const = 0;
    // Whether a voucher needs an agent to be saved.
    virtual bool agentRequired() const { return true; }
    // Runs once a new voucher's currencies are chosen, before the default rates.
    virtual void followNewCurrencies() {}
    virtual void _recomputeTotal() = 0;
    // What the subclass's own selects hold, kept with a draft, and put back
    // (the agent is kept by the shared part).
    virtual QVariantMap draftChoices() const { return {}; }
    virtual void restoreDraftChoices(const QVariantMap &) {}

    // The currencies, the variant's extra lists, agents, cities and default rates.
    QCoro::Task<void> loadLookups() override;
    QString savedMessage(bool created) const override;
    QString deletedMessage() const override;
    QCoro::Task<bool> confirmDelete() override;
    void applySaveAnswer(const QVariant &answer, bool created) override;

    // The money block as sent: amount, currencies, sign, rates, charge, commission.
    QVariantMap moneyPayload() const;

    // The first non-blank text of the row's keys; none when all are blank.
    static std::optional<QString> firstText(const QVariantMap &row, const QStringList &keys);
    // The first ten characters of a date text; none when it is shorter.
    static std::optional<QString> datePart(const QVariant &value);
    static QVariant idValue(std::optional<qint64> id) { return id ? QVariant(*id) : QVariant(); }
    // An account's label without its code in brackets: "Name (code)" gives "Name".
    static QString accountName(const QString &label);

    QList<LookupItem> m_currencies;
    QList<LookupItem> m_agents;
    QList<LookupItem> m_cities;
    QList<RemittDefaultRate> m_defaultRates;
    std::optional<qint64> m_agentAid;
    std::optional<qint64> m_cry;
    std::optional<qint64> m_againstCry;
    int m_sign = 0;
    QString m_date;
    QString m_valueDate;
    double m_total = 0.0;
    std::optional<qint64> m_identityId;
    int m_locked = 0;

    TextController *m_remitter;
    TextController *m_beneficiary;
    TextController *m_refrence;
    TextController *m_phone;
    TextController *m_address;
    TextController *m_amount;
    TextController *m_rate;
    TextController *m_againstBaseRate;
    TextController *m_charge;
    TextController *m_commission;

private:
    void applyRecord(const QVariantMap &record) final;
    void clearFields() final;
    void startNew() final;
    void lookupsReloaded() final;
    QVariantMap draftValues() const final;
    void restoreDraftValues(const QVariantMap &values) final;
    void recomputeAfterDraft() final { _recomputeTotal(); }
    // A new voucher's currencies: the second and the first.
    void chooseFirstCurrencies();
};
