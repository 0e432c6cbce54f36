/*
 * Shows rows handed over by the caller in a list and keeps the one that is tapped. A non-empty
 * error takes the place of the rows, even when rows were passed too. The tap handler is the one
 * place that fills the result, so a sheet closed otherwise leaves it empty.
 */
#include "presentation/shared/cash_cheque/cc_row_picker_sheet.h"

#include "l10n/app_localizations.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QVBoxLayout>

CcRowPickerSheet::CcRowPickerSheet(const QString &title, double heightFactor, RecordCardsModel::RowFormatter formatter,
                                   const QList<QVariantMap> &rows, const QString &error, QWidget *parent)
    : TitledSheet(title, heightFactor, parent)
{
    setObjectName(QStringLiteral("ccRowPickerSheet"));
    m_list = new RecordListArea(std::move(formatter), AppLocalizations::of().emptyList(), true, this);
    content()->addWidget(m_list, 1);
    if (error.isEmpty())
        m_list->setRows(rows);
    else
        m_list->source()->showError(error);
    connect(m_list, &RecordListArea::rowTapped, this, [this](int index) {
        // The row is copied and stored before accept(), so whoever handles the accepted sheet
        // finds it in picked().
        const QVariantMap row = m_list->rowAt(index);
        m_picked = row;
        accept();
    });
}
