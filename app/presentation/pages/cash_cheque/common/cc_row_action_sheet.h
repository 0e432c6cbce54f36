#pragma once

#include "presentation/pages/cash_cheque/common/cc_sheet_action.h"
#include "presentation/widgets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

class QLabel;
class SheetListArea;

// The actions of one register row: its header in bold, an optional line
// under it, then one entry per action. A tap closes the sheet with that entry.
class CcRowActionSheet : public TitledSheet
{
    Q_OBJECT
public:
    CcRowActionSheet(const QString &header, const QString &subtitle, const QList<CcSheetAction> &actions,
                  QWidget *parent = nullptr);

    SheetListArea *list() const { return m_list; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    const QList<CcSheetAction> &actions() const { return m_actions; }
    std::optional<QString> chosen() const { return m_chosen; }

    // Opens the sheet over the window and completes, once it has closed, with
    // the chosen entry's id; none when it was closed without a choice.
    static QCoro::Task<std::optional<QString>> choose(QString header, QString subtitle, QList<CcSheetAction> actions);

private:
    QList<CcSheetAction> m_actions;
    QLabel *m_subtitle;
    SheetListArea *m_list;
    std::optional<QString> m_chosen;
};
