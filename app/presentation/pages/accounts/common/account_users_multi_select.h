#pragma once

#include "presentation/pages/accounts/common/account_box_user.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class SystemPickerBox;

// A field of several picks: the chosen items' names as chips in a box (in the
// items' order; "—" when none), and a picker sheet behind a press on it. Ids
// chosen that match no item stay chosen and show no chip. The owner hands it
// the items and the selection at each render; a confirmed pick goes to
// onChanged, sorted.
class AccountUsersMultiSelect : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QList<qint64> &ids)>;

    AccountUsersMultiSelect(const QString &label, OnChanged onChanged, bool required = false,
                            QWidget *parent = nullptr);

    void setValue(const QList<AccountBoxUser> &items, const QList<qint64> &selectedIds);
    const QList<qint64> &selectedIds() const { return m_selected; }

    // Opens the picker and waits for it; OK hands its selection to onChanged.
    QCoro::Task<void> openPicker();

    QLabel *caption() const { return m_caption; }
    SystemPickerBox *box() const { return m_box; }
    // The names of the chips shown, in order.
    QStringList chipTexts() const;

private:
    QString m_label;
    OnChanged m_onChanged;
    QList<AccountBoxUser> m_items;
    QList<qint64> m_selected;
    QLabel *m_caption;
    SystemPickerBox *m_box;
    QWidget *m_chips;
    QPointer<QWidget> m_picker;
};
