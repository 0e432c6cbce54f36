#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/customers/partner_commission/commission_line.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QColor>
#include <QWidget>

#include <functional>

class ModelRowsColumn;
class QLabel;

// One kind of the voucher's lines (payments or receipts): its header with the
// count, a column header and one bordered row per line with its delete button.
class CommissionLinesList : public QWidget
{
    Q_OBJECT
public:
    CommissionLinesList(const QString &title, QColor color, std::function<void(int)> onRemove,
                        QWidget *parent = nullptr);

    void setLines(const QList<CommissionLine> &lines, const QList<LookupItem> &currencies);

    QLabel *countBadge() const { return m_badge; }
    QLabel *emptyLabel() const { return m_empty; }
    ModelRowsColumn *rows() const { return m_rows; }
    int count() const { return m_model->rowCount(); }

private:
    QWidget *makeRow(const QModelIndex &index);
    void fillRow(QWidget *row, const QModelIndex &index) const;

    QColor m_color;
    std::function<void(int)> m_onRemove;
    QList<LookupItem> m_currencies;
    RowListModel<CommissionLine> *m_model;
    QLabel *m_badge;
    QLabel *m_empty;
    QWidget *m_header;
    ModelRowsColumn *m_rows;
};
