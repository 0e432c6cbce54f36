#pragma once

#include "presentation/pages/banks/common/bank_register_controller.h"

#include <QPointer>
#include <QVariantMap>

class AppLocalizations;
class TextController;

// The register in which staff confirm the bank transaction numbers: status,
// dates, number, account, currency and voucher type; a row opens its voucher
// or has its confirmation toggled; the filter exports.
class BankConfirmationsController : public BankRegisterController
{
    Q_OBJECT
public:
    explicit BankConfirmationsController(QObject *parent = nullptr);
    ~BankConfirmationsController() override;

    TextController *transactionNumberController() const { return m_transactionNumber; }
    qint64 status() const { return m_status; }
    std::optional<qint64> regType() const { return m_regType; }
    void setStatus(qint64 status) { change(m_status, status); }
    void setRegType(std::optional<qint64> regType) { change(m_regType, regType); }

    QVariantMap payload() const;
    // The chosen status's label.
    QString filterSummary() const override;

    void openDocument(const QVariantMap &row);
    // Asks first; a change the server took searches again.
    QCoro::Task<void> okeyRow(QVariantMap row);

    void onClose() override;

    // Not OK (0), OK (1) and all (2).
    static QList<qint64> statusChoices();
    static QString statusLabel(const AppLocalizations &l10n, qint64 status);
    // The voucher types a row may come from, in the filter's order.
    static QList<qint64> regTypeChoices();

protected:
    QString logName() const override { return QStringLiteral("BankConfirmations"); }
    QCoro::Task<void> loadLookups() override;
    QString searchPath() const override;
    QVariantMap searchBody() const override { return payload(); }
    QString exportPath() const override;
    QString exportPrefix() const override;

private:
    QPointer<TextController> m_transactionNumber;
    qint64 m_status = 0;
    std::optional<qint64> m_regType;
};
