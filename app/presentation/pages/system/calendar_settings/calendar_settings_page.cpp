#include "presentation/pages/system/calendar_settings/calendar_settings_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/calendar_settings/calendar_settings_controller.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/widgets/fields/tab_order_chain.h"

#include <QButtonGroup>
#include <QFrame>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Two short rows read best at a field's width, not across a wide window.
constexpr int kCalendarCardWidth = 560;

// A radio row that a press anywhere on it chooses, not only on its mark and text.
class CalendarRow : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};
} // namespace

CalendarSettingsPage::CalendarSettingsPage(CalendarSettingsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("calendarSettingsPage"));
    const AppLocalizations &loc = AppLocalizations::of();

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("calendarSettingsCard"));
    card->setProperty("kitCard", QStringLiteral("section"));
    card->setMaximumWidth(kCalendarCardWidth);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 8, 16, 8);
    rows->setSpacing(0);

    m_group = new QButtonGroup(this);
    const auto row = [&](const QString &text, int type, const QString &name) {
        auto *radio = new CalendarRow(text);
        radio->setObjectName(name);
        radio->setMinimumHeight(44);
        m_group->addButton(radio, type);
        rows->addWidget(radio);
        return radio;
    };
    m_jalali = row(loc.sysCalendarJalali(), 0, QStringLiteral("calendarJalali"));
    m_gregorian = row(loc.sysCalendarGregorian(), 1, QStringLiteral("calendarGregorian"));
    connect(m_group, &QButtonGroup::idClicked, this, &CalendarSettingsPage::choose);

    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(card, 1);
    cardRow->addStretch(0);
    column->addLayout(cardRow);
    column->addStretch(1);

    systemPageFrame(this, loc.sysCalendar(), body);
    chainTabOrder(body);

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &CalendarSettingsPage::render);
    render();
    // The keyboard starts on the marked row; the arrows move to the other.
    if (QAbstractButton *marked = m_group->checkedButton())
        marked->setFocus();
}

void CalendarSettingsPage::choose(int type)
{
    // The marked row is the calendar in force: choosing it again sends nothing.
    if (!m_controller || type == m_controller->calendarType())
        return;
    fireAndForget(m_controller->setType(type));
}

void CalendarSettingsPage::render()
{
    if (!m_controller)
        return;
    const int type = m_controller->calendarType();
    // Any type but 0 shows dates in the Gregorian calendar.
    QRadioButton *marked = type == 0 ? m_jalali : m_gregorian;
    const QSignalBlocker block(m_group);
    marked->setChecked(true);
}
