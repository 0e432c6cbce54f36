#pragma once

#include "core/async/latest_answer.h"
#include "presentation/pages/system/common/system_feature_controller.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class PermissionCatalogueModel;

// What one permission group grants: the groups, the chosen group's catalogue
// with its tick boxes, and the save of the whole set. The catalogue knows the
// group it was loaded for, so a save never writes one group's ticks to another.
class GroupPermissionsController : public SystemFeatureController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("branchUsers");

    explicit GroupPermissionsController(QObject *parent = nullptr);

    const QList<QVariantMap> &groups() const { return m_groups; }
    // The group ids that read as whole numbers, in list order.
    QList<qint64> groupIds() const;
    QString groupLabel(qint64 id) const;
    std::optional<qint64> selectedGroup() const { return m_selectedGroup; }
    // The group whose catalogue is shown; none before its first answer.
    std::optional<qint64> catalogueGroup() const { return m_catalogueGroup; }
    int memberCount() const { return m_memberCount; }
    bool isChanged() const { return m_changed; }
    // The chosen group's permissions are on screen: only then may they be saved.
    bool permissionsShown() const { return m_selectedGroup && m_catalogueGroup == m_selectedGroup; }
    // loadFailed: the groups, or the first group's permissions, did not load.
    PermissionCatalogueModel *catalogue() const { return m_catalogue; }
    int grantedCount() const;
    QString searchText() const;
    void setSearchText(const QString &text);

    QCoro::Task<void> load() override;
    // Shows that group at once and loads its catalogue; only the answer for
    // the group still chosen is taken, and a failed one puts the choice back
    // on the group shown.
    QCoro::Task<void> selectGroup(qint64 id);
    void toggle(qint64 permissionId, bool ticked);
    void toggleCategory(qint64 categoryId, bool ticked);
    // After a question naming the members: the whole set of the shown group.
    QCoro::Task<void> save();

    // {"permissionIds": [...]} of every ticked row with a whole-number id.
    QVariantMap writeBody() const;

private:
    void markChanged();

    QList<QVariantMap> m_groups;
    std::optional<qint64> m_selectedGroup;
    std::optional<qint64> m_catalogueGroup;
    int m_memberCount = 0;
    bool m_changed = false;
    PermissionCatalogueModel *m_catalogue;
    LatestAnswer m_answers;
};
