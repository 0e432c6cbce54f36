/*
 * Declares a layout whose height follows from the width it is given.
 */
#pragma once

#include <QLayout>
#include <QList>

// Lays items out in rows that wrap onto further lines (chips).
class FlowLayout : public QLayout
{
public:
    FlowLayout(int hSpacing, int vSpacing, QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    // value() gives null past the end, which is how Qt's walk over layout items finds its end.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // The height of 0 does not matter, as doLayout() reads only the position and width.
    int heightForWidth(int width) const override { return doLayout(QRect(0, 0, width, 0), true); }
    // Covers just the largest item; the height of the wrapped rows comes from heightForWidth().
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    int horizontalSpacing() const { return m_hSpace; }

private:
    int doLayout(const QRect &rect, bool testOnly) const;

    QList<QLayoutItem *> m_items;
    int m_hSpace;
    int m_vSpace;
};
