#pragma once

#include "presentation/pages/accounts/common/account_box_user.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QList>
#include <QSet>

class QLineEdit;
class QPushButton;
class RecordListArea;

// The picker of AccountUsersMultiSelect: the items, filtered by a search,
// each ticked or not. It works on a copy of the selection; only "OK" hands
// the copy back (sorted), any other close keeps the selection as it was.
class AccountUsersPickerSheet : public TitledSheet
{
    Q_OBJECT
public:
    AccountUsersPickerSheet(const QString &label, QList<AccountBoxUser> items, const QList<qint64> &selectedIds,
                            QWidget *parent = nullptr);

    // Blanks alone list everything; otherwise the names that hold the query,
    // lower-cased and not trimmed.
    static QList<AccountBoxUser> filter(const QList<AccountBoxUser> &items, const QString &query);

    // The working selection in ascending order.
    QList<qint64> chosenIds() const;
    QPushButton *okButton() const { return m_ok; }
    QLineEdit *searchBox() const { return m_search; }
    RecordListArea *listArea() const { return m_list; }
    // The items listed now, in order.
    const QList<AccountBoxUser> &shown() const { return m_shown; }

private:
    void showFiltered();
    void toggle(int row);

    QList<AccountBoxUser> m_items;
    QList<AccountBoxUser> m_shown;
    QSet<qint64> m_working;
    QPushButton *m_ok;
    QLineEdit *m_search;
    RecordListArea *m_list;
};
