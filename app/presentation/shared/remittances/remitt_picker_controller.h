#pragma once

#include "core/async/latest_answer.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class TextController;
struct SheetRow;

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

    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    const QList<QVariantMap> &rows() const { return m_rows; }

    QVariantMap identityQuery() const;
    QVariantMap historyBody() const;
    QCoro::Task<void> search();

    // How a row reads in the sheet.
    static SheetRow identityRow(const QVariantMap &row);
    static SheetRow historyRow(const QVariantMap &row);
    static QString namedLabel(const QVariantMap &row);
    // The text a named-list row stands for; "" when it has none (shown as "—").
    static QString namedValue(const QVariantMap &row);
    // The rows of an identity answer: a list, else "items", "rows" or "data" of a map.
    static QList<QVariantMap> identityRows(const QVariant &body);

signals:
    void changed();

private:
    Kind m_kind;
    QString m_path;
    TextController *m_search;
    TextController *m_remitter;
    TextController *m_beneficiary;
    bool m_searchAll = false;
    QString m_scopeKey;
    QVariant m_scopeValue;
    bool m_busy = false;
    QString m_error;
    QList<QVariantMap> m_rows;
    LatestAnswer m_latest;
};
