#pragma once

#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/sheet_rows_model.h"

#include <QPointer>
#include <QStackedWidget>

class QLabel;
class QListView;
class SheetRowDelegate;

// The list part of a sheet, the view of a ServerListModel: an activity
// indicator while it loads, else its error text, else its rows (drawn by
// SheetRowDelegate), else the empty text. It follows the model's signals;
// nobody pushes rows or states into it.
class SheetListArea : public QStackedWidget
{
    Q_OBJECT
public:
    // Shows the rows of source, a model its owner keeps and loads.
    SheetListArea(ServerListModel *source, SheetRowsModel::Formatter formatter, const QString &emptyText,
                  bool redError = true, QWidget *parent = nullptr);
    // Shows rows the owner hands over with setRows (a model of its own).
    SheetListArea(SheetRowsModel::Formatter formatter, const QString &emptyText, bool redError = true,
                  QWidget *parent = nullptr);

    void setRows(const QList<QVariantMap> &rows);
    // Shows the activity indicator whatever the model's state, while the
    // owner does something the list waits for (an upload).
    void setBusy(bool busy);

    ServerListModel *source() const { return m_source; }
    SheetRowsModel *model() const { return m_model; }
    QListView *view() const { return m_view; }
    QLabel *errorLabel() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }
    bool isShowingLoading() const;

signals:
    // A tap on a row that reacts to taps.
    void rowTapped(int row, const QVariantMap &data);
    // A press on a row's remove icon.
    void rowAction(int row, const QVariantMap &data);

private:
    void showModelState();

    QPointer<ServerListModel> m_source;
    SheetRowsModel *m_model;
    SheetRowDelegate *m_delegate;
    QWidget *m_loading;
    QLabel *m_error;
    QListView *m_view;
    QLabel *m_empty;
    bool m_busy = false;
};
