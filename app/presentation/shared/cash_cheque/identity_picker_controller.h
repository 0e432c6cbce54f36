#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include "core/async/latest_answer.h"

class TextController;

// The state of the payer/receiver picker: a search text, the rows found,
// a busy flag and an error text. Searches run on demand only.
class IdentityPickerController : public QObject
{
    Q_OBJECT
public:
    explicit IdentityPickerController(QObject *parent = nullptr);

    TextController *searchText() const { return m_search; }
    bool busy() const { return m_busy; }
    const QList<QVariantMap> &rows() const { return m_rows; }
    QString error() const { return m_error; }

    QCoro::Task<void> search();
    // The rows of an answer: a list, else a map's "items", else its "rows".
    static QList<QVariantMap> rowsOf(const QVariant &body);

signals:
    void changed();

private:
    TextController *m_search;
    bool m_busy = false;
    QList<QVariantMap> m_rows;
    QString m_error;
    LatestAnswer m_latest;
};
