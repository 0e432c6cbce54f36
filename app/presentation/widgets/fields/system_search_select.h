#pragma once

#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class SearchSelectSheet;

struct SystemSearchSelectOptions
{
    bool enabled = true;
    bool allowClear = false;
};

// A long lookup: an outlined box that opens a searchable sheet.
class SystemSearchSelect : public QWidget
{
    Q_OBJECT
public:
    using ItemLabel = std::function<QString(const QVariant &)>;
    // The chosen item, or nothing when the user cleared the field.
    using OnChanged = std::function<void(const std::optional<QVariant> &)>;

    using Options = SystemSearchSelectOptions;

    SystemSearchSelect(const QString &label, const QVariant &value, const QVariantList &items,
                       ItemLabel itemLabel, OnChanged onChanged, Options options = {},
                       QWidget *parent = nullptr);

    QLabel *valueLabel() const { return m_value; }
    QLabel *chevron() const { return m_chevron; }
    QWidget *box() const { return m_box; }

    // Opens the sheet (non-blocking) unless disabled; nullptr when it did not open.
    SearchSelectSheet *openSheet();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_labelText;
    QVariant m_current;
    QVariantList m_items;
    ItemLabel m_itemLabel;
    OnChanged m_onChanged;
    Options m_options;
    QWidget *m_box;
    QLabel *m_value;
    QLabel *m_chevron;
};
