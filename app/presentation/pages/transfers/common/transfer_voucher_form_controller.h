#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/voucher/voucher_form_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class FlagController;

// The kind of a transfer voucher form: it opens on the route's "number",
// else its "voucherNo"; either holding text fails the start.
VoucherFormKind transferVoucherKind(int regType, const QString &resource, const QString &collection,
                                    std::function<QString(qint64)> byId, const QString &logName);

// The life of a transfer form is the voucher form's; the transfer to account
// and the pay-for-us order share the currency and account lists, the
// document number, the voucher's date and time, the locked rule, the
// currency lock and the route prefill of a new voucher. Each form adds its
// own fields, record keys, body, checks and path.
class TransferVoucherFormController : public VoucherFormController
{
    Q_OBJECT
public:
    TransferVoucherFormController(VoucherFormKind kind, std::optional<qint64> initialNumber, QObject *parent = nullptr);
    ~TransferVoucherFormController() override;

    // Keeps the currency when a new voucher starts.
    FlagController *const currencyLock;

    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &accounts() const { return m_accounts; }
    std::optional<qint64> documentNumber() const { return m_documentNumber; }
    QString date() const { return m_date; }
    QString time() const { return m_time; }
    bool locked() const { return m_locked; }
    // Read-only or locked: the fields take no input.
    bool frozen() const { return !entryEnabled(); }

    bool canEdit() const override { return !m_locked; }

    void setDate(const QString &date);
    void setTime(const QString &time);

    void onInit() override;

protected:
    // A lock of the form's own (a party's account): kept across New.
    FlagController *makeLock();
    std::optional<qint64> firstCurrency() const;

    // The form's defaults and the route's values for a new voucher; a route
    // argument of the wrong kind goes to the error text.
    virtual void prefill() = 0;
    // The form's own fields back to a new voucher (the shared ones are done).
    virtual void clearOwnFields() = 0;
    // What the form's own selects and switches hold, kept with a draft, and put back.
    virtual QVariantMap draftChoices() const = 0;
    virtual void restoreDraftChoices(const QVariantMap &values) = 0;

    // The document number ("refGenSanad", else "sanad"), the date (the first
    // present of dateKeys, cut to the day; today when none), the time given
    // (now when empty) and the lock (only the integer 1 locks).
    void applyCommon(const QVariantMap &record, const QStringList &dateKeys, const QString &time);
    // "period", "brid" and the voucher's date block.
    QVariantMap commonBody() const;

    QList<LookupItem> m_currencies;
    QList<LookupItem> m_accounts;

private:
    QCoro::Task<void> loadLookups() final;
    void startNew() final;
    void clearFields() final;
    QVariantMap draftValues() const final;
    void restoreDraftValues(const QVariantMap &values) final;
    void resetDateTime();

    std::optional<qint64> m_documentNumber;
    QString m_date;
    QString m_time;
    bool m_locked = false;
};
