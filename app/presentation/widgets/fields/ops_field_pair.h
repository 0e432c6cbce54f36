#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

// Two items side by side from the breakpoint up, each half the width less the
// gap and aligned at the top; one above the other at full width below it.
class OpsFieldPairLayout : public QLayout
{
public:
    OpsFieldPairLayout(int breakpoint, int gap, QWidget *parent = nullptr);
    ~OpsFieldPairLayout() override;

    bool isSideBySide(int width) const { return width >= m_breakpoint; }

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    int itemHeight(QLayoutItem *item, int width) const;

    QList<QLayoutItem *> m_items;
    int m_breakpoint;
    int m_gap;
};

// Two fields that share a line when there is room.
class OpsFieldPair : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBreakpoint = 420;
    OpsFieldPair(QWidget *first, QWidget *second, int breakpoint = kBreakpoint, QWidget *parent = nullptr);

    bool isSideBySide() const;

private:
    OpsFieldPairLayout *m_layout;
};
