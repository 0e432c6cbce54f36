/*
 * Deals a fixed list of sections into one column or two, and deals them again only when the
 * window's width crosses the threshold.
 */
#include "presentation/widgets/page/ops_form_columns.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

OpsFormColumns::OpsFormColumns(const QList<QWidget *> &sections, QWidget *parent)
    : QWidget(parent)
    , m_sections(sections)
{
    setObjectName(QStringLiteral("opsFormColumns"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(16);
    m_start = new QVBoxLayout;
    m_end = new QVBoxLayout;
    for (QVBoxLayout *column : {m_start, m_end}) {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        m_row->addLayout(column, 1);
    }
    for (QWidget *section : m_sections)
        section->setParent(this);
    place(false);
}

void OpsFormColumns::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The window decides, so the form and its side panels agree on the layout.
    const bool wide = window()->width() >= kTwoColumnWidth;
    if (wide != m_twoColumns)
        place(wide);
}

void OpsFormColumns::place(bool twoColumns)
{
    m_twoColumns = twoColumns;
    for (QVBoxLayout *column : {m_start, m_end}) {
        // takeAt() gives back the layout item, not its widget: deleting it clears old places and
        // stretches while the sections live on as children.
        while (QLayoutItem *item = column->takeAt(0))
            delete item;
    }
    // Even indexes go to the start, odd ones to the end: five sections split into 0, 2, 4 and 1,
    // 3.
    for (int i = 0; i < m_sections.size(); ++i)
        (twoColumns && i % 2 ? m_end : m_start)->addWidget(m_sections.at(i));
    m_start->addStretch(1);
    m_end->addStretch(1);
    m_row->setStretch(1, twoColumns ? 1 : 0);
}
