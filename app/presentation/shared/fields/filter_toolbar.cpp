/*
 * Shows the current filters as a one-line summary box beside a show button, and opens the filter
 * fields in a bottom sheet when the box is pressed. The toolbar's button and the one in the sheet
 * run the same callback, and setLoading keeps their loading state equal. The summary is stored in
 * full and cut to the label's width again on each resize of the toolbar. The sheet is hosted by a
 * window, not by the toolbar, so the two can end at different times.
 */
#include "presentation/shared/fields/filter_toolbar.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/fields/show_button.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

// Height factors outside 0.5 to 0.95 are pulled in: 0.3 becomes 0.5 and 1.0 becomes 0.95. The
// summary and the loading state are applied last, because their setters use the widgets made here.
FilterToolbar::FilterToolbar(const QString &summary, SheetBody sheetBody,
                                           std::function<void()> onShow, bool loading,
                                           double sheetHeightFactor, QWidget *parent)
    : QWidget(parent)
    , m_sheetBody(std::move(sheetBody))
    , m_onShow(std::move(onShow))
    , m_heightFactor(std::clamp(sheetHeightFactor, 0.5, 0.95))
{
    setObjectName(QStringLiteral("debtorsFilterToolbar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    m_box = new QPushButton(this);
    m_box->setObjectName(QStringLiteral("debtorsFilterBox"));
    // One line, as high as a field: the records keep the height.
    m_box->setMinimumHeight(36);
    // The fixed vertical policy follows the button's own size hint, which ignores the layout
    // inside it, so the minimum height is what secures room for the row.
    m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_box->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid %1;"
                                        " border-radius: 12px; text-align: left; }")
                             .arg(AppColors::css(AppColors::lightSlate))
                         + AppThemes::focusRing(QStringLiteral("QPushButton"), 12));
    auto *inner = new QHBoxLayout(m_box);
    inner->setContentsMargins(12, 4, 12, 4);
    inner->setSpacing(8);
    auto *tune = new PlainLabel(m_box);
    tune->setPixmap(AppIcons::icon(QStringLiteral("tune"), AppColors::slate700).pixmap(QSize(20, 20), devicePixelRatioF()));
    inner->addWidget(tune);
    auto *texts = new QHBoxLayout();
    texts->setSpacing(8);
    auto *title = new PlainLabel(AppLocalizations::of().dcFilters(), m_box);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    m_summary = new PlainLabel(m_box);
    m_summary->setObjectName(QStringLiteral("debtorsFilterSummary"));
    m_summary->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
    // Ignored keeps a long summary from widening the toolbar: the label takes the width that is
    // left, and elideSummary fits the text to it.
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    alignToReadingSide(title);
    alignToReadingSide(m_summary);
    texts->addWidget(m_summary, 1);
    inner->addLayout(texts, 1);
    auto *expand = new PlainLabel(m_box);
    expand->setPixmap(AppIcons::icon(QStringLiteral("expand_more"), AppColors::slate700).pixmap(QSize(16, 16), devicePixelRatioF()));
    inner->addWidget(expand);
    for (QWidget *w : {static_cast<QWidget *>(tune), static_cast<QWidget *>(title),
                       static_cast<QWidget *>(m_summary), static_cast<QWidget *>(expand)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_box, 1);
    connect(m_box, &QPushButton::clicked, this, [this] { openSheet(); });

    m_show = new ShowButton([this] {
        if (m_onShow)
            m_onShow();
    }, loading, ShowButton::Shape::compact, this);
    row->addWidget(m_show);

    setSummary(summary);
    setLoading(loading);
}

void FilterToolbar::setSummary(const QString &summary)
{
    m_summaryText = summary;
    // The tooltip carries the whole summary, as the label may show it cut.
    m_summary->setToolTip(plainToolTip(summary));
    elideSummary();
}

void FilterToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    elideSummary();
}

void FilterToolbar::elideSummary()
{
    // One line; what does not fit ends in an ellipsis.
    QString line = m_summaryText;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Falls back to 160 pixels while the label has no width, so the text is not elided away to
    // nothing.
    const int width = m_summary->width() > 0 ? m_summary->width() : 160;
    m_summary->setText(QFontMetrics(m_summary->font()).elidedText(line, Qt::ElideRight, width));
}

void FilterToolbar::setLoading(bool loading)
{
    m_loading = loading;
    m_show->setLoading(loading);
    if (m_sheetShow)
        m_sheetShow->setLoading(loading);
}

BottomSheet *FilterToolbar::openSheet()
{
    // One sheet at a time: a further call gets the one already open.
    if (m_sheet)
        return m_sheet;
    QWidget *host = window() && window()->isVisible() ? window() : kitContextWindow();
    auto *sheet = new TitledSheet(AppLocalizations::of().dcFilters(), m_heightFactor, host);
    sheet->setObjectName(QStringLiteral("debtorsFilterSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);

    auto *scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The fields are asked for at each opening and the scroll area takes ownership of them, so the
    // callback has to return a fresh widget each time; null leaves the area empty.
    if (QWidget *fields = m_sheetBody ? m_sheetBody() : nullptr)
        scroll->setWidget(fields);
    sheet->content()->addWidget(scroll, 1);

    // The toolbar may be destroyed while the sheet is open, so the handler looks at it through a
    // QPointer, and only after closing the sheet.
    QPointer<FilterToolbar> self(this);
    m_sheetShow = new ShowButton([self, sheet] {
        sheet->close();
        if (self && self->m_onShow)
            self->m_onShow();
    }, m_loading, ShowButton::Shape::wide, sheet);
    sheet->content()->addWidget(m_sheetShow);

    // Stored before opening, so a call to openSheet made in the meantime finds this sheet instead
    // of building a second one.
    m_sheet = sheet;
    sheet->open();
    return sheet;
}
