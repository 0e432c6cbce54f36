#pragma once

#include "presentation/pages/journal/journal_voucher/journal_line.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QWidget>

#include <functional>

class ModelRowsColumn;
class QLabel;

// The voucher's stored rows, one bordered card each: its number and account,
// its debit or credit, its own description, and the edit and delete buttons.
// With no rows, a line saying so.
class JournalLinesList : public QWidget
{
    Q_OBJECT
public:
    using AccountLabel = std::function<QString(qint64)>;

    JournalLinesList(AccountLabel accountLabel, std::function<void(int)> onEdit, std::function<void(int)> onRemove,
                     QWidget *parent = nullptr);

    // accountsChanged: the account labels changed, so every card reads them again.
    void setLines(const QList<JournalLine> &lines, bool accountsChanged);

    QLabel *emptyLabel() const { return m_empty; }
    ModelRowsColumn *rows() const { return m_rows; }
    int count() const { return m_model->rowCount(); }

private:
    QWidget *makeRow(const QModelIndex &index);
    void fillRow(QWidget *row, const QModelIndex &index) const;

    AccountLabel m_accountLabel;
    std::function<void(int)> m_onEdit;
    std::function<void(int)> m_onRemove;
    RowListModel<JournalLine> *m_model;
    QLabel *m_empty;
    ModelRowsColumn *m_rows;
};
