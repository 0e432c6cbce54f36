#pragma once

#include <QDialog>
#include <QVariant>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The searchable modal sheet of SystemSearchSelect, anchored to the bottom
// of the window at 78 % of its height.
//
// Keyboard: typing filters; Down (or Up) moves from the search box into the
// list and Up from its first row back; Enter takes the highlighted row, or the
// only row left; Escape closes with nothing chosen.
class SearchSelectSheet : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *kClearResult = "__clear__";
    using ItemLabel = std::function<QString(const QVariant &)>;

    SearchSelectSheet(const QString &title, const QVariantList &items, const QVariant &current,
                      ItemLabel itemLabel, bool allowClear, QWidget *parent = nullptr);

    // The chosen item, the text "__clear__", or nothing (invalid) after a cancel.
    QVariant result() const { return m_result; }

    QLineEdit *searchField() const { return m_search; }
    QListWidget *list() const { return m_list; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *emptyLabel() const { return m_empty; }
    // Labels of the rows shown now, in order.
    QStringList visibleLabels() const;

    // Which items pass the typed text: all when it is blank, else those whose
    // lower-cased label contains it lower-cased, as typed.
    static bool passes(const QString &label, const QString &typed);

    // Closes with the row under the list's highlight, else with the only row
    // shown; false (and nothing happens) when neither is there.
    bool takeHighlighted();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refilter();
    void take(QListWidgetItem *row);
    void enterList(int row);
    void anchor();

    QVariantList m_items;
    QVariant m_current;
    ItemLabel m_itemLabel;
    QVariant m_result;
    QLineEdit *m_search;
    QListWidget *m_list;
    QPushButton *m_clear = nullptr;
    QPushButton *m_cancel;
    QLabel *m_empty;
};
