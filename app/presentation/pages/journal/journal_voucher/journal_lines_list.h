#pragma once

#include "presentation/pages/journal/journal_voucher/journal_line.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QWidget>

#include <functional>

class QLabel;
class RecordCardsModel;
class RecordListArea;
struct RecordCard;

// The voucher's stored rows as a ledger: from RecordListArea::tableFromWidth
// a table of the row number, account, debit, credit and description, cards on
// a narrower window. A row opens in the row form by Enter, a double click or
// its Edit button; Delete or its Delete button removes it, while the voucher
// may change. The rows take the height they need: the form scrolls. With no
// rows, a line saying so.
class JournalLinesList : public QWidget
{
    Q_OBJECT
public:
    using AccountLabel = std::function<QString(qint64)>;

    JournalLinesList(AccountLabel accountLabel, std::function<void(int)> onEdit, std::function<void(int)> onRemove,
                     QWidget *parent = nullptr);

    // accountsChanged: the account labels changed, so every row reads them again.
    void setLines(const QList<JournalLine> &lines, bool accountsChanged);
    // Whether the rows take an edit or a removal.
    void setEditable(bool editable);

    RecordListArea *area() const { return m_area; }
    QLabel *emptyLabel() const;
    int count() const { return m_model->rowCount(); }
    // The row's card as the ledger shows it (its buttons name the row).
    RecordCard card(int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RecordCard format(int row) const;
    void act(int row, const QString &id);
    void fitHeight();

    AccountLabel m_accountLabel;
    std::function<void(int)> m_onEdit;
    std::function<void(int)> m_onRemove;
    RowListModel<JournalLine> *m_model;
    RecordCardsModel *m_cards;
    RecordListArea *m_area;
    bool m_editable = true;
};
