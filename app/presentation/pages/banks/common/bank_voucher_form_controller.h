#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/banks/bank_account_row.h"
#include "presentation/shared/voucher/form_lookups.h"
#include "presentation/shared/voucher/voucher_life_cycle.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// What sets one bank voucher form apart from its twins.
struct BankVoucherKind
{
    int regType = 0;
    QString resource;        // permission resource of save and delete
    QString collection;      // POST path; GET, PUT and DELETE add "/<id>"
    QString logName;         // names a failed start in the debug log
    // The fields refuse input while the voucher is read-only; otherwise only
    // a save is refused then.
    bool fieldsFollowReadOnly = true;
    // A loaded voucher is marked read-only (the frame offers Edit); false:
    // never.
    bool marksReadOnly = true;
    // A read-only voucher refuses a save until Edit.
    bool saveFollowsReadOnly = true;
    // The start-up lookups besides the currencies.
    bool loadsBanks = true;
    bool loadsAccounts = true;
    // A create may be followed by a new voucher (the open-new switch).
    bool offersOpenNew = true;
    // A save answered with an id loads the voucher again.
    bool reloadsAfterSave = false;
    // The frame carries the document number (for the attachments).
    bool showsDocument = true;
    // Where a create goes when not to the collection itself.
    QString createPath = {};
};

// The life of a bank voucher form: the start-up lookups (currencies, the
// firm's bank accounts, the ledger accounts), load by number, new, save
// (create or change), delete and the read-only rule. Each form adds its own
// fields, record keys, body and checks.
class BankVoucherFormController : public PageController
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    BankVoucherFormController(BankVoucherKind kind, std::optional<qint64> initialNumber, QObject *parent = nullptr);
    ~BankVoucherFormController() override;

    const BankVoucherKind &kind() const { return m_kind; }
    std::optional<qint64> initialNumber;

    // The clock of "today" and of the time a save is stamped with.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }
    QString today() const;

    bool loading() const { return m_loading; }
    bool saving() const { return m_life.saving(); }
    bool loadingVoucher() const { return m_loadingVoucher; }
    // A save or delete runs: the frame's navigation waits for it.
    bool busy() const { return m_life.busy(); }
    // The voucher on screen: moves on with every load and New.
    VoucherLifeCycle::Ticket shownVoucher() const { return m_life.shown(); }
    QString errorText() const { return m_errorText; }
    const QList<DebtorsLookupItem> &currencies() const { return m_currencies; }
    const QList<BankAccountRow> &bankRows() const { return m_bankRows; }
    const QList<DebtorsLookupItem> &bankItems() const { return m_bankItems; }
    const QList<DebtorsLookupItem> &accounts() const { return m_accounts; }

    std::optional<qint64> id() const { return m_id; }
    std::optional<qint64> sanad() const { return m_sanad; }
    std::optional<qint64> bankAid() const { return m_bankAid; }
    std::optional<qint64> cry() const { return m_cry; }
    // The form's lookups: the server's message when one failed, Retry.
    FormLookups *lookups() const { return m_lookups; }
    QString date() const { return m_date; }
    bool readOnly() const { return m_readOnly; }
    bool openNewAfterSave() const { return m_openNewAfterSave; }

    TextController *numberController() const { return m_number; }
    TextController *amountController() const { return m_amount; }
    TextController *expenseController() const { return m_expense; }
    TextController *revenueController() const { return m_revenue; }
    TextController *remarkController() const { return m_remark; }
    TextController *remarkSecretController() const { return m_remarkSecret; }

    bool isEdit() const { return m_id.has_value(); }
    // Edit-unlock is offered only for a voucher the server knows by its id.
    bool canUnlock() const { return m_id.has_value() && m_readOnly; }
    bool entryEnabled() const { return !m_kind.fieldsFollowReadOnly || !m_readOnly; }

    // The ledger account the voucher books against: credited or debited.
    virtual std::optional<qint64> ledgerAccount() const = 0;
    // The balance rail shows the ledger account rather than the bank account.
    virtual bool railOnLedgerAccount() const = 0;
    // The balance rail's account and its label.
    std::optional<qint64> railAid() const;
    std::optional<QString> railName() const;

    // Sets the bank account; its row's currency, when it has one, follows.
    virtual void onBankChanged(std::optional<qint64> aid);
    void setCry(std::optional<qint64> cry);
    // The currency the user chose.
    virtual void chooseCurrency(std::optional<qint64> cry) { setCry(cry); }
    void setDate(const QString &apiDate);
    void setOpenNewAfterSave(bool on);
    void unlockEdit();

    void onInit() override;
    void onClose() override;

    QCoro::Task<void> loadVoucher();
    void newVoucher();
    // True when the server took the voucher.
    QCoro::Task<bool> save();
    QCoro::Task<void> deleteRecord();

    QVariantMap payload() const { return _payload(); }

