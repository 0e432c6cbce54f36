/*
 * Builds a frameless modal dialog with a grab handle above an empty body layout that its user
 * fills. Size, tab order and focus are settled in showEvent(), not in the constructor, because
 * they depend on the parent window and on content added later.
 */
#include "presentation/widgets/sheets/bottom_sheet.h"

#include "core/navigation/router.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/keyboard_conventions.h"

#include <QAbstractButton>
#include <QFrame>
#include <QVBoxLayout>

BottomSheet::BottomSheet(double heightFactor, QWidget *parent)
    : QDialog(parent)
    , m_heightFactor(heightFactor)
{
    KeyboardConventions::ensureInstalled();
    setObjectName(QStringLiteral("bottomSheet"));
    setWindowFlag(Qt::FramelessWindowHint);
    setModal(true);
    // The selector names the class, so the background and round corners do not spread to the
    // widgets inside.
    setStyleSheet(QStringLiteral("BottomSheet { background: %1; border-top-left-radius: 24px;"
                                 " border-top-right-radius: 24px; }")
                      .arg(AppColors::css(AppColors::white)));
    const AppDimens &d = AppDimens::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(qRound(d.space16), qRound(d.space8), qRound(d.space16), qRound(d.space16));
    auto *handle = new QFrame(this);
    handle->setObjectName(QStringLiteral("bottomSheetHandle"));
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(AppColors::css(AppColors::outlineVariant)));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    m_body = new QVBoxLayout();
    m_body->setContentsMargins(0, qRound(d.space8), 0, 0);
    column->addLayout(m_body, 1);
}

// The geometry is set again at each show, so a sheet that is reopened fits the window's present
// size.
void BottomSheet::showEvent(QShowEvent *event)
{
    anchorToWindowBottom(this, m_heightFactor);
    QDialog::showEvent(event);
    // Tab runs in reading order, and a sheet with a form opens with the
    // cursor in its first field rather than on a button of its title row.
    chainTabOrder(this);
    // A field that already has the focus keeps it; only no focus at all, or focus on a button, is
    // replaced.
    QWidget *start = focusWidget();
    if (!start || qobject_cast<QAbstractButton *>(start))
        start = firstFieldInTabOrder(this);
    Router::focusPage(this, start);
}

void BottomSheet::anchorToWindowBottom(QWidget *sheet, double heightFactor)
{
    // Without a parent there is no window to anchor to, and the sheet keeps its geometry.
    QWidget *host = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    if (!host)
        return;
    const QRect frame = host->geometry();
    const int height = int(frame.height() * heightFactor);
    // bottom() is the last row inside the rectangle, hence the + 1. For a window at y 100 with
    // height 800 and a factor of 0.5, the sheet is 400 high and starts at 899 - 400 + 1 = 500.
    sheet->setGeometry(frame.x(), frame.bottom() - height + 1, frame.width(), height);
}
