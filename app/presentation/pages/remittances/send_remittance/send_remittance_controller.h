/*
 * Holds the state behind a remittance voucher form: lookup lists, chosen ids, typed text, money
 * results and the flags that decide what may be edited. A page reads it through const getters and
 * changes it through the handlers and setters, while document, dialog and save work is declared as
 * QCoro tasks that can suspend and finish later. Edit permissions are not stored; they are worked
 * out on each call from the locked, bought and saved-without-id flags, so changing a flag is
 * enough to change what the page offers. Typed values live in text controllers, and the total and
 * target are kept beside them as doubles.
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

// Forward declarations are enough here because these types appear only as pointers or references;
// code that dereferences them must include their full headers.
class AppLocalizations;
class RemittSettlementDetailObs;
class TextController;

// The send-remittance voucher: a customer's remittance through an agent,
// with its money block and the customer's receipts. New, load by number,
// save (whole or, once bought, details only), delete, print, attachments.
class SendRemittanceFormController : public PageController
{
    Q_OBJECT
public:
    static constexpr int kRegType = 11;
    // The starting value of m_cityId, which is a plain integer: unlike the agent or customer, the
    // city has no unset state.
    static constexpr qint64 kDefaultCityId = 58;

    // An empty initialNumber means no number was given, which stays distinct from a number of 0.
    explicit SendRemittanceFormController(std::optional<qint64> initialNumber = std::nullopt,
                                          QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    bool loadingDoc() const { return m_loadingDoc; }
    QString error() const { return m_error; }
    // The lookup getters return references to the members, so a caller that holds one across a
    // reload sees the new list, and must not outlive the controller.
    const QList<DebtorsLookupItem> &currencies() const { return m_currencies; }
    const QList<DebtorsLookupItem> &customers() const { return m_customers; }
    const QList<DebtorsLookupItem> &agents() const { return m_agents; }
    const QList<DebtorsLookupItem> &cities() const { return m_cities; }
    const QList<RemittDefaultRate> &defaultRates() const { return m_defaultRates; }
    std::optional<qint64> voucherId() const { return m_voucherId; }
    std::optional<qint64> agentAid() const { return m_agentAid; }
    std::optional<qint64> debitAid() const { return m_debitAid; }
    qint64 cityId() const { return m_cityId; }
    std::optional<qint64> cry() const { return m_cry; }
    std::optional<qint64> againstCry() const { return m_againstCry; }
    int sign() const { return m_sign; }
    QString date() const { return m_date; }
    QString valueDate() const { return m_valueDate; }
    bool readOnly() const { return m_readOnly; }
    bool openNewAfterSave() const { return m_openNewAfterSave; }
    double total() const { return m_total; }
    double target() const { return m_target; }
    // Const covers only the pointer, so a caller can change the settlement through it without this
    // class noticing.
    RemittSettlementDetailObs *settlement() const { return m_settlement; }
    std::optional<qint64> identityId() const { return m_identityId; }
    int isOwner() const { return m_isOwner; }
    int locked() const { return m_locked; }
    int buyed() const { return m_buyed; }

    // Only the descriptive details of a bought voucher may be saved.
    bool detailsOnly() const { return m_buyed == 1 && m_locked != 1; }
    // Whole-voucher editing and detailsOnly() exclude each other. With locked 0 and buyed 0 only
    // canEdit() is true, with locked 0 and buyed 1 only detailsOnly() is, and with locked 1
    // neither is.
    bool canEdit() const { return m_locked != 1 && m_buyed != 1; }
    bool isEdit() const { return m_voucherId.has_value(); }
    // The header bar offers Edit: a voucher saved without an id never does.
    bool editable() const { return (canEdit() || detailsOnly()) && !m_savedWithoutId; }

    TextController *number() const { return m_number; }
    TextController *remitter() const { return m_remitter; }
    TextController *beneficiary() const { return m_beneficiary; }
    TextController *byOrder() const { return m_byOrder; }
    TextController *refrence() const { return m_refrence; }
    TextController *moreDesc() const { return m_moreDesc; }
    TextController *faxSecondId() const { return m_faxSecondId; }
    TextController *secondId() const { return m_secondId; }
    TextController *referenceId() const { return m_referenceId; }
    TextController *beneficiaryBank() const { return m_beneficiaryBank; }
    TextController *beneficiaryBanknum() const { return m_beneficiaryBanknum; }
    TextController *beneficiaryBankacc() const { return m_beneficiaryBankacc; }
    TextController *phone() const { return m_phone; }
    TextController *address() const { return m_address; }
    TextController *amount() const { return m_amount; }
    TextController *rate() const { return m_rate; }
    TextController *againstBaseRate() const { return m_againstBaseRate; }
    TextController *charge() const { return m_charge; }
    TextController *commission() const { return m_commission; }

    void applyDefaultRates();
    QCoro::Task<void> loadDoc();
    void newDoc();
    // The coroutine keeps t as a reference, not a copy, so the caller's AppLocalizations must stay
    // alive until the task has finished. The same holds for the other tasks that take it.
    QCoro::Task<void> save(const AppLocalizations &t);
    QCoro::Task<void> saveDetailsOnly(const AppLocalizations &t);
    QCoro::Task<void> deleteRecord(const AppLocalizations &t);
    void onCustomerChanged(std::optional<qint64> id);
    void onAgentChanged(std::optional<qint64> id);
    void onCurrencyChanged(std::optional<qint64> id);
    void onAgainstCurrencyChanged(std::optional<qint64> id);
    void onSignChanged(int sign);
    void setCityId(qint64 id);
    void setIsOwner(bool owner);
    void setDate(const QString &date);
    void setValueDate(const QString &date);
    void setOpenNewAfterSave(bool on);
    void unlock();
    QCoro::Task<void> printDoc(const AppLocalizations &t);
    QCoro::Task<void> openAttachments(const AppLocalizations &t);
    QCoro::Task<void> pickIdentity(const AppLocalizations &t);
    QCoro::Task<void> pickHistory(const AppLocalizations &t);

    // The history and identity rows as they fill the form.
    void applyHistoryRow(const QVariantMap &row);
    void applyIdentityRow(const QVariantMap &row);

    QVariantMap payload() const;
    QVariantMap detailsPayload() const;
    std::optional<QString> validate(const AppLocalizations &t) const;

private:
    QCoro::Task<void> _bootstrap();
    QCoro::Task<void> _fetchDoc(qint64 number);
    void _recomputeTotal();
    void _applyRecord(const QVariantMap &record);
    void _setError(const QString &error);

    std::optional<qint64> m_initialNumber;
    // Starts true, so the controller reports loading from construction, before the lookup lists
    // hold anything.
    bool m_loading = true;
    bool m_saving = false;
    bool m_deleting = false;
    bool m_loadingDoc = false;
    QString m_error;
    QList<DebtorsLookupItem> m_currencies;
    QList<DebtorsLookupItem> m_customers;
    QList<DebtorsLookupItem> m_agents;
    QList<DebtorsLookupItem> m_cities;
    QList<RemittDefaultRate> m_defaultRates;
    // Empty means a new voucher. isEdit() tests nothing else, so setting or clearing this id moves
    // the form between new and existing, whatever the number field shows.
    std::optional<qint64> m_voucherId;
    std::optional<qint64> m_agentAid;
    std::optional<qint64> m_debitAid;
    qint64 m_cityId = kDefaultCityId;
    std::optional<qint64> m_cry;
    std::optional<qint64> m_againstCry;
    int m_sign = 0;
    QString m_date;
    QString m_valueDate;
    bool m_readOnly = false;
    bool m_openNewAfterSave = true;
    // Overrides the other flags in editable(): with locked 0 and buyed 0 canEdit() is still true,
    // yet editable() returns false once this is set.
    bool m_savedWithoutId = false;
    double m_total = 0.0;
    double m_target = 0.0;
    RemittSettlementDetailObs *m_settlement;
    std::optional<qint64> m_identityId;
    int m_isOwner = 1;
    // Compared with exactly 1 in the permission getters, as is m_buyed, so any other value counts
    // as not locked or not bought.
    int m_locked = 0;
    int m_buyed = 0;
    LatestAnswer m_docLoad;

    // These pointers, like m_settlement, have no initialiser here, so the constructor must set
    // each one before a getter hands it out.
    TextController *m_number;
    TextController *m_remitter;
    TextController *m_beneficiary;
    TextController *m_byOrder;
    TextController *m_refrence;
    TextController *m_moreDesc;
    TextController *m_faxSecondId;
    TextController *m_secondId;
    TextController *m_referenceId;
    TextController *m_beneficiaryBank;
    TextController *m_beneficiaryBanknum;
    TextController *m_beneficiaryBankacc;
    TextController *m_phone;
    TextController *m_address;
    TextController *m_amount;
    TextController *m_rate;
    TextController *m_againstBaseRate;
    TextController *m_charge;
    TextController *m_commission;
};
