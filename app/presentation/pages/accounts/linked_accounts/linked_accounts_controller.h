#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/pages/accounts/common/account_box_user.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <optional>

class TextController;

// The linked-account groups: the list with its search, the editor of one
// group (its name and member accounts) and the group's deletion.
class LinkedAccountsController : public PageController
{
    Q_OBJECT
public:
    explicit LinkedAccountsController(QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    const QList<QVariantMap> &groups() const { return m_groups; }
    const QList<AccountBoxUser> &accounts() const { return m_accounts; }
    QString query() const { return m_query; }
    TextController *searchCtrl() const { return m_search; }
    TextController *nameCtrl() const { return m_name; }
    const QList<qint64> &accountIds() const { return m_accountIds; }
    std::optional<qint64> editingId() const { return m_editingId; }
    bool saving() const { return m_writes->busy(); }
    WritePath *writes() const { return m_writes; }

    // The groups whose name or id holds the query (blank: all), in the server's order.
    QList<QVariantMap> filtered() const;
    // A group's member account ids ("aId", else "aid", else "id"); id 0 left out.
    static QList<qint64> memberIds(const QVariantMap &group);
    static QList<QVariantMap> members(const QVariantMap &group);

    QCoro::Task<void> bootstrap();
    QCoro::Task<void> load();
    QCoro::Task<void> loadAccounts();
    void prepareNew();
    void prepareEdit(const QVariantMap &group);
    void setAccountIds(QList<qint64> ids);
    QCoro::Task<void> save();
    QCoro::Task<void> deleteGroup(QVariantMap group);

signals:
    // A save went through: an open editor closes.
    void saved();

private:
    // A write of the page, looked up by loading the groups again.
    WritePath::Write write(WritePath::Send send);

    void setQuery(const QString &text);

    bool m_loading = false;
    QString m_error;
    QList<QVariantMap> m_groups;
    QList<AccountBoxUser> m_accounts;
    QString m_query;
    QPointer<TextController> m_search;
    QPointer<TextController> m_name;
    QList<qint64> m_accountIds;
    std::optional<qint64> m_editingId;
    WritePath *m_writes;
    LatestAnswer m_latest;
};
