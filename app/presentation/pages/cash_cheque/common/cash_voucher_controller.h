#pragma once

#include "presentation/pages/cash_cheque/common/cc_voucher_form_controller.h"

// The receive-cash and pay-cash voucher: cash taken into one of the firm's
// cash boxes from an account, or paid out of one to an account. The two
// differ only in the points their kind names.
class CashVoucherController : public CcVoucherFormController
{
    Q_OBJECT
public:
    enum class Direction { receive, pay };

    CashVoucherController(Direction direction, std::optional<qint64> initialNumber, QObject *parent = nullptr);

    Direction direction() const { return m_direction; }
    bool isPay() const { return m_direction == Direction::pay; }
    // "Receive Cash" or "Pay Cash": the title and the section header.
    QString title() const;
    // "Credit account" or "Debit account": the account's label and message.
    QString accountLabel() const;
    // "creditAid" or "debitAid", in the record and in the body.
    QString accountKey() const;

    const QList<LookupItem> &cashes() const { return m_cashes; }
    std::optional<qint64> accountAid() const { return m_accountAid; }
    std::optional<qint64> cashAid() const { return m_cashAid; }
    bool done() const { return m_done; }
    QString date() const { return m_date; }
    TextController *remarkController() const { return m_remark; }

    void setAccountAid(std::optional<qint64> aid);
    void setCashAid(std::optional<qint64> aid);
    void setDone(bool done);
    void setDate(const QString &apiDate);

    void onClose() override;
    // The body a save would send now.
    QVariantMap payload() const { return body(); }

protected:
    std::optional<qint64> ownAccountAid() const override { return m_accountAid; }
    QVariantMap draftChoices() const override;
    void restoreDraftChoices(const QVariantMap &values) override;
    QCoro::Task<void> loadLookups() override;
    void applyRecord(const QVariantMap &record) override;
    void clearOwnFields() override;
    void resetDates() override;
    QVariantMap body() const override;
    std::optional<QString> validate() const override;

private:
    static VoucherFormKind kindOf(Direction direction);

    Direction m_direction;
    QList<LookupItem> m_cashes;
    std::optional<qint64> m_accountAid;
    std::optional<qint64> m_cashAid;
    bool m_done = false;
    QString m_date;
    QPointer<TextController> m_remark;
};
