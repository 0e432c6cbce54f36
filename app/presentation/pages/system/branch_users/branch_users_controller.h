#pragma once

#include "core/async/latest_answer.h"
#include "presentation/pages/system/common/system_feature_controller.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class ServerListModel;

// The firm's users by branch: the grid of one branch (the current one at
// first) or of all, a picked user moved to another branch or sent back to the
// main one, and the ways to the user form and the permission pages.
class BranchUsersController : public SystemFeatureController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("branchUsers");
    static inline const QString kMenuKey = QStringLiteral("branchUsers");

    explicit BranchUsersController(QObject *parent = nullptr);

    const QList<QVariantMap> &users() const { return m_users; }
    const QList<QVariantMap> &branches() const { return m_branches; }
    std::optional<qint64> selectedUserId() const { return m_selectedUserId; }
    std::optional<qint64> filterBranchId() const { return m_filterBranchId; }
    std::optional<qint64> targetBranchId() const { return m_targetBranchId; }
    qint64 mainBranchId() const { return m_mainBranchId; }
    std::optional<qint64> currentBranchId() const { return m_currentBranchId; }
    // The rows of users() for the page's list.
    ServerListModel *usersModel() const { return m_usersModel; }

    QCoro::Task<void> load() override;
    // The grid alone, of the filter's branch; the latest request wins.
    QCoro::Task<void> refresh();
    QCoro::Task<void> onFilterChanged(std::optional<qint64> branchId);
    qint64 selectUser(qint64 id);
    void setTargetBranch(std::optional<qint64> branchId);
    std::optional<QVariantMap> selectedUser() const;
    QCoro::Task<void> assignSelected();
    QCoro::Task<void> unassignSelected();

    // The form of that user, or of a new one; the grid reloads when it closes.
    void openForm(std::optional<qint64> userId = std::nullopt);
    void openPermissions(qint64 userId);
    void openGroupPermissions();
    // Edit user and Permissions of the page: they need a picked user.
    void editSelected();
    void permissionsOfSelected();

    // The branch ids the pickers offer, in list order.
    QVariantList branchIds() const;
    QString branchLabel(qint64 branchId) const;

private:
    void setUsers(QList<QVariantMap> rows);

    QList<QVariantMap> m_users;
    QList<QVariantMap> m_branches;
    std::optional<qint64> m_selectedUserId;
    std::optional<qint64> m_filterBranchId;
    std::optional<qint64> m_targetBranchId;
    qint64 m_mainBranchId = 0;
    std::optional<qint64> m_currentBranchId;
    ServerListModel *m_usersModel;
    LatestAnswer m_grid;
};
