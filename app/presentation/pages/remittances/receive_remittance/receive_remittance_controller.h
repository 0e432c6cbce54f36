/*
 * Holds the whole state of one receive-remittance voucher for a page: lookup lists, chosen ids,
 * dates, status flags and a TextController for each typed field. The page reads this state through
 * the const getters and sends the user's actions back through the public methods, many of which
 * are coroutines that finish later. Whether the form is new or an edit follows from m_voucherId
 * alone. Two LatestAnswer members sit beside the state so that late answers can be told from
 * current ones. Loading is on from construction, so a page has nothing to build from until it is
 * switched off.
 */
#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/remittances/remittance_default_rate.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class TextController;

// The receive-remittance voucher: a remittance an agent sent for payment here,
// with the agent buy voucher. New, load by number, save, delete, print,
// attachments; the agent's next remit number is proposed for a new voucher.
class ReceiveRemittanceFormController : public PageController
{
    Q_OBJECT
public:
    // The page passes this value to its form chrome next to the voucher id.
    static constexpr int kRegType = 13;

    // The number is optional, and the page leaves it out when it has to create the controller
    // itself.
    explicit ReceiveRemittanceFormController(std::optional<qint64> initialNumber = std::nullopt,
                                             QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    bool loadingDoc() const { return m_loadingDoc; }
    QString error() const { return m_error; }
    const QList<DebtorsLookupItem> &currencies() const { return m_currencies; }
    const QList<DebtorsLookupItem> &agents() const { return m_agents; }
    const QList<DebtorsLookupItem> &cities() const { return m_cities; }
    const QList<RemittDefaultRate> &defaultRates() const { return m_defaultRates; }
    // Empty for a new voucher; isEdit() is just a test for a value here.
    std::optional<qint64> voucherId() const { return m_voucherId; }
    std::optional<qint64> agentAid() const { return m_agentAid; }
    std::optional<qint64> cry() const { return m_cry; }
    std::optional<qint64> againstCry() const { return m_againstCry; }
    int sign() const { return m_sign; }
    QString date() const { return m_date; }
    QString valueDate() const { return m_valueDate; }
    bool readOnly() const { return m_readOnly; }
    bool openNewAfterSave() const { return m_openNewAfterSave; }
    double total() const { return m_total; }
    std::optional<qint64> cityId() const { return m_cityId; }
    std::optional<qint64> remitterCityId() const { return m_remitterCityId; }
    std::optional<qint64> identityId() const { return m_identityId; }
    // An int rather than a bool: the page shows the locked banner for exactly 1, and sold is read
    // the same way.
    int locked() const { return m_locked; }
    int sold() const { return m_sold; }
    // Empty and 0 mean the same to the page, which shows its paid banner for any other value.
    std::optional<qint64> payGenSanad() const { return m_payGenSanad; }

    bool canEdit() const;
    // Stays false for a voucher saved without an id, which is why editable() needs a flag of its
    // own to tell that case from a new voucher.
    bool isEdit() const { return m_voucherId.has_value(); }
    // The header bar offers Edit: a voucher saved without an id never does.
    bool editable() const { return canEdit() && !m_savedWithoutId; }

    // These getters hand out the live controllers, not copies of their text, so what the user
    // types is in the controller's state without passing through a setter.
    TextController *number() const { return m_number; }
    TextController *remitId() const { return m_remitId; }
    TextController *remitter() const { return m_remitter; }
    TextController *beneficiary() const { return m_beneficiary; }
    TextController *refrence() const { return m_refrence; }
    TextController *phone() const { return m_phone; }
    TextController *address() const { return m_address; }
    TextController *remitterPhone() const { return m_remitterPhone; }
    TextController *remitterAddress() const { return m_remitterAddress; }
    TextController *postCode() const { return m_postCode; }
    TextController *remitterPostCode() const { return m_remitterPostCode; }
    TextController *moreInfo() const { return m_moreInfo; }
    TextController *reasons() const { return m_reasons; }
    TextController *amount() const { return m_amount; }
    TextController *rate() const { return m_rate; }
    TextController *againstBaseRate() const { return m_againstBaseRate; }
    TextController *charge() const { return m_charge; }
    TextController *commission() const { return m_commission; }

    void applyDefaultRates();
    // Takes no number: the chrome that triggers the load is given number() as its field, so the
    // wanted number is already held here.
    QCoro::Task<void> loadDoc();
    void newDoc();
    QCoro::Task<void> save(const AppLocalizations &t);
    QCoro::Task<void> deleteRecord(const AppLocalizations &t);
    // An empty id stands for no agent chosen. The page starts the returned task and does not wait
    // for it, so the controller may change or go away before it ends.
    QCoro::Task<void> onAgentChanged(std::optional<qint64> agentAid);
    void onCurrencyChanged(std::optional<qint64> id);
    void onAgainstCurrencyChanged(std::optional<qint64> id);
    void onSignChanged(int sign);
    void setCityId(std::optional<qint64> id);
    void setRemitterCityId(std::optional<qint64> id);
    void setDate(const QString &date);
    void setValueDate(const QString &date);
    void setOpenNewAfterSave(bool on);
    void unlock();
    QCoro::Task<void> printDoc(const AppLocalizations &t);
    QCoro::Task<void> openAttachments(const AppLocalizations &t);
    QCoro::Task<void> pickIdentity(const AppLocalizations &t);
    QCoro::Task<void> pickHistory(const AppLocalizations &t);

    void applyHistoryRow(const QVariantMap &row);
    void applyIdentityRow(const QVariantMap &row);

    QVariantMap payload() const;
    std::optional<QString> validate(const AppLocalizations &t) const;
    // The remit number an agent's last-number answer proposes.
    static qint64 nextRemitNumber(const QVariant &body);

private:
    QCoro::Task<void> _bootstrap();
    QCoro::Task<void> _fetchDoc(qint64 number);
    void _recomputeTotal();
    void _applyRecord(const QVariantMap &record);
    void _setError(const QString &error);

    std::optional<qint64> m_initialNumber;
    // True from the start, so the page's first render leaves its loading body in place instead of
    // building fields on empty lookups.
    bool m_loading = true;
    bool m_saving = false;
    bool m_deleting = false;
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
    // On by default; the user turns it off with the switch at the foot of the form.
    bool m_openNewAfterSave = true;
    // Read by editable(), which it turns off even where canEdit() would allow a change.
    bool m_savedWithoutId = false;
    double m_total = 0.0;
    std::optional<qint64> m_cityId;
    std::optional<qint64> m_remitterCityId;
    std::optional<qint64> m_identityId;
    int m_locked = 0;
    int m_sold = 0;
    std::optional<qint64> m_payGenSanad;
    // Document loads and last-number requests have separate guards, so starting one does not make
    // the other's pending answer stale.
    LatestAnswer m_docLoad;
    LatestAnswer m_lastNumber;

    // The text controllers have no default value here, so the constructor must set each one before
    // a getter hands it to a field.
    TextController *m_number;
    TextController *m_remitId;
    TextController *m_remitter;
    TextController *m_beneficiary;
    TextController *m_refrence;
    TextController *m_phone;
    TextController *m_address;
    TextController *m_remitterPhone;
    TextController *m_remitterAddress;
    TextController *m_postCode;
    TextController *m_remitterPostCode;
    TextController *m_moreInfo;
    TextController *m_reasons;
    TextController *m_amount;
    TextController *m_rate;
    TextController *m_againstBaseRate;
    TextController *m_charge;
    TextController *m_commission;
};