protected:
    virtual void applyOwnRecord(const QVariantMap &record) = 0;
    // The form's own fields back to a new voucher (the common ones are done).
    virtual void clearOwnFields() = 0;
    // The body keys of the common fields (bank account, currency, amounts,
    // remarks); a form that words them otherwise gives its own.
    virtual QVariantMap voucherFields() const;
    // The form's own body keys.
    virtual QVariantMap ownPayload() const = 0;
    // The form's own start-up lookups, loaded beside the common ones.
    virtual QCoro::Task<void> loadOwnLookups();
    virtual std::optional<QString> _validate() const = 0;
    // A last question before the body goes, asked while the save holds the
    // busy flag; false stops the save without a message.
    virtual QCoro::Task<bool> confirmBeforeSend();
    // The form's own text fields, disposed with the page.
    virtual QList<TextController *> ownTexts() const = 0;

    // The checks every form makes: first the bank account ...
    std::optional<QString> missingBank() const;
    // ... and last the amount and the currency.
    std::optional<QString> missingAmountOrCurrency() const;

    void notify() { emit changed(); }
    template<typename T>
    void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        notify();
    }
    void setErrorText(const QString &text);
    void setSanad(std::optional<qint64> sanad) { m_sanad = sanad; }
    // The id in a save's answer: a bare number (or numeric text), else its "id".
    static std::optional<qint64> answeredId(const QVariant &answer);

private:
    QCoro::Task<void> _bootstrap();
    // The currencies, banks, accounts and the variant's own lists, side by side.
    QCoro::Task<void> loadLookups();
    // After Retry: the first currency when none is chosen.
    void lookupsReloaded();
    FormLookups *m_lookups = new FormLookups([this] { return loadLookups(); }, this);
    void _applyRecord(const QVariantMap &record);
    QVariantMap _payload() const;
    void openFound(std::optional<qint64> id);
    QString byId(qint64 id) const;

    BankVoucherKind m_kind;
    Clock m_clock;
    bool m_loading = true;
    VoucherLifeCycle m_life;
    bool m_loadingVoucher = false;
    QString m_errorText;
    QList<DebtorsLookupItem> m_currencies;
    QList<BankAccountRow> m_bankRows;
    QList<DebtorsLookupItem> m_bankItems;
    QList<DebtorsLookupItem> m_accounts;
    std::optional<qint64> m_id;
    std::optional<qint64> m_sanad;
    std::optional<qint64> m_bankAid;
    std::optional<qint64> m_cry;
    QString m_date;
    bool m_readOnly = false;
    bool m_openNewAfterSave = true;
    LatestAnswer m_loads;

    QPointer<TextController> m_number;
    QPointer<TextController> m_amount;
    QPointer<TextController> m_expense;
    QPointer<TextController> m_revenue;
    QPointer<TextController> m_remark;
    QPointer<TextController> m_remarkSecret;
};
