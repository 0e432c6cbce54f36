#pragma once

#include "presentation/pages/banks/common/bank_register_controller.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

class TextController;

// The register of customers' bank deposits (vouchers of type 6): dates, bank
// voucher, amounts, currency, bank account, customer account, deposit type
// and remark; a row opens its voucher; the bank statement import starts here.
class CustomerBankDepositsController : public BankRegisterController
{
    Q_OBJECT
public:
    explicit CustomerBankDepositsController(QObject *parent = nullptr);
    ~CustomerBankDepositsController() override;

    const QList<LookupItem> &bankAccounts() const { return m_bankAccounts; }
    // Customers' accounts (accounts() of the base is the same list).
    const QList<LookupItem> &customerAccounts() const { return m_accounts; }

    TextController *bankVoucherController() const { return m_bankVoucher; }
    TextController *amountFromController() const { return m_amountFrom; }
    TextController *amountToController() const { return m_amountTo; }
    TextController *remarkController() const { return m_remark; }

    std::optional<qint64> bankAid() const { return m_bankAid; }
    std::optional<qint64> creditAid() const { return m_creditAid; }
    std::optional<qint64> depositType() const { return m_depositType; }
    void setBankAid(std::optional<qint64> aid) { change(m_bankAid, aid); }
    void setCreditAid(std::optional<qint64> aid) { change(m_creditAid, aid); }
    void setDepositType(std::optional<qint64> type) { change(m_depositType, type); }

    QVariantMap payload() const;
    // "<from> → <to>", then the chosen currency and bank account when known.
    QString filterSummary() const override;

    void openRow(const QVariantMap &row);
    void openCreate();
    // Shows the statement import over the register with its bank account;
    // a search follows an import that made vouchers.
    QCoro::Task<void> openImport();

    // The currency chip of a row: "crySymbol", else the label of "cry".
    QString currencyLabel(const QVariantMap &row) const;

    void onClose() override;

    // "number", else "id", else "voucherNo".
    static std::optional<qint64> voucherIdOf(const QVariantMap &row);
    // An amount filter's text without ",", when it reads and is not 0.
    static std::optional<QVariant> amountFilter(const QString &text);

protected:
    QString logName() const override { return QStringLiteral("CustomerBankDeposits"); }
    QCoro::Task<void> loadLookups() override;
    QString searchPath() const override;
    QVariantMap searchBody() const override { return payload(); }
    QString exportPath() const override;
    QString exportPrefix() const override;

private:
    QList<LookupItem> m_bankAccounts;
    QPointer<TextController> m_bankVoucher;
    QPointer<TextController> m_amountFrom;
    QPointer<TextController> m_amountTo;
    QPointer<TextController> m_remark;
    std::optional<qint64> m_bankAid;
    std::optional<qint64> m_creditAid;
    std::optional<qint64> m_depositType;
};
