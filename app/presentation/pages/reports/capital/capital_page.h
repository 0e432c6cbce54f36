#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class CapitalController;
class ActionChip;
class PermissionGate;
class QLabel;
class QLineEdit;
class QToolButton;
class RecordCardsModel;
class RecordListArea;
class ReportFrame;
class SystemPageScaffold;

// The capital statement: search, print and share in the title bar, the
// filter toolbar, the search box while open, the note, the total, the count
// with retry, print and share, and one row per capital account.
class CapitalPage : public QWidget
{
    Q_OBJECT
public:
    explicit CapitalPage(CapitalController *controller, QWidget *parent = nullptr);

    CapitalController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    QToolButton *searchToggle() const { return m_searchToggle; }
    QToolButton *printAction() const { return m_print; }
    PermissionGate *printGate() const { return m_printGate; }
    QToolButton *shareAction() const { return m_share; }
    QLineEdit *searchBox() const { return m_searchBox; }
    // "retry", "print" or "share".
    ActionChip *chip(const QString &id) const;

    RecordCard cardOf(const QVariantMap &row) const;

private:
    void render();
    QWidget *buildFilters();

    QPointer<CapitalController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    QToolButton *m_searchToggle = nullptr;
    QToolButton *m_print = nullptr;
    PermissionGate *m_printGate = nullptr;
    QToolButton *m_share = nullptr;
    QLineEdit *m_searchBox = nullptr;
};
