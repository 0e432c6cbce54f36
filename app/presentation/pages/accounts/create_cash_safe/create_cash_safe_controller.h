#pragma once

#include "presentation/pages/accounts/common/account_box_user.h"
#include "presentation/pages/accounts/common/account_editor_controller.h"

#include <QList>

// A customer fund box (ledger 21, subsidiary 2, "/cashes") or one of the
// firm's cash boxes (ledger 21, subsidiary 1, "/safes").
enum class CashSafeKind { fundBox, liquidity };

// The fund box and cash box editor: its name, assigned branch users,
// description and, for a fund box, the mobile and SMS switch.
class CreateCashSafeController : public AccountEditorController
{
    Q_OBJECT
public:
    CreateCashSafeController(CashSafeKind kind, qint64 accountId, QObject *parent = nullptr);

    CashSafeKind kind() const { return m_kind; }
    const QList<AccountBoxUser> &users() const { return m_users; }
    const QList<qint64> &userIds() const { return m_userIds; }
    void setUserIds(QList<qint64> ids);

    QString permissionKey() const override;
    QString listPath() const override;
    QString recordPath() const override;
    QString byAccountPath(qint64 accountId) const override;
    qint64 statementLedgerId() const override { return 21; }
    qint64 statementSubsidiaryId() const override;
    QVariantMap buildBody() const override;

protected:
    QCoro::Task<void> loadLookups() override;
    QString nameOf(const QVariantMap &record) const override;
    void applyMore(const QVariantMap &record) override;
    void resetMore() override;
    QString checkMore() const override;

private:
    CashSafeKind m_kind;
    QList<AccountBoxUser> m_users;
    QList<qint64> m_userIds;
};
