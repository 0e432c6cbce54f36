#pragma once

#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/shared/fields/lookup_select.h"

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class PageActionBar;
class ActionChip;
class QLabel;
class QStackedWidget;
class RecordListArea;
class SystemLoadingBody;
class RegisterController;

// The body of a register page: the filter toolbar, an optional display bar,
// the action toolbar with the record count, the page's own actions and the two
// exports, and the list area (the loading body while the controller starts). While
// an export runs, the export chips ignore taps. A register whose filter sheet
// or exports sit in its header has no toolbar or no action bar.
class RegisterFrame : public QWidget
{
    Q_OBJECT
public:
    struct Parts
    {
        std::function<QString()> summary;
        // None: no filter toolbar.
        FilterToolbar::SheetBody filters;
        // The filter sheet's height as a fraction of the window.
        double sheetHeight = 0.82;
        QWidget *display = nullptr;
        RecordListArea *listArea = nullptr;
        // Chips before the exports, and after them.
        QList<QWidget *> leadingChips;
        QList<QWidget *> trailingChips;
        bool actionBar = true;
        // The filter's Show; none: the controller's search.
        std::function<void()> onShow;
    };

    RegisterFrame(RegisterController *controller, Parts parts, QWidget *parent = nullptr);

    // Null where the parts have none.
    FilterToolbar *toolbar() const { return m_toolbar; }
    PageActionBar *actionBar() const { return m_actionBar; }
    ActionChip *excelChip() const { return m_excel; }
    ActionChip *printChip() const { return m_print; }
    QLabel *countLabel() const { return m_count; }
    bool showsStartLoading() const;

    // Follows the controller: summary, busy flag, count, start-up body, and
    // the list area's state (the rows stay on screen while a search runs).
    void render();

private:
    QPointer<RegisterController> m_controller;
    std::function<QString()> m_summary;
    FilterToolbar *m_toolbar = nullptr;
    QStackedWidget *m_stack;
    SystemLoadingBody *m_loading;
    RecordListArea *m_listArea;
    PageActionBar *m_actionBar = nullptr;
    ActionChip *m_excel = nullptr;
    ActionChip *m_print = nullptr;
    QLabel *m_count = nullptr;
};

// A clearable searchable select over lookup items, showing the item whose id
// is value; a choice gives its id, clearing gives none.
LookupSelect *registerSelect(const QString &label, const QList<LookupItem> &items, std::optional<qint64> value,
                             std::function<void(std::optional<qint64>)> onChosen);
// The filter sheet's row of date presets: one chip per (name, label).
QWidget *registerPresets(const QList<QPair<QString, QString>> &presets,
                              std::function<void(const QString &)> onPreset);
