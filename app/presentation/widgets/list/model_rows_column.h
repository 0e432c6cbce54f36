#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QModelIndex;
class QVBoxLayout;

// A column of one widget per row of a model, for short lists that lay out as
// ordinary widgets (cards with buttons, a card rendered to a picture). It
// follows the model's signals: an inserted row gets a widget, a removed row
// loses its own, a changed row is updated in place; nothing else is rebuilt.
// Without rows it hides, so it takes no room in its parent's layout.
class ModelRowsColumn : public QWidget
{
    Q_OBJECT
public:
    using Create = std::function<QWidget *(const QModelIndex &)>;
    using Update = std::function<void(QWidget *, const QModelIndex &)>;

    ModelRowsColumn(QAbstractItemModel *model, Create create, Update updateRow, QWidget *parent = nullptr);

    void setSpacing(int spacing);
    int count() const { return int(m_rows.size()); }
    QWidget *rowWidget(int row) const { return m_rows.value(row); }
    const QList<QWidget *> &rowWidgets() const { return m_rows; }
    // The row whose widget is w or holds it; -1 for none.
    int rowOf(const QWidget *w) const;

private:
    void insert(int first, int last);
    void remove(int first, int last);
    void update(int first, int last);
    void rebuild();

    QPointer<QAbstractItemModel> m_model;
    Create m_create;
    Update m_update;
    QVBoxLayout *m_column;
    QList<QWidget *> m_rows;
};
