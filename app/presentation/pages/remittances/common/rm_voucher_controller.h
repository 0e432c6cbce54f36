#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/remittances/remittance_default_rate.h"
#include "presentation/shared/voucher/form_lookups.h"
#include "presentation/shared/voucher/voucher_life_cycle.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class AppLocalizations;
class TextController;

// What the send and receive remittance vouchers do the same way: lookups,
// load by number with the latest-answer guard, new, save, delete, print,
// attachments and the read-only rules. The subclasses give the paths, their
// own fields and the money block's keys through the hooks below.
class RemittVoucherController : public PageController
{
    Q_OBJECT
public:
    explicit RemittVoucherController(std::optional<qint64> initialNumber, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    bool loading() const { return m_loading; }
    bool saving() const { return m_life.saving(); }
    // A save or delete runs: the header bar's navigation waits for it.
    bool busy() const { return m_life.busy(); }
    // The life cycle's ticket of the voucher on screen.
    VoucherLifeCycle::Ticket shownVoucher() const { return m_life.shown(); }
    bool createInDoubt() const { return m_life.createInDoubt(); }
    bool loadingDoc() const { return m_loadingDoc; }
    QString error() const { return m_error; }
    // The form's lookups: the server's message when one failed, Retry.
    FormLookups *lookups() const { return m_lookups; }
    const QList<DebtorsLookupItem> &currencies() const { return m_currencies; }
    const QList<DebtorsLookupItem> &agents() const { return m_agents; }
    const QList<DebtorsLookupItem> &cities() const { return m_cities; }
    const QList<RemittDefaultRate> &defaultRates() const { return m_defaultRates; }
    std::optional<qint64> voucherId() const { return m_voucherId; }
    std::optional<qint64> agentAid() const { return m_agentAid; }
    std::optional<qint64> cry() const { return m_cry; }
    std::optional<qint64> againstCry() const { return m_againstCry; }
    int sign() const { return m_sign; }
    QString date() const { return m_date; }
    QString valueDate() const { return m_valueDate; }
    bool readOnly() const { return m_readOnly; }
    bool openNewAfterSave() const { return m_life.openNewAfterSave(); }
    double total() const { return m_total; }
    std::optional<qint64> identityId() const { return m_identityId; }
    int locked() const { return m_locked; }

    virtual bool canEdit() const = 0;
    bool isEdit() const { return m_voucherId.has_value(); }
    // The header bar offers Edit: a voucher saved without an id never does.
    virtual bool editable() const { return canEdit() && !m_savedWithoutId; }
    virtual int regType() const = 0;

    TextController *number() const { return m_number; }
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

    virtual void applyDefaultRates() = 0;
    QCoro::Task<void> loadDoc();
    void newDoc();
    virtual QCoro::Task<void> save(const AppLocalizations &t);
    QCoro::Task<void> deleteRecord(const AppLocalizations &t);
    virtual void onCurrencyChanged(std::optional<qint64> id);
    virtual void onAgainstCurrencyChanged(std::optional<qint64> id);
    void onSignChanged(int sign);
    void setDate(const QString &date);
    void setValueDate(const QString &date);
    void setOpenNewAfterSave(bool on);
    void unlock();
    QCoro::Task<void> printDoc(const AppLocalizations &t);
    QCoro::Task<void> openAttachments(const AppLocalizations &t);
    QCoro::Task<void> pickIdentity(const AppLocalizations &t);
    virtual QCoro::Task<void> pickHistory(const AppLocalizations &t) = 0;

    // The identity row as it fills the form.
    virtual void applyIdentityRow(const QVariantMap &row);

    virtual QVariantMap payload() const = 0;
    std::optional<QString> validate(const AppLocalizations &t) const;

protected:
    // The voucher's server paths.
    virtual QString docPath(qint64 number) const = 0;
    virtual QString createPath() const = 0;
    virtual QString printPath(qint64 number) const = 0;
    // The money block's key in the record, and its base-rate key.
    virtual QString moneyBlockKey() const = 0;
    virtual QString baseRateKey() const = 0;
    // The key the voucher date falls back to after date and datetime.
    virtual QString dateFallbackKey() const = 0;
    virtual QString lockedMessage(const AppLocalizations &t) const = 0;
    // Lookups only one voucher needs: started with the others, and what the
    // returned step stores is kept only once every lookup has answered.
    virtual QCoro::Task<std::function<void()>> loadExtraLookups();
    virtual void logBootstrapFailure(const char *what) const = 0;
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

    // The money block as sent: amount, currencies, sign, rates, charge, commission.
    QVariantMap moneyPayload() const;
    void setError(const QString &error);

    // The first non-blank text of the row's keys; none when all are blank.
    static std::optional<QString> firstText(const QVariantMap &row, const QStringList &keys);
    // The first ten characters of a date text; none when it is shorter.
    static std::optional<QString> datePart(const QVariant &value);
    static QVariant idValue(std::optional<qint64> id) { return id ? QVariant(*id) : QVariant(); }
    // An account's label without its code in brackets: "Name (code)" gives "Name".
    static QString accountName(const QString &label);

    std::optional<qint64> m_initialNumber;
    bool m_loading = true;
    VoucherLifeCycle m_life;
    bool m_loadingDoc = false;
    QString m_error;
    QList<DebtorsLookupItem> m_currencies;
    QList<DebtorsLookupItem> m_agents;
    QList<DebtorsLookupItem> m_cities;
    QList<RemittDefaultRate> m_defaultRates;
    std::optional<qint64> m_voucherId;
    std::optional<qint64> m_agentAid;
    std::optional<qint64> m_cry;
    std::optional<qint64> m_againstCry;
    int m_sign = 0;
    QString m_date;
    QString m_valueDate;
    bool m_readOnly = false;
    bool m_savedWithoutId = false;
    double m_total = 0.0;
    std::optional<qint64> m_identityId;
    int m_locked = 0;
    LatestAnswer m_docLoad;

    TextController *m_number;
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
    QCoro::Task<void> _bootstrap();
    // The currencies, the variant's extra lists, agents, cities and default rates.
    QCoro::Task<void> loadLookups();
    // A new voucher's currencies: the second and the first.
    void chooseFirstCurrencies();
    void lookupsReloaded();
    FormLookups *m_lookups = new FormLookups([this] { return loadLookups(); }, this);
    QCoro::Task<void> fetchDoc(qint64 number);
    void _applyRecord(const QVariantMap &record);
    // After the search a doubtful create offered: the chosen voucher, if any.
    void openFound(std::optional<qint64> id);
};
