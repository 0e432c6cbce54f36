#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/banks/bank_account_row.h"
#include "presentation/shared/voucher/voucher_form_controller.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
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
    // The route arguments that may name the voucher to open, in order.
    QStringList routeKeys = {QStringLiteral("number"), QStringLiteral("voucherNo")};
};

// The bank voucher forms' flow is the voucher form's; these forms share the
// start-up lookups (currencies, the firm's bank accounts, the ledger
// accounts), the bank account, currency, amounts, remarks and date, and the
// read-only rule. Each form adds its own fields, record keys, body and checks.
class BankVoucherFormController : public VoucherFormController
{
    Q_OBJECT
public:
    BankVoucherFormController(BankVoucherKind kind, std::optional<qint64> initialNumber, QObject *parent = nullptr);
    ~BankVoucherFormController() override;

    const BankVoucherKind &bankKind() const { return m_bankKind; }

    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<BankAccountRow> &bankRows() const { return m_bankRows; }
    const QList<LookupItem> &bankItems() const { return m_bankItems; }
    const QList<LookupItem> &accounts() const { return m_accounts; }

    std::optional<qint64> sanad() const { return m_sanad; }
    std::optional<qint64> bankAid() const { return m_bankAid; }
    std::optional<qint64> cry() const { return m_cry; }
    QString date() const { return m_date; }

    TextController *amountController() const { return m_amount; }
    TextController *expenseController() const { return m_expense; }
    TextController *revenueController() const { return m_revenue; }
    TextController *remarkController() const { return m_remark; }
    TextController *remarkSecretController() const { return m_remarkSecret; }

    // A voucher saved without an id takes no input at all: nothing could send it.
    bool savesWhileReadOnly() const override { return !m_bankKind.saveFollowsReadOnly; }
    bool fieldsEnabled() const
    {
        return !savedWithoutId() && (!m_bankKind.fieldsFollowReadOnly || !readOnly());
    }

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

    void onInit() override;

    QVariantMap payload() const { return body(); }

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
    // The form's own text fields.
    virtual QList<TextController *> ownTexts() const = 0;
    // What the form's own selects hold, kept with a draft, and put back.
    virtual QVariantMap ownDraftValues() const { return {}; }
    virtual void restoreOwnDraftValues(const QVariantMap &) {}

    // The checks every form makes: first the bank account ...
    std::optional<QString> missingBank() const;
    // ... and last the amount and the currency.
    std::optional<QString> missingAmountOrCurrency() const;

    void setSanad(std::optional<qint64> sanad) { m_sanad = sanad; }

    std::optional<QString> saveRefusal() const override;
    // The amount, expense and revenue.
    QList<NumberField> numberFields() const override;

private:
    QCoro::Task<void> loadLookups() final;
    void lookupsReloaded() final;
    void startNew() final;
    void applyRecord(const QVariantMap &record) final;
    void clearFields() final;
    QVariantMap body() const final;
    QVariantMap draftValues() const final;
    void restoreDraftValues(const QVariantMap &values) final;

    BankVoucherKind m_bankKind;
    QList<LookupItem> m_currencies;
    QList<BankAccountRow> m_bankRows;
    QList<LookupItem> m_bankItems;
    QList<LookupItem> m_accounts;
    std::optional<qint64> m_sanad;
    std::optional<qint64> m_bankAid;
    std::optional<qint64> m_cry;
    QString m_date;

    QPointer<TextController> m_amount;
    QPointer<TextController> m_expense;
    QPointer<TextController> m_revenue;
    QPointer<TextController> m_remark;
    QPointer<TextController> m_remarkSecret;
};
