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

    QComboBox *comboBox() const { return m_combo; }
    // The index of the value among the items; -1 when it is none of them.
    int selectedIndex() const;

private:
    QVariantList m_items;
    OnChanged m_onChanged;
    QLabel *m_label;
    QComboBox *m_combo;
};
