/*
 * Makes an unparented body with one column for a report's filters to fill between construction and
 * finish(), and a row of two date fields that can go into that column.
 */
#include "presentation/shared/report/report_filter_sheet.h"

#include "l10n/app_localizations.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

ReportFilterSheet::ReportFilterSheet(const QString &name)
    : m_body(new QWidget)
    , m_column(new QVBoxLayout(m_body))
{
    m_body->setObjectName(name);
    m_column->setContentsMargins(16, 8, 16, 8);
    m_column->setSpacing(10);
}

QWidget *ReportFilterSheet::finish()
{
    // The stretch takes the spare height so the fields stay at the top; call this once, after the
    // last field, or later ones land below it.
    m_column->addStretch(1);
    chainTabOrder(m_body);
    return m_body;
}

QHBoxLayout *reportDateRow(const ReportDateRange &range)
{
    const AppLocalizations &t = AppLocalizations::of();
    auto *from = new SystemDateField(t.dcFromDate(), range.from, range.setFrom, range.editable);
    from->setObjectName(range.fromName);
    auto *to = new SystemDateField(t.dcToDate(), range.to, range.setTo, range.editable);
    to->setObjectName(range.toName);
    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    row->addWidget(from, 1);
    row->addWidget(to, 1);
    return row;
}
