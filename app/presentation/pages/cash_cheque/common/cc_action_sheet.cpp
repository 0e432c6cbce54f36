/*
 * Shows a list of actions as tiles in a sheet and hands back the id of the one pressed. The
 * constructor builds a button per action, a press stores its id and accepts the sheet, and
 * choose() wraps opening, waiting and reading the id in one awaitable call. The stored id stays
 * empty unless a tile was pressed, which is how closing without a choice is told apart.
 */
#include "presentation/pages/cash_cheque/common/cc_action_sheet.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Tall enough for the header and every tile, within the window.
double ccActionSheetHeight(qsizetype tiles)
{
    // Two tiles give 0.22 + 0.13 = 0.35. One tile gives 0.285 and is raised to 0.3; eleven give
    // 0.935 and are cut to 0.9, and the scroll area takes what does not fit.
    return std::clamp(0.22 + 0.065 * double(tiles), 0.3, 0.9);
}
} // namespace

CcActionSheet::CcActionSheet(const QString &header, const QString &subtitle, const QList<CcSheetAction> &actions,
                             QWidget *parent)
    : TitledSheet(header, ccActionSheetHeight(actions.size()), parent)
    , m_actions(actions)
{
    setObjectName(QStringLiteral("ccActionSheet"));
    titleLabel()->setWordWrap(true);
    m_subtitle = new PlainLabel(subtitle, this);
    m_subtitle->setObjectName(QStringLiteral("ccActionSheetSubtitle"));
    // An amount and its currency code.
    m_subtitle->setLayoutDirection(Qt::LeftToRight);
    // Leading follows the direction set above, so the line stays on the left even in a
    // right-to-left interface.
    m_subtitle->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
    m_subtitle->setVisible(!subtitle.isEmpty());
    content()->addWidget(m_subtitle);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    const QString css = QStringLiteral("QPushButton { text-align: left; padding: 10px 8px; border: none;"
                                       " border-radius: 8px; background: transparent; color: %1; }"
                                       " QPushButton:hover, QPushButton:focus { background: %2; }")
                            .arg(AppColors::css(AppColors::darkText), AppColors::css(AppColors::paleBlue));
    for (const CcSheetAction &action : m_actions) {
        auto *button = new QPushButton(AppIcons::icon(action.icon, AppColors::slate700), action.label, list);
        button->setObjectName(QStringLiteral("ccActionTile"));
        // tileButton() finds the tile by this property, as the object name is the same for every
        // tile.
        button->setProperty("tileId", action.id);
        button->setIconSize(QSize(22, 22));
        button->setStyleSheet(css);
        // A push button in a dialog is auto-default unless told otherwise, and would then compete
        // to be the button that Enter presses.
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        // The click handler runs long after the loop, so it captures a copy of the id and not the
        // loop's reference.
        const QString id = action.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
            // Stored before accept(), because closing the sheet lets choose() go on and read it.
            m_chosen = id;
            accept();
        });
        column->addWidget(button);
        m_buttons << button;
    }
    // Takes up the spare height, so a few tiles stay together at the top.
    column->addStretch(1);
    scroll->setWidget(list);
    content()->addWidget(scroll, 1);
}

QPushButton *CcActionSheet::tileButton(const QString &id) const
{
    // Should two actions share an id, the first tile is returned.
    for (QPushButton *button : m_buttons) {
        if (button->property("tileId").toString() == id)
            return button;
    }
    return nullptr;
}

void CcActionSheet::showEvent(QShowEvent *event)
{
    // The base class handles the event first, then the first tile takes the focus so the keyboard
    // can start there. An empty action list leaves the focus as it is.
    TitledSheet::showEvent(event);
    if (!m_buttons.isEmpty())
        m_buttons.first()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<std::optional<QString>> CcActionSheet::choose(QString header, QString subtitle,
                                                          QList<CcSheetAction> actions, QWidget *parent)
{
    auto *sheet = new CcActionSheet(header, subtitle, actions, parent ? parent : kitContextWindow());
    // The sheet has a parent and can be destroyed with it while this coroutine waits. A sheet that
    // is gone counts as closed without a choice.
    QPointer<CcActionSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->chosen() : std::nullopt;
}
