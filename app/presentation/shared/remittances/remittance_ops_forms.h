#pragma once

#include "presentation/shared/remittances/remittance_settle_tab.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class RemittSettlementEditor;

// The add-line fields of one editor tab, over the editor's shared form state.
// Rebuilt when a choice or a list changes; typed texts live in the form's
// text controllers, so every tab shows the same values.
class RemittOpsForm : public QWidget
{
    Q_OBJECT
public:
    RemittOpsForm(RemittSettlementEditor *editor, RemittSettleTab tab, QWidget *parent = nullptr);

    RemittSettleTab tab() const { return m_tab; }
    // The current fields (replaced at each rebuild).
    QWidget *fields() const { return m_fields; }

    void rebuild();

private:
    void addCommonFields(QVBoxLayout *column);
    void addCurrencySelect(QVBoxLayout *column);
    void addTabFields(QVBoxLayout *column);
    void addRemittanceFields(QVBoxLayout *column);

    QPointer<RemittSettlementEditor> m_editor;
    RemittSettleTab m_tab;
    QVBoxLayout *m_root;
    QWidget *m_fields = nullptr;
};
