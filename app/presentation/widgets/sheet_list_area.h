#pragma once

#include "presentation/widgets/sheet_rows_model.h"

#include <QStackedWidget>

class QLabel;
class QListView;
class SheetRowDelegate;

// The list part of a sheet: an activity indicator while loading, else the
// error text, else the rows, else the empty text.
class SheetListArea : public QStackedWidget
{
    Q_OBJECT
public:
    SheetListArea(SheetRowsModel::Formatter formatter, const QString &emptyText, bool redError = true,
                  QWidget *parent = nullptr);

    void setRows(const QList<QVariantMap> &rows);
    // Takes the rows when they changed and shows the part that fits.
    void present(const QList<QVariantMap> &rows, bool loading, const QString &error);
    // Shows the part that fits the state.
    void showState(bool loading, const QString &error);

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
    SheetRowsModel *m_model;
    SheetRowDelegate *m_delegate;
    QWidget *m_loading;
    QLabel *m_error;
    QListView *m_view;
    QLabel *m_empty;
};
