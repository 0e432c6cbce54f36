/*
 * Keeps the state of one commission voucher while it is being edited: the account, date and time,
 * the line being entered and the two lists of finished lines. The page reads this state through
 * the const accessors and changes it through the setters and the line methods. The protected
 * overrides are the steps that VoucherFormController calls for lookups, a new or stored record,
 * validation, the request body and drafts. The description, amount and remark are held in
 * TextController objects, so fields can be bound to those directly.
 */
#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/customers/partner_commission/commission_line.h"
#include "presentation/shared/voucher/voucher_form_controller.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <optional>

// The partner commission voucher: one partner account, a description, a date
// and time, and lines paid to the partner (payments) or received from it
// (receipts). Opened by number or by one of its lines.
class PartnerCommissionController : public VoucherFormController
{
    Q_OBJECT
public:
    static const QString kResource;

    PartnerCommissionController(std::optional<qint64> number, std::optional<qint64> lineId,
                                std::optional<QVariantMap> prefill, QObject *parent = nullptr);

    void onInit() override;

    // Returns a reference to the member, so it shows later reloads and must not be kept longer
    // than the controller.
    const QList<LookupItem> &currencies() const { return m_currencies; }
    const QList<LookupItem> &accounts() const { return m_accounts; }
    std::optional<qint64> genSanad() const { return m_genSanad; }
    std::optional<qint64> aid() const { return m_aid; }
    // The plain yes or no that the page uses for the account select. accountLock() gives out the
    // flag object itself, which the lock button is built on.
    bool accountLocked() const;
    FlagController *accountLock() const { return m_accountLocked; }
    QString date() const { return m_date; }
    QString time() const { return m_time; }
    qint64 lineType() const { return m_lineType; }
    std::optional<qint64> lineCurrency() const { return m_lineCurrency; }
    const QList<CommissionLine> &payments() const { return m_payments; }
    const QList<CommissionLine> &receives() const { return m_receives; }
    // The account's label among the accounts, when known.
    std::optional<QString> accountName() const;

    TextController *descriptionField() const { return m_description; }
    TextController *amountField() const { return m_amount; }
    TextController *remarkField() const { return m_remark; }

    void setAid(std::optional<qint64> aid);
    void setDate(const QString &apiDate);
    void setTime(const QString &time);
    void setLineType(qint64 type);
    void setLineCurrency(std::optional<qint64> cry);

    void clearLineForm();
    void addLine();
    void removePayment(int index);
    void removeReceive(int index);
    QCoro::Task<void> printVoucher();

protected:
    // The current period, the currencies and the accounts, side by side.
    QCoro::Task<void> loadLookups() override;
    void lookupsReloaded() override;
    std::optional<QString> startPath() const override;
    void startNew() override;
    void applyRecord(const QVariantMap &record) override;
    void clearFields() override;
    QVariantMap body() const override;
    std::optional<QString> validate() const override;
    void showSaveRefusal(const QString &message, bool invalid) override;
    // The period is asked again just before the body goes.
    QCoro::Task<bool> confirmBeforeSend() override;
    QVariantMap draftValues() const override;
    void restoreDraftValues(const QVariantMap &values) override;
    // Finished lines alone count as input: one payment or one receipt gives true, while a voucher
    // with just an account, a description or a half-entered line gives false.
    bool draftHasInput() const override { return !m_payments.isEmpty() || !m_receives.isEmpty(); }

private:
    void applyPrefill();
    std::optional<qint64> defaultCurrency() const;

    std::optional<qint64> m_lineId;
    std::optional<QVariantMap> m_prefill;
    QList<LookupItem> m_currencies;
    QList<LookupItem> m_accounts;
    // Starts at 1 and is not optional, so there is a number here even before a period has been
    // loaded.
    qint64 m_period = 1;
    std::optional<qint64> m_genSanad;
    std::optional<qint64> m_aid;
    QString m_date;
    QString m_time;
    qint64 m_lineType = 0;
    std::optional<qint64> m_lineCurrency;
    QList<CommissionLine> m_payments;
    QList<CommissionLine> m_receives;
    // These pointers do not own their objects and turn null when the objects are destroyed, so the
    // accessors above can return null too.
    QPointer<FlagController> m_accountLocked;
    QPointer<TextController> m_description;
    QPointer<TextController> m_amount;
    QPointer<TextController> m_remark;
};
