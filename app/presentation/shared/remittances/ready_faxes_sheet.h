#pragma once

#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class CustomButton;
class QPushButton;
class RecordCardsModel;
class RecordListArea;
class ServerListModel;

// One opening of the ready-faxes sheet: the agents with remittances ready
// to be faxed, the one tapped, and the issue of a fax.
class ReadyFaxesState : public QObject
{
    Q_OBJECT
public:
    explicit ReadyFaxesState(QObject *parent = nullptr);

    ServerListModel *list() const { return m_list; }
    const QVariantMap &selected() const { return m_selected; }
    // The selected row's agent; none without a selection or a numeric id.
    std::optional<qint64> selectedAgent() const;
    bool isSelected(const QVariantMap &row) const;
    void select(const QVariantMap &row);

    QCoro::Task<void> reload();
    QCoro::Task<void> issue();
    // The issue's write path: one at a time, with the doubt step.
    WritePath *writes() const { return m_writes; }

    // The row's agent name ("—" without one) and its count (empty without one).
    static QString agentName(const QVariantMap &row);
    static QString wholeNumberText(const QVariantMap &row);

signals:
    void selectionChanged();
    void busyChanged(bool busy);

private:
    ServerListModel *m_list;
    QVariantMap m_selected;
    WritePath *m_writes;
};

class ReadyFaxesSheet : public TitledSheet
{
    Q_OBJECT
public:
    ReadyFaxesSheet(const AppLocalizations &t, ReadyFaxesState *state, QWidget *parent = nullptr);

    ReadyFaxesState *state() const { return m_state; }
    RecordListArea *listArea() const { return m_listArea; }
    QPushButton *issueButton() const;
    QPushButton *showButton() const;
    std::optional<qint64> chosenAgent() const { return m_chosen; }

    void showAgent();

private:
    QPointer<ReadyFaxesState> m_state;
    RecordCardsModel *m_cards;
    RecordListArea *m_listArea;
    CustomButton *m_issue;
    CustomButton *m_show;
    std::optional<qint64> m_chosen;
};
