#pragma once

#include "presentation/pages/cash_cheque/common/cc_sheet_action.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;

// The action sheet of one cheque or leaf: a bold header naming it, an
// optional line under it, then one tile per entry. A tile closes the sheet
// with its entry; any other close chooses nothing.
class CcActionSheet : public TitledSheet
{
    Q_OBJECT
public:
    CcActionSheet(const QString &header, const QString &subtitle, const QList<CcSheetAction> &actions,
                  QWidget *parent = nullptr);

    const QList<CcSheetAction> &actions() const { return m_actions; }
    const QList<QPushButton *> &tileButtons() const { return m_buttons; }
    // The tile of the entry id; nullptr when it is not offered.
    QPushButton *tileButton(const QString &id) const;
    QLabel *subtitleLabel() const { return m_subtitle; }
    std::optional<QString> chosen() const { return m_chosen; }

    // Opens the sheet and completes, once it has closed, with the chosen
    // entry's id; none when it was closed without a choice.
    static QCoro::Task<std::optional<QString>> choose(QString header, QString subtitle, QList<CcSheetAction> actions,
                                                      QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<CcSheetAction> m_actions;
    QList<QPushButton *> m_buttons;
    QLabel *m_subtitle;
    std::optional<QString> m_chosen;
};
