#pragma once

#include "presentation/shared/fields/show_button.h"
#include "presentation/widgets/sheets/bottom_sheet.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The filter bar of list and report pages: a box naming the active filters
// that opens the filter sheet, and the Show button that runs the search.
class FilterToolbar : public QWidget
{
    Q_OBJECT
public:
    // Builds the filter fields each time the sheet opens.
    using SheetBody = std::function<QWidget *()>;

    FilterToolbar(const QString &summary, SheetBody sheetBody, std::function<void()> onShow,
                         bool loading, double sheetHeightFactor = 0.82, QWidget *parent = nullptr);

    void setSummary(const QString &summary);
    // Follows the page's busy flag, in the bar and in an open sheet.
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }

    // Opens the filter sheet over the window (non-blocking) and gives it.
    BottomSheet *openSheet();
    // The open sheet, if any.
    BottomSheet *sheet() const { return m_sheet; }
    ShowButton *sheetShowButton() const { return m_sheetShow; }

    QPushButton *filterBox() const { return m_box; }
    QLabel *summaryLabel() const { return m_summary; }
    ShowButton *showButton() const { return m_show; }
    // The sheet's height as a fraction of the window: 0.5 to 0.95.
    double sheetHeightFactor() const { return m_heightFactor; }
    QString summary() const { return m_summaryText; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elideSummary();

    SheetBody m_sheetBody;
    std::function<void()> m_onShow;
    bool m_loading = false;
    QString m_summaryText;
    double m_heightFactor;
    QPushButton *m_box;
    QLabel *m_summary;
    ShowButton *m_show;
    QPointer<BottomSheet> m_sheet;
    QPointer<ShowButton> m_sheetShow;
};
