#pragma once

#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantMap>

class TextController;

// The state of the payer/receiver picker: a search text, the rows found,
// a busy flag and an error text. Searches run on demand only.
class IdentityPickerController : public QObject
{
    Q_OBJECT
public:
    explicit IdentityPickerController(QObject *parent = nullptr);

    TextController *searchText() const { return m_search; }
    // The identities found; the sheet's list shows it.
    ServerListModel *model() const { return m_list; }
    bool busy() const { return m_list->loading(); }
    const QList<QVariantMap> &rows() const { return m_list->rows(); }
    QString error() const { return m_list->error(); }

    QCoro::Task<void> search();
    // The rows of an answer: a list, else a map's "items", else its "rows".
    static QList<QVariantMap> rowsOf(const QVariant &body);

signals:
    void changed();

private:
    QCoro::Task<ListAnswer> _find() const;

    TextController *m_search;
    ServerListModel *m_list;
};
