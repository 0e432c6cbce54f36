#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "presentation/shared/write/write_path.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class TextController;

// The customer groups ("/discounts"): searched on the loaded rows, and
// created, edited and deleted through one form that lives here.
class CustomerGroupingController : public PageController
{
    Q_OBJECT
public:
    // The permission resource of the page's writes.
    static QString resourceKey() { return QStringLiteral("customerGrouping"); }

    // openCreate: the form for a new group opens once the first load is done.
    explicit CustomerGroupingController(bool openCreate = false, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QString search() const { return m_search; }
    const QList<QVariantMap> &rows() const { return m_rows; }
    TextController *searchField() const { return m_searchField; }
    TextController *nameField() const { return m_nameField; }
    TextController *percentageField() const { return m_percentageField; }
    bool isActive() const { return m_isActive; }
    void setIsActive(bool on);
    std::optional<qint64> editingId() const { return m_editingId; }
    bool saving() const { return m_writes->busy(); }
    WritePath *writes() const { return m_writes; }

    QCoro::Task<void> load();
    QList<QVariantMap> filtered() const;

    // Missing, true, 1 or a text read as 1: active; anything else not.
    static bool activeOf(const QVariantMap &group);
    static QString labelOf(const QVariantMap &group);
    static double percentageOf(const QVariantMap &group);

    void prepareNew();
    void prepareEdit(const QVariantMap &group);
    // The body the form sends.
    QVariantMap groupBody() const;
    // Completes when the save ended; true when the server took it.
    QCoro::Task<bool> save(const AppLocalizations &t);
    QCoro::Task<void> deleteGroup(const AppLocalizations &t, QVariantMap group);

signals:
    // The form should open for a new group (the create route's first load ended).
    void editorRequested();
    // A save went through: the open form closes.
    void saved();

private:
    // A write of the page, looked up by loading the groups again.
    WritePath::Write write(WritePath::Send send, const QString &failure);

    bool m_openCreate;
    bool m_loading = false;
    QString m_error;
    QString m_search;
    QList<QVariantMap> m_rows;
    TextController *m_searchField;
    TextController *m_nameField;
    TextController *m_percentageField;
    bool m_isActive = true;
    std::optional<qint64> m_editingId;
    WritePath *m_writes;
    LatestAnswer m_latest;
};
