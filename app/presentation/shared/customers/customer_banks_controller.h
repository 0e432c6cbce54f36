#pragma once

#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>

#include "presentation/widgets/fields/text_controller.h"

// The bank accounts stored for one account, from "/customer-banks" (the
// server answers with every account's banks; this account's are shown in the
// server's order), and the form that adds or edits one of them. The account
// may change: the banks already loaded are then shown for the new one.
class CustomerBanksController : public QObject
{
    Q_OBJECT
public:
    explicit CustomerBanksController(qint64 aid, QObject *parent = nullptr);

    qint64 aid() const { return m_aid; }
    // Shows the loaded banks of another account; nothing is asked again.
    void setAid(qint64 aid);
    // Only records with a server id (above 0) are shown.
    void setSavedOnly(bool savedOnly);
    // Every account's banks as the server sent them, with the list's state.
    ServerListModel *model() const { return m_list; }
    // The banks of the account, in the server's order.
    RowListModel<QVariantMap> *shownModel() const { return m_shown; }
    const QList<QVariantMap> &rows() const { return m_shown->rows(); }
    QCoro::Task<void> load() { return m_list->load(); }

    // The form: open while adding (no editing id) or editing a record.
    bool formOpen() const { return m_formOpen; }
    // A write runs (or is being looked up): presses do nothing meanwhile.
    bool saving() const { return m_writes->busy(); }
    WritePath *writes() const { return m_writes; }
    std::optional<qint64> editingId() const { return m_editingId; }
    bool isDefault() const { return m_isDefault; }
    void setDefaultSwitch(bool on);
    // Bank name, account number, card number, holder, branch, branch number, SWIFT.
    const QList<QPointer<TextController>> &fields() const { return m_fields; }
    TextController *field(int index) const { return m_fields.value(index); }

    void prepareNew();
    void prepareEdit(const QVariantMap &row);
    // Closes the form; nothing is sent.
    void cancelForm();
    QCoro::Task<void> save();
    QCoro::Task<void> remove(QVariantMap row);
    QCoro::Task<void> setDefault(QVariantMap row);

    // The requests alone, for callers that tell the outcome in their own words:
    // the form (POST, or PUT of the record edited), the default mark, a delete.
    QCoro::Task<ApiResult<QVariant>> sendForm() const;
    static QCoro::Task<ApiResult<QVariant>> sendDefault(qint64 id);
    static QCoro::Task<ApiResult<QVariant>> sendDelete(qint64 id);

    // The record's "selected": true, or 1 as a number or text.
    static bool isDefaultBank(const QVariantMap &row);
    // The form's body: "aid", the seven texts trimmed, then "selected".
    QVariantMap formBody() const;

signals:
    void changed();
    // The banks shown for the account changed.
    void shownChanged();

private:
    // A write of the list: looked up by loading the list again.
    WritePath::Write write(WritePath::Send send);

    QCoro::Task<ListAnswer> fetch() const;
    void setFormOpen(bool open);
    void applyFilter();

    qint64 m_aid;
    bool m_savedOnly = false;
    ServerListModel *m_list;
    RowListModel<QVariantMap> *m_shown;
    QList<QPointer<TextController>> m_fields;
    std::optional<qint64> m_editingId;
    bool m_isDefault = false;
    bool m_formOpen = false;
    WritePath *m_writes;
};
