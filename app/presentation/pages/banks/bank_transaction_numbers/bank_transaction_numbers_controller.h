#pragma once

#include "presentation/pages/banks/common/bank_register_controller.h"

#include <QPointer>
#include <QVariantMap>

class TextController;

// The register of the vouchers' bank transaction numbers: a tracking code,
// the banks the money left and reached, and the ignored numbers on request;
// a row opens its voucher, is confirmed or ignored (and back).
class BankTransactionNumbersController : public BankRegisterController
{
    Q_OBJECT
public:
    explicit BankTransactionNumbersController(QObject *parent = nullptr);
    ~BankTransactionNumbersController() override;

    const QList<LookupItem> &bankAccounts() const { return m_bankAccounts; }
    TextController *trackingCodeController() const { return m_trackingCode; }
    std::optional<qint64> fromBank() const { return m_fromBank; }
    std::optional<qint64> toBank() const { return m_toBank; }
    bool includeIgnored() const { return m_includeIgnored; }
    void setFromBank(std::optional<qint64> aid) { change(m_fromBank, aid); }
    void setToBank(std::optional<qint64> aid) { change(m_toBank, aid); }
    void setIncludeIgnored(bool include) { change(m_includeIgnored, include); }

    QVariantMap payload() const;
    // "Tracking code: <code>", else "Filters".
    QString filterSummary() const override;

    void openDocument(const QVariantMap &row);
    // Each asks first; a change the server took searches again.
    QCoro::Task<void> okeyRow(QVariantMap row);
    QCoro::Task<void> ignoreRow(QVariantMap row);

    void onClose() override;

protected:
    QString logName() const override { return QStringLiteral("BankTransactionNumbers"); }
    // The list shows while the banks load: no start-up body.
    bool showsStartLoading() const override { return false; }
    QCoro::Task<void> loadLookups() override;
    QString searchPath() const override;
    QVariantMap searchBody() const override { return payload(); }

private:
    QList<LookupItem> m_bankAccounts;
    QPointer<TextController> m_trackingCode;
    std::optional<qint64> m_fromBank;
    std::optional<qint64> m_toBank;
    bool m_includeIgnored = false;
};
