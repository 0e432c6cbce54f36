#pragma once

#include "presentation/pages/cash_cheque/common/cc_cheque_register_controller.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class RecordListArea;

// A cheque's status history: each entry's remark, the day of its change and
// its state's label; the request's error instead when it failed, else
// "No items found".
class CcHistorySheet : public TitledSheet
{
    Q_OBJECT
public:
    // The label of an entry's "chequeStatus".
    using StateLabel = std::function<QString(std::optional<qint64>)>;

    CcHistorySheet(const QString &title, const CcHistoryAnswer &answer, StateLabel stateLabel,
                   QWidget *parent = nullptr);

    RecordListArea *listArea() const { return m_list; }

    // The first ten characters of "statusDatetime" (a shorter text whole).
    static QString dayOf(const QVariantMap &entry);

    // Opens the sheet and completes when it has closed.
    static QCoro::Task<void> show(const QString &title, CcHistoryAnswer answer, StateLabel stateLabel,
                                  QWidget *parent = nullptr);

private:
    RecordListArea *m_list;
};
