#pragma once

#include <QStringList>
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
    // The caption at the box's start, on its line, where a card has no height
    // to spare. Read once, when the select is made.
    bool captionBeside = false;
};

// A long lookup: an outlined box that opens a searchable sheet. Space or Enter
// on the box opens it too; after the sheet closed the box has the focus again.
// The page keeps one select and hands it new values and items: nothing is
// rebuilt on a choice, so the focus and the Tab order stay.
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

    // The value shown (the callback is not called).
    void setValue(const QVariant &value);
    QVariant value() const { return m_current; }
    void setItems(const QVariantList &items);
    // The items as the sheet lists them.
    QStringList itemLabels() const;
    // Enabled or not, and whether the sheet offers to clear the value.
    void setOptions(Options options);
    Options options() const { return m_options; }
    void setOnChanged(OnChanged onChanged) { m_onChanged = std::move(onChanged); }
    void setItemLabel(ItemLabel itemLabel);
    // The caption over the box (and the sheet's title).
    void setLabel(const QString &label);

    QLabel *valueLabel() const { return m_value; }
    QLabel *chevron() const { return m_chevron; }
    QWidget *box() const { return m_box; }
    QLabel *caption() const { return m_caption; }

    // Opens the sheet (non-blocking) unless disabled; nullptr when it did not open.
    SearchSelectSheet *openSheet();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showValue();
    void showEnabled();

    QString m_labelText;
    QVariant m_current;
    QVariantList m_items;
    ItemLabel m_itemLabel;
    OnChanged m_onChanged;
    Options m_options;
    QWidget *m_box;
    QLabel *m_value;
    QLabel *m_chevron;
    QLabel *m_caption;
};
