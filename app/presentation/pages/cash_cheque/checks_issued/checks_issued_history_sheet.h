#pragma once

#include "core/network/api_result.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QList>
#include <QVariantMap>

class QLabel;
class RecordListArea;

// The status history of one issued cheque: its entries, the server's
// message when the request failed, else "No items found".
class ChecksIssuedHistorySheet : public TitledSheet
{
    Q_OBJECT
public:
    ChecksIssuedHistorySheet(const ApiResult<QList<QVariantMap>> &answer, QWidget *parent = nullptr);

    RecordListArea *list() const { return m_list; }
    // The failure's message; hidden when the request succeeded.
    QLabel *messageLabel() const { return m_message; }

private:
    RecordListArea *m_list;
    QLabel *m_message;
};
