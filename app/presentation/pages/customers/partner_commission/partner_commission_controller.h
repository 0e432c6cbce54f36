#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/customers/partner_commission/commission_line.h"
#include "presentation/shared/voucher/form_lookups.h"
#include "presentation/shared/voucher/voucher_life_cycle.h"
#include "presentation/widgets/fields/flag_controller.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <optional>


// The partner commission voucher: one partner account, a description, a date
// and time, and lines paid to the partner (payments) or received from it
// (receipts). Loaded by number or by one of its lines; new, save, delete and
// print.
class PartnerCommissionController : public PageController
{
    Q_OBJECT
public:
    // The voucher type the frame navigates and searches with.
    static constexpr int kRegType = 72;
    static const QString kResource;

    PartnerCommissionController(std::optional<qint64> number, std::optional<qint64> lineId,
                                std::optional<QVariantMap> prefill, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    bool loading() const { return m_loading; }
    bool saving() const { return m_life.saving(); }
    // A save or delete runs: the frame's navigation waits for it.
    bool busy() const { return m_life.busy(); }
    // The voucher on screen: moves on with every load and New.
    VoucherLifeCycle::Ticket shownVoucher() const { return m_life.shown(); }
    bool voucherLoading() const { return m_voucherLoading; }
    QString error() const { return m_error; }
    const QList<DebtorsLookupItem> &currencies() const { return m_currencies; }
    const QList<DebtorsLookupItem> &accounts() const { return m_accounts; }
    std::optional<qint64> voucherId() const { return m_voucherId; }
    std::optional<qint64> genSanad() const { return m_genSanad; }
    std::optional<qint64> aid() const { return m_aid; }
    // The currencies and accounts: the server's message when one failed, Retry.
    FormLookups *lookups() const { return m_lookups; }
    bool blocked() const { return m_blocked; }
    bool openNewAfterSave() const { return m_openNewAfterSave; }
    bool accountLocked() const;
    FlagController *accountLock() const { return m_accountLocked; }
    QString date() const { return m_date; }
    QString time() const { return m_time; }
    qint64 lineType() const { return m_lineType; }
    std::optional<qint64> lineCurrency() const { return m_lineCurrency; }
    const QList<CommissionLine> &payments() const { return m_payments; }
    const QList<CommissionLine> &receives() const { return m_receives; }
    bool isEdit() const { return m_voucherId.has_value(); }
    // The account's label among the accounts, when known.
    std::optional<QString> accountName() const;

    TextController *descriptionField() const { return m_description; }
    TextController *numberField() const { return m_numberField; }
    TextController *amountField() const { return m_amount; }
    TextController *remarkField() const { return m_remark; }

    void setAid(std::optional<qint64> aid);
    void setDate(const QString &apiDate);
    void setTime(const QString &time);
    void setLineType(qint64 type);
    void setLineCurrency(std::optional<qint64> cry);
    void setOpenNewAfterSave(bool on);
    void unlockEdit();

    QCoro::Task<void> loadVoucher(qint64 id);
    QCoro::Task<void> loadByLine(qint64 lineId);
    void onLoadPressed();
    void newVoucher();
    void clearLineForm();
    void addLine();
    void removePayment(int index);
    void removeReceive(int index);
    QCoro::Task<void> save();
    QCoro::Task<void> deleteRecord();
    QCoro::Task<void> printVoucher();

    // The body of a save, with the period id given.
    QVariantMap payload(qint64 period) const;

private:
    QCoro::Task<void> bootstrap();
    QCoro::Task<void> fetch(QString path);
    void applyPrefill();
    void patch(const QVariantMap &record);
    std::optional<qint64> defaultCurrency() const;
    void setError(const QString &error);
    void openFound(std::optional<qint64> id);
    void notify() { emit changed(); }

    std::optional<qint64> m_number;
    std::optional<qint64> m_lineId;
    std::optional<QVariantMap> m_prefill;
    bool m_loading = true;
    VoucherLifeCycle m_life;
    LatestAnswer m_loads;
    bool m_voucherLoading = false;
    QString m_error;
    // The currencies and accounts, side by side.
    QCoro::Task<void> loadLookups();
    void lookupsReloaded();
    FormLookups *m_lookups = new FormLookups([this] { return loadLookups(); }, this);
    QList<DebtorsLookupItem> m_currencies;
    QList<DebtorsLookupItem> m_accounts;
    std::optional<qint64> m_voucherId;
    std::optional<qint64> m_genSanad;
    std::optional<qint64> m_aid;
    bool m_blocked = false;
    bool m_openNewAfterSave = true;
    QString m_date;
    QString m_time;
    qint64 m_lineType = 0;
    std::optional<qint64> m_lineCurrency;
    QList<CommissionLine> m_payments;
    QList<CommissionLine> m_receives;
    QPointer<FlagController> m_accountLocked;
    QPointer<TextController> m_description;
    QPointer<TextController> m_numberField;
    QPointer<TextController> m_amount;
    QPointer<TextController> m_remark;
};
