#pragma once

#include "presentation/pages/banks/common/bank_register_controller.h"
#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class FilterToolbar;
class PermissionGate;
class QMenu;
class QToolButton;
class QVBoxLayout;
class RecordCardsModel;
class RecordListArea;
class RegisterFrame;
class SystemPageScaffold;

// What one bank register puts into the shared page.
struct BankRegisterPageSpec
{
    QString objectName;
    QString title;
    // Tooltip of "+" and text of the empty list's button; both stand behind
    // the same permission (createResource, "create"). No caption: neither.
    QString createCaption;
    QString createResource;
    // "more" with the exports in the header.
    bool exports = true;
    // One row's card; called from the first render on, so it reads only
    // what it captured.
    std::function<RecordCard(const QVariantMap &)> card;
};

// The page of a bank register: "more" (the exports, after any entries of
// the register's own) and "+" in the header, refresh (F5); the register
// frame with the filter bar (summary, Show, the filter sheet) over the rows
// as record cards, with the list's loading, error (and retry) and empty
// states. It shows its controller's state and hands every action to it.
class BankRegisterPage : public QWidget
{
    Q_OBJECT
public:
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    RegisterFrame *frame() const { return m_frame; }
    FilterToolbar *filterToolbar() const;
    RecordListArea *listArea() const { return m_list; }
    RecordCardsModel *cards() const { return m_cards; }
    // Null where the register has none.
    QToolButton *moreButton() const { return m_more; }
    QMenu *moreMenu() const { return m_moreMenu; }
    PermissionGate *createGate() const { return m_createGate; }
    // The filter fields as the sheet shows them.
    QWidget *buildFilterSheet();

protected:
    BankRegisterPage(BankRegisterController *controller, BankRegisterPageSpec spec, QWidget *parent = nullptr);

    // The register's fields of the filter sheet, in order.
    virtual void addFilterFields(QVBoxLayout *column) = 0;
    virtual void openRow(const QVariantMap &row) = 0;
    virtual void openCreate() {}
    virtual void rowButton(const QVariantMap &row, const QString &id) { Q_UNUSED(row) Q_UNUSED(id) }

private:
    QPointer<BankRegisterController> m_controller;
    BankRegisterPageSpec m_spec;
    SystemPageScaffold *m_scaffold = nullptr;
    RegisterFrame *m_frame = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_list = nullptr;
    QToolButton *m_more = nullptr;
    QMenu *m_moreMenu = nullptr;
    PermissionGate *m_createGate = nullptr;
};

// A filter chip that stays pressed while its choice is on.
QWidget *bankRegisterToggleChip(const QString &text, bool checked, std::function<void()> onToggle);
