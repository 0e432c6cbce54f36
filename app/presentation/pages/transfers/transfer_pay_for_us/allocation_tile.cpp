/*
 * Shows one allocation row as a framed tile and turns clicks and keys into calls to the two
 * callbacks it was given. The texts are composed once in the constructor and the row itself is not
 * kept, so a changed row needs a new tile. Whether the tile is enabled is also fixed there, and
 * both event handlers check it before they call the edit callback.
 */
#include "presentation/pages/transfers/transfer_pay_for_us/allocation_tile.h"

#include "core/calendar/calendar_prefs.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

// When enabled, both callbacks must be callable, as they are invoked without a test for an empty
// function.
AllocationTile::AllocationTile(const TfAllocationRow &row, bool enabled, std::function<void()> onEdit,
                               std::function<void()> onRemove, QWidget *parent)
    : QFrame(parent)
    , m_active(enabled)
    , m_onEdit(std::move(onEdit))
{
    setObjectName(QStringLiteral("allocationTile"));
    setFrameShape(QFrame::StyledPanel);
    // The selector names this object because the labels inside are QFrames too; a plain QFrame
    // rule would draw a border around each of them.
    setStyleSheet(QStringLiteral("QFrame#allocationTile { border: 1px solid %1; border-radius: 8px; background: white; }")
                      .arg(AppColors::css(AppColors::lightSlate)));
    if (enabled) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 8, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new PlainLabel(moneyText(row.amount) + itemSeparator() + row.transNo);
    m_title->setObjectName(QStringLiteral("allocationTileTitle"));
    // A fixed direction keeps the amount before the transaction number in right-to-left languages
    // as well.
    m_title->setLayoutDirection(Qt::LeftToRight);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    texts->addWidget(m_title);
    // Empty parts are left out before joining, so no stray separator appears. Date and time are
    // joined by a space and the remark follows after a separator; with only a remark, the subtitle
    // is the remark alone.
    QStringList when;
    if (!row.date.isEmpty())
        when << CalendarPrefs::displayApiDate(row.date);
    if (!row.time.isEmpty())
        when << row.time;
    QStringList parts;
    if (!when.isEmpty())
        parts << when.join(QLatin1Char(' '));
    if (!row.remark.isEmpty())
        parts << row.remark;
    m_subtitle = new PlainLabel(parts.join(itemSeparator()));
    m_subtitle->setObjectName(QStringLiteral("allocationTileSubtitle"));
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_subtitle);
    line->addLayout(texts, 1);
    if (enabled) {
        const QString tip = AppLocalizations::of().bkDeleteVoucher();
        m_remove = new QToolButton(this);
        m_remove->setObjectName(QStringLiteral("allocationTileRemove"));
        m_remove->setIcon(AppIcons::icon(QStringLiteral("delete"), AppColors::red));
        m_remove->setToolTip(tip);
        m_remove->setAccessibleName(tip);
        m_remove->setAutoRaise(true);
        connect(m_remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
        line->addWidget(m_remove, 0, Qt::AlignVCenter);
    }
}

// The edit starts on release and only inside the tile, so dragging off before letting go cancels
// it. Clicks on the delete button are handled by that button and do not also start an edit.
void AllocationTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_active && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_onEdit();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

// Space works like Enter, as on a button. Other keys go to the base class, which leaves them for
// the parent widget.
void AllocationTile::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_active && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        m_onEdit();
        return;
    }
    QFrame::keyPressEvent(event);
}
