#pragma once

#include "presentation/pages/banks/common/bank_register_controller.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

class AppLocalizations;
class TextController;

// The register of bank transfer requests: dates, requesting account,
// beneficiary bank and account number, currency, statuses and the user's own
// requests; a row opens its request or a new allocation (a pay-for-us order)
// prefilled from it.
class BankTransferRequestsController : public BankRegisterController
{
    Q_OBJECT
public:
    explicit BankTransferRequestsController(QObject *parent = nullptr);
    ~BankTransferRequestsController() override;

    TextController *payBankController() const { return m_payBank; }
    TextController *payBankAccountController() const { return m_payBankAccount; }
    const QList<qint64> &statuses() const { return m_statuses; }
    bool ownOnly() const { return m_ownOnly; }
    void setOwnOnly(bool ownOnly) { change(m_ownOnly, ownOnly); }
    // Adds the status when it is off, takes it away when it is on; no search.
    void toggleStatus(qint64 status);

    QVariantMap payload() const;
    QString filterSummary() const override;

    void openRow(const QVariantMap &row);
    void openAllocation(const QVariantMap &row);
    void openCreate();

    void onClose() override;

    // The request a row opens: "id", else "number".
    static std::optional<qint64> requestIdOf(const QVariantMap &row);
    // The prefill of a row's new allocation.
    static QVariantMap allocationArguments(const QVariantMap &row);
    // The statuses the filter offers, each with its label.
    static QList<qint64> statusChoices();
    static QString statusLabel(const AppLocalizations &l10n, qint64 status);
    // A row's status: the server's text, else the label of its status code,
    // else "—".
    static QString statusText(const AppLocalizations &l10n, const QVariantMap &row);

protected:
    QString logName() const override { return QStringLiteral("BankTransferRequests"); }
    QCoro::Task<void> loadLookups() override;
    QString searchPath() const override;
    QVariantMap searchBody() const override { return payload(); }
    QString exportPath() const override;
    QString exportPrefix() const override;

private:
    QPointer<TextController> m_payBank;
    QPointer<TextController> m_payBankAccount;
    QList<qint64> m_statuses{0, 1, 2, 3};
    bool m_ownOnly = false;
};
