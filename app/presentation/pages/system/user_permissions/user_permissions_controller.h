#pragma once

#include "presentation/pages/system/common/system_feature_controller.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class PermissionCatalogueModel;

// One user's permissions over the group's: the catalogue ticked as the user
// holds it, the personal grants and revocations that follow from the ticks,
// and their save or reset to the group.
class UserPermissionsController : public SystemFeatureController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("branchUsers");

    struct Override
    {
        QVariantMap row;
        bool revoked = false;
    };

    explicit UserPermissionsController(QObject *parent = nullptr);

    qint64 userId() const { return m_userId; }
    QString userFullName() const { return m_userFullName; }
    QString userGroupName() const { return m_userGroupName; }
    bool isChanged() const { return m_changed; }
    // The user's permissions are on screen: only then may anything be written.
    bool permissionsShown() const { return m_shown; }
    PermissionCatalogueModel *catalogue() const { return m_catalogue; }
    QString searchText() const;
    void setSearchText(const QString &text);

    void onInit() override;
    QCoro::Task<void> load() override;

    void toggle(qint64 permissionId, bool ticked);
    void grantAll();
    void revokeAll();
    // Sends the ticks as they stand; a press before a change or while a
    // write runs does nothing.
    QCoro::Task<void> save();
    // Clears every personal grant and revocation after a question.
    QCoro::Task<void> resetToGroup();

    // Every row whose tick differs from the group's, over the whole catalogue.
    QList<Override> overrides() const;
    // {"grantIds": [...], "revokeIds": [...]} of the overrides.
    QVariantMap writeBody() const;

private:
    std::optional<qint64> routeUserId() const;
    void markChanged();
    QCoro::Task<void> put(QVariantMap body);

    qint64 m_userId = 0;
    QString m_userFullName;
    QString m_userGroupName;
    bool m_changed = false;
    bool m_shown = false;
    PermissionCatalogueModel *m_catalogue;
};
