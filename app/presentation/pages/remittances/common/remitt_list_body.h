#pragma once

#include "presentation/pages/remittances/common/remitt_list_controller.h"
#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class FilterToolbar;
class PermissionGate;
class QToolButton;
class RecordCardsModel;
class RecordListArea;
class RegisterFrame;
class SystemPageScaffold;

// What one register puts into the shared list body.
struct RemittListBodyParams
{
    RemittListController *controller = nullptr;
    QString title;
    // Tooltip of the add button and text of the empty list's button.
    QString createCaption;
    // Fields appended to the filter sheet.
    std::function<QList<QWidget *>(RemittListController *)> extraFilters;
    // Page actions before export and create.
    std::function<QList<QWidget *>(RemittListController *)> toolbarActions;
};

// The page of every remittance register: the register frame with the filter
// bar, then the rows as record cards (drawn, with their action buttons, by
// the kit's delegate); the export menu and "+" sit in the header.
class RemittListBody : public QWidget
{
    Q_OBJECT
public:
    explicit RemittListBody(RemittListBodyParams params, QWidget *parent = nullptr);

    RemittListController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    RegisterFrame *frame() const { return m_frame; }
    FilterToolbar *filterToolbar() const;
    RecordListArea *listArea() const { return m_list; }
    RecordCardsModel *cards() const { return m_cards; }
    // Null on registers without them.
    QToolButton *exportButton() const { return m_export; }
    PermissionGate *createGate() const { return m_createGate; }
    // The filter fields as the sheet shows them (also for tests).
    QWidget *buildFilterSheet();

private:
    QPointer<RemittListController> m_controller;
    RemittListBodyParams m_params;
    SystemPageScaffold *m_scaffold = nullptr;
    RegisterFrame *m_frame = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_list = nullptr;
    QToolButton *m_export = nullptr;
    PermissionGate *m_createGate = nullptr;
};

// How a register's row reads as a card; the buttons follow the permissions.
RecordCard remittRecordCard(const RemittListController &controller, const QVariantMap &row);
