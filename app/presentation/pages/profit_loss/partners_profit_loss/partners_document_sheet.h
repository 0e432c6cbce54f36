#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QList>
#include <QVariantMap>

#include <functional>

class CustomButton;
class RecordListArea;

// A division document as one view: its figures, its partners' shares and the
// journal lines of its voucher, with a button that shares it as a table.
class PartnersDocumentSheet : public TitledSheet
{
    Q_OBJECT
public:
    PartnersDocumentSheet(const QVariantMap &row, const QList<QVariantMap> &lines, std::function<void()> onShare,
                          QWidget *parent = nullptr);

    RecordListArea *listArea() const { return m_list; }
    CustomButton *shareButton() const { return m_share; }

private:
    RecordListArea *m_list;
    CustomButton *m_share;
};
