#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/voucher/voucher_form_controller.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// The kind of a cash or cheque voucher form: it opens on the route's
// "number", else its "voucherNo".
VoucherFormKind ccVoucherKind(int regType, const QString &resource, const QString &collection,
                              std::function<QString(qint64)> byId, const QString &logName);

// The life of a cash or cheque voucher form is the voucher form's; these
// forms share the payer/receiver identity, the currency, the three amounts
// and the locked rule. Each form adds its own fields, record keys, body,
// checks and refusals.
class CcVoucherFormController : public VoucherFormController
{
    Q_OBJECT
public:
    // receive: the net amount counts the expense in and the revenue out.
    CcVoucherFormController(VoucherFormKind kind, bool receive, std::optional<qint64> initialNumber,
                            QObject *parent = nullptr);
    ~CcVoucherFormController() override;

    bool receives() const { return m_receive; }
    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &accounts() const { return m_accounts; }

    std::optional<qint64> sanad() const { return m_sanad; }
    std::optional<qint64> cry() const { return m_cry; }
    int isOwner() const { return m_isOwner; }
    std::optional<qint64> identityId() const { return m_identityId; }
    QString identityName() const { return m_identityName; }
    bool locked() const { return m_locked; }
    int revision() const { return m_revision; }

    TextController *amountController() const { return m_amount; }
    TextController *expenseController() const { return m_expense; }
    TextController *revenueController() const { return m_revenue; }
    TextController *remarkSecretController() const { return m_remarkSecret; }

    // The voucher may change at all (not locked; a cheque also still pending).
    bool canEdit() const override { return !m_locked; }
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

    void onInit() override;

    QCoro::Task<void> pickIdentity();
    // The identity picker's choice (the picker itself is a sheet).
    void applyIdentity(const QVariantMap &identity);

protected:
    // The form's own fields back to a new voucher (the common ones are done).
    virtual void clearOwnFields() = 0;
    // The form's own dates to today.
    virtual void resetDates() = 0;
    // The form's own account: credited or debited.
    virtual std::optional<qint64> ownAccountAid() const = 0;
    // What the form's own selects hold, kept with a draft, and put back.
    virtual QVariantMap draftChoices() const { return {}; }
    virtual void restoreDraftChoices(const QVariantMap &) {}

    // The fields every form reads alike.
    void applyCommon(const QVariantMap &record, const QStringList &identityNameKeys, const QString &noName);
    // The first ten characters of the first key's text (a shorter text whole); today when none.
    QString recordDate(const QVariantMap &record, const QStringList &keys) const;
    void bumpRevision();
    // The amount, expense and revenue.
    QList<NumberField> numberFields() const override;

    QList<LookupItem> m_currencies;
    QList<LookupItem> m_accounts;

private:
    void clearFields() final;
    void startNew() final;
    void lookupsReloaded() final;
    QVariantMap draftValues() const final;
    void restoreDraftValues(const QVariantMap &values) final;

    bool m_receive;
    std::optional<qint64> m_sanad;
    std::optional<qint64> m_cry;
    int m_isOwner = 1;
    std::optional<qint64> m_identityId;
    QString m_identityName;
    bool m_locked = false;
    int m_revision = 0;

    QPointer<TextController> m_amount;
    QPointer<TextController> m_expense;
    QPointer<TextController> m_revenue;
    QPointer<TextController> m_remarkSecret;
};
