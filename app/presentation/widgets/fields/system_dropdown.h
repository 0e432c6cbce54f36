#pragma once

#include <QVariant>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;

// A short fixed choice; the label stands as a grey hint while nothing is chosen.
class SystemDropdown : public QWidget
{
    Q_OBJECT
public:
    using ItemLabel = std::function<QString(const QVariant &)>;
    using OnChanged = std::function<void(const QVariant &)>;

    SystemDropdown(const QString &label, const QVariant &value, const QVariantList &items,
                   OnChanged onChanged, ItemLabel itemLabel, QWidget *parent = nullptr);

    // The value shown (the callback is not called); a value that is none of
    // the items shows nothing selected.
    void setValue(const QVariant &value);
    void setItems(const QVariantList &items, const QVariant &value);
    void setOnChanged(OnChanged onChanged) { m_onChanged = std::move(onChanged); }

    QComboBox *comboBox() const { return m_combo; }
    QLabel *label() const { return m_label; }
    // The index of the value among the items; -1 when it is none of them.
    int selectedIndex() const;

private:
    QVariantList m_items;
    ItemLabel m_itemLabel;
    OnChanged m_onChanged;
    QLabel *m_label;
    QComboBox *m_combo;
};
