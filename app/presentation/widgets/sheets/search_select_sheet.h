#pragma once

#include <QDialog>
#include <QVariant>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The searchable modal sheet of SystemSearchSelect, anchored to the bottom
// of the window at 78 % of its height.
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

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refilter();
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
