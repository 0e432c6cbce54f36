#pragma once

#include "presentation/shared/remittances/remittance_settle_tab.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;
class RemittSettlementEditor;

// The add-line fields of one editor tab, over the editor's shared form state.
// Made once; when a choice or a list changes each field takes the new value,
// so the focus and the Tab order stay. Typed texts live in the form's text
// controllers, so every tab shows the same values.
class RemittOpsForm : public QWidget
{
    Q_OBJECT
public:
    RemittOpsForm(RemittSettlementEditor *editor, RemittSettleTab tab, QWidget *parent = nullptr);

    RemittSettleTab tab() const { return m_tab; }
    QWidget *fields() const { return m_fields; }

    // Hands every field the form's values and the editor's lists as they are now.
    void refresh();

private:
    void addCommonFields(QVBoxLayout *column);
    void addCurrencySelect(QVBoxLayout *column);
    void addTabFields(QVBoxLayout *column);
    void addRemittanceFields(QVBoxLayout *column);
    // The open remittances of the remittance tab as cards: a list, made anew.
    void showOpenRemitts();

    QPointer<RemittSettlementEditor> m_editor;
    RemittSettleTab m_tab;
    QWidget *m_fields;
    // Each field's step taking the form's value.
    QList<std::function<void()>> m_refreshers;
    QVBoxLayout *m_openRemittsColumn = nullptr;
    QWidget *m_openRemitts = nullptr;
};
