#pragma once

#include "presentation/pages/system/common/system_feature_controller.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class ServerListModel;

// The hidden (confidential) accounts and the users who may see each: adding
// an account to the list, choosing its permitted users in an editor, and
// taking it off the list.
class ConfidentialAccountsController : public SystemFeatureController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("hiddenAccounts");
    static inline const QString kMenuKey = QStringLiteral("confidentialAccounts");

    explicit ConfidentialAccountsController(QObject *parent = nullptr);

    const QList<QVariantMap> &rows() const { return m_rows; }
    const QList<QVariantMap> &accounts() const { return m_accounts; }
    const QList<QVariantMap> &users() const { return m_users; }
    std::optional<qint64> pickedAccountId() const { return m_pickedAccountId; }
    std::optional<qint64> selectedRowId() const { return m_selectedRowId; }
    bool editingUsers() const { return m_editingUsers; }
    const QList<qint64> &permittedUserIds() const { return m_permittedUserIds; }
    QString userSearch() const { return m_userSearch; }
    // The rows of rows() for the page's list.
    ServerListModel *rowsModel() const { return m_rowsModel; }

    QCoro::Task<void> load() override;
    QCoro::Task<void> reloadList();
    void pickAccount(std::optional<qint64> accountId);
    void selectRow(std::optional<qint64> accountId);
    void setUserSearch(const QString &text);
    QCoro::Task<void> addAccount();
    void editUsersFor(const QVariantMap &row);
    void toggleUser(qint64 userId, bool ticked);
    QCoro::Task<void> saveUsers();
    void cancelEditUsers();
    QCoro::Task<void> deleteRow(QVariantMap row);
    // The same for the selected row; without one, asks to select a row.
    void editUsersOfSelected();
    QCoro::Task<void> deleteSelected();

    std::optional<QVariantMap> selectedRow() const;
    QList<QVariantMap> filteredUsers() const;
    // The account ids the picker offers, in list order.
    QVariantList accountIds() const;
    QString accountPickerLabel(qint64 accountId) const;

    // A hidden-account row's account id: "aId", else "aid", else "id".
    static std::optional<qint64> rowAccountId(const QVariantMap &row);
    static QString rowTitle(const QVariantMap &row);
    // The names of the row's permitted users, joined; "" for none.
    static QString usersLabel(const QVariantMap &row);
    // The ids of the row's permitted users, in their order.
    static QList<qint64> permittedIdsOf(const QVariantMap &row);
    // A user row's id: "id", else "userid".
    static std::optional<qint64> userId(const QVariantMap &user);

private:
    void resetEditor();
    void showRows();

    QList<QVariantMap> m_rows;
    QList<QVariantMap> m_accounts;
    QList<QVariantMap> m_users;
    std::optional<qint64> m_pickedAccountId;
    std::optional<qint64> m_selectedRowId;
    bool m_editingUsers = false;
    QList<qint64> m_permittedUserIds;
    QString m_userSearch;
    ServerListModel *m_rowsModel;
};
