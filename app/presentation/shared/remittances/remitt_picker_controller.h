#pragma once

#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class TextController;
struct RecordCard;

// The state of one remittance picker sheet while it is open: the search
// texts, the rows found, a busy flag and an error text. A search overtaken by
// a newer one is dropped.
class RemittPickerController : public QObject
{
    Q_OBJECT
public:
    enum class Kind { identity, history, namedList };

    RemittPickerController(Kind kind, QString path, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }
    // The identity search text.
    TextController *searchText() const { return m_search; }
    TextController *remitter() const { return m_remitter; }
    TextController *beneficiary() const { return m_beneficiary; }
    bool searchAll() const { return m_searchAll; }
    void setSearchAll(bool on);
    // Limits the history to the calling voucher's account while search-all is off.
    void setScope(QString key, QVariant value);

    // The rows found; the sheet's list shows it.
    ServerListModel *model() const { return m_list; }
    // A named list loads as soon as it opens, so it counts as busy before that.
    bool busy() const
    {
        return m_list->loading() || (m_kind == Kind::namedList && m_list->state() == ServerListModel::State::idle);
    }
    QString error() const { return m_list->error(); }
    const QList<QVariantMap> &rows() const { return m_list->rows(); }

    QVariantMap identityQuery() const;
    QVariantMap historyBody() const;
    QCoro::Task<void> search();

    // How a row reads in the sheet.
    static RecordCard identityRow(const QVariantMap &row);
    static RecordCard historyRow(const QVariantMap &row);
    static QString namedLabel(const QVariantMap &row);
    // The text a named-list row stands for; "" when it has none (shown as "—").
    static QString namedValue(const QVariantMap &row);
    // The rows of an identity answer: a list, else "items", "rows" or "data" of a map.
    static QList<QVariantMap> identityRows(const QVariant &body);

signals:
    void changed();

private:
    QCoro::Task<ListAnswer> _find() const;

    Kind m_kind;
    QString m_path;
    TextController *m_search;
    TextController *m_remitter;
    TextController *m_beneficiary;
    bool m_searchAll = false;
    QString m_scopeKey;
    QVariant m_scopeValue;
    ServerListModel *m_list;
};
