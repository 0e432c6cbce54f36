/*
 * Lays out the caller's filter fields in a scroll area above three buttons and reports which
 * button ended the sheet. Each button goes through choose(), which records the choice and accepts
 * the dialog. The opener reads choice() after the sheet has closed, and it is still none when no
 * button was used.
 */
#include "presentation/pages/cash_cheque/common/cc_register_filter_sheet.h"

#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

CcRegisterFilterSheet::CcRegisterFilterSheet(QWidget *fields, QWidget *parent)
    : TitledSheet(AppLocalizations::of().dcFilters(), 0.85, parent)
    , m_fields(fields)
{
    setObjectName(QStringLiteral("ccRegisterFilterSheet"));
    const AppLocalizations &loc = AppLocalizations::of();
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the fields, so they are destroyed with the sheet.
    m_scroll->setWidget(m_fields);
    content()->addWidget(m_scroll, 1);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_dueToday = new QPushButton(AppIcons::icon(QStringLiteral("event"), AppColors::primaryBlue), loc.ccDueToday(), this);
    m_dueToday->setObjectName(QStringLiteral("ccDueToday"));
    m_clear = new QPushButton(AppIcons::icon(QStringLiteral("filter_alt_off"), AppColors::primaryBlue),
                              loc.ccClearFilters(), this);
    m_clear->setObjectName(QStringLiteral("ccClearFilters"));
    for (QPushButton *b : {m_dueToday, m_clear}) {
        b->setProperty("kitButton", QStringLiteral("outlined"));
        // Push buttons in a dialog are auto-default otherwise, and Enter in a filter field would
        // then press one of them.
        b->setAutoDefault(false);
        b->setMinimumHeight(40);
        row->addWidget(b, 1);
    }
    content()->addLayout(row);
    m_show = new QPushButton(AppIcons::onFill(QStringLiteral("search")), loc.dcShow(), this);
    m_show->setObjectName(QStringLiteral("ccShowButton"));
    m_show->setProperty("kitButton", QStringLiteral("filled"));
    m_show->setAutoDefault(false);
    m_show->setMinimumHeight(44);
    content()->addWidget(m_show);

    connect(m_dueToday, &QPushButton::clicked, this, [this] { choose(Choice::dueToday); });
    connect(m_clear, &QPushButton::clicked, this, [this] { choose(Choice::clearFilters); });
    connect(m_show, &QPushButton::clicked, this, [this] { choose(Choice::show); });
}

void CcRegisterFilterSheet::choose(Choice choice)
{
    // Stored before accept(), since whoever waits for the close reads it right after.
    m_choice = choice;
    accept();
}

void CcRegisterFilterSheet::showEvent(QShowEvent *event)
{
    // The field is focused once the base class has handled the event. The pointer is null when no
    // field was set or it has been destroyed, and focus is then left alone.
    TitledSheet::showEvent(event);
    if (m_firstField)
        m_firstField->setFocus(Qt::OtherFocusReason);
}
