#pragma once

#include <QWidget>

#include <functional>

class AppLocalizations;
class CustomButton;
class PermissionGate;

// The actions of the trade forms, one row in the form's toolbar. Save sits behind "update"
// when editing, else "create"; print and delete show only when editing,
// delete behind "delete" and only when offered. Print is not gated. While
// busy a spinner stands in place of the buttons.
class TradeFormActions : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString resource;
        bool busy = false;
        bool isEdit = false;
        std::function<void()> onSave;
        std::function<void()> onDelete;
        std::function<void()> onPrint;
        bool canDelete = true;
        // False: Save is shown disabled (a read-only voucher before Edit).
        bool saveOffered = true;
    };

    TradeFormActions(const AppLocalizations &loc, Params params, QWidget *parent = nullptr);

    // Draws the bar afresh from new parameters.
    void setParams(Params params);
    // Save enabled or not, on the same button (the focus and the keys stay).
    void setSaveOffered(bool offered);

    QWidget *spinner() const { return m_spinner; }
    CustomButton *saveButton() const { return m_save; }
    PermissionGate *saveGate() const { return m_saveGate; }
    CustomButton *printButton() const { return m_print; }
    CustomButton *deleteButton() const { return m_delete; }
    PermissionGate *deleteGate() const { return m_deleteGate; }

private:
    void build();

    const AppLocalizations &m_loc;
    Params m_params;
    QWidget *m_content = nullptr;
    QWidget *m_spinner = nullptr;
    CustomButton *m_save = nullptr;
    PermissionGate *m_saveGate = nullptr;
    CustomButton *m_print = nullptr;
    CustomButton *m_delete = nullptr;
    PermissionGate *m_deleteGate = nullptr;
};
