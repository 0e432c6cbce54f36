#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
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

// What sets one voucher form of this area apart from its twins.
struct CcVoucherKind
{
    int regType = 0;
    QString resource;                       // permission resource of save and delete
    QString collection;                     // POST path
    std::function<QString(qint64)> byId;    // GET, PUT and DELETE path
    QString logName;                        // names a failed start in the debug log
    bool receive = true;                    // net amount direction
};

// The life of a cash or cheque voucher form: start-up lookups, load by number,
// new, save (create or change), delete, the payer/receiver identity and the
// read-only and locked rules. Each form adds its own fields, record keys,
// body, checks and refusals.
class CcVoucherFormController : public PageController
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    CcVoucherFormController(CcVoucherKind kind, std::optional<qint64> initialNumber, QObject *parent = nullptr);
    ~CcVoucherFormController() override;

    const CcVoucherKind &kind() const { return m_kind; }
    std::optional<qint64> initialNumber;

    // The clock of "today" and of the time a save is stamped with.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }
    QString today() const;

    bool loading() const { return m_loading; }
    // The form's lookups: the server's message when one failed, Retry.
    FormLookups *lookups() const { return m_lookups; }
    bool saving() const { return m_life.saving(); }
    bool loadingVoucher() const { return m_loadingVoucher; }
    bool deleting() const { return m_life.deleting(); }
    // A save or delete runs: the frame's navigation waits for it.
    bool busy() const { return m_life.busy(); }
    // The voucher on screen: moves on with every load and New.
    VoucherLifeCycle::Ticket shownVoucher() const { return m_life.shown(); }
    bool createInDoubt() const { return m_life.createInDoubt(); }
    QString errorText() const { return m_errorText; }
    const QList<DebtorsLookupItem> &currencies() const { return m_currencies; }
    const QList<DebtorsLookupItem> &accounts() const { return m_accounts; }

    std::optional<qint64> id() const { return m_id; }
    std::optional<qint64> sanad() const { return m_sanad; }
    std::optional<qint64> cry() const { return m_cry; }
    int isOwner() const { return m_isOwner; }
    std::optional<qint64> identityId() const { return m_identityId; }
    QString identityName() const { return m_identityName; }
    bool readOnly() const { return m_readOnly; }
    bool locked() const { return m_locked; }
    bool openNewAfterSave() const { return m_life.openNewAfterSave(); }
    int revision() const { return m_revision; }

    TextController *numberController() const { return m_number; }
    TextController *amountController() const { return m_amount; }
    TextController *expenseController() const { return m_expense; }
    TextController *revenueController() const { return m_revenue; }
    TextController *remarkSecretController() const { return m_remarkSecret; }

    bool isEdit() const { return m_id.has_value(); }
    // The voucher may change at all (not locked; a cheque also still pending).
    virtual bool canEdit() const { return !m_locked; }
    // Edit-unlock is offered only for a voucher the server knows by its id.
    bool canUnlock() const { return m_id.has_value() && canEdit(); }
    bool entryEnabled() const { return !m_readOnly && canEdit(); }
    // The identity button's text: the name, else "<Select ...>: #<id>", else the prompt.
    QString identityButtonText() const;
    // The chosen currency's label; empty when none.
    QString currencyLabel() const;
    // The chosen account's label; none when not chosen or not listed.
    std::optional<QString> accountName() const;
    double netAmount() const;

    void setCry(std::optional<qint64> cry);
    // On: the account's owner hands over or takes the money, no identity.
    void setOwnerIsParty(bool on);
    void setOpenNewAfterSave(bool on);
    void unlockEdit();

    void onInit() override;
    void onClose() override;

    QCoro::Task<void> loadVoucher();
    void newVoucher();
    QCoro::Task<void> save();
    QCoro::Task<void> deleteRecord();
    QCoro::Task<void> pickIdentity();
    // The identity picker's choice (the picker itself is a sheet).
    void applyIdentity(const QVariantMap &identity);

protected:
    // The form's start-up lookups, started together and awaited in order.
    virtual QCoro::Task<void> loadLookups() = 0;
    virtual void _applyRecord(const QVariantMap &record) = 0;
    // The form's own fields back to a new voucher (the common ones are done).
    virtual void clearOwnFields() = 0;
    // The form's own dates to today.
    virtual void resetDates() = 0;
    virtual QVariantMap _payload() const = 0;
    // Why the voucher may not be saved now (locked, read-only, not pending).
    virtual std::optional<QString> saveRefusal() const;
    virtual std::optional<QString> _validate() const = 0;
    // What the step after a save needs, copied before the request: the form
    // may show another voucher by the time the answer comes.
    virtual QVariant afterSaveInput() const { return {}; }
    // A step after a successful save; a failure text, or none.
    virtual QCoro::Task<std::optional<QString>> afterSave(qint64 id, QVariant input);

    // The fields every form reads alike.
    void applyCommon(const QVariantMap &record, const QStringList &identityNameKeys, const QString &noName);
    // The first ten characters of the first key's text (a shorter text whole); today when none.
    QString recordDate(const QVariantMap &record, const QStringList &keys) const;
    void setErrorText(const QString &text);
    void bumpRevision();
    void notify() { emit changed(); }
    // Sets a field and tells the page, unless it holds that value already.
    template<typename T>
    void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        notify();
    }
    // The form's own account: credited or debited.
    virtual std::optional<qint64> ownAccountAid() const = 0;
    // What the form's own selects hold, kept with a draft, and put back.
    virtual QVariantMap draftChoices() const { return {}; }
    virtual void restoreDraftChoices(const QVariantMap &) {}

    QList<DebtorsLookupItem> m_currencies;
    QList<DebtorsLookupItem> m_accounts;

private:
    // After the lookups came again: the first currency when none is chosen.
    void lookupsReloaded();
    FormLookups *m_lookups;
    QCoro::Task<void> _bootstrap();
    // After the search a doubtful create offered: the chosen voucher, if any.
    void openFound(std::optional<qint64> id);

    CcVoucherKind m_kind;
    Clock m_clock;
    bool m_loading = true;
    VoucherLifeCycle m_life;
    bool m_loadingVoucher = false;
    QString m_errorText;
    std::optional<qint64> m_id;
    std::optional<qint64> m_sanad;
    std::optional<qint64> m_cry;
    int m_isOwner = 1;
    std::optional<qint64> m_identityId;
    QString m_identityName;
    bool m_readOnly = false;
    bool m_locked = false;
    int m_revision = 0;
    LatestAnswer m_loads;

    QPointer<TextController> m_number;
    QPointer<TextController> m_amount;
    QPointer<TextController> m_expense;
    QPointer<TextController> m_revenue;
    QPointer<TextController> m_remarkSecret;
};
