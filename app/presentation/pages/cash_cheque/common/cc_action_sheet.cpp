#include "presentation/pages/cash_cheque/common/cc_action_sheet.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/kit_context.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Tall enough for the header and every tile, within the window.
double ccActionSheetHeight(int tiles)
{
    return std::clamp(0.22 + 0.065 * tiles, 0.3, 0.9);
}
} // namespace

CcActionSheet::CcActionSheet(const QString &header, const QList<CcActionTile> &tiles, QWidget *parent)
    : TitledSheet(header, ccActionSheetHeight(int(tiles.size())), parent)
    , m_tiles(tiles)
{
    setObjectName(QStringLiteral("ccActionSheet"));
    titleLabel()->setTextFormat(Qt::PlainText);
    titleLabel()->setWordWrap(true);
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
    for (const CcActionTile &tile : m_tiles) {
        auto *button = new QPushButton(AppIcons::icon(tile.icon, AppColors::slate700), tile.text, list);
        button->setObjectName(QStringLiteral("ccActionTile"));
        button->setProperty("tileId", tile.id);
        button->setIconSize(QSize(22, 22));
        button->setStyleSheet(css);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        const int id = tile.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
            m_chosen = id;
            accept();
        });
        column->addWidget(button);
        m_buttons << button;
    }
    column->addStretch(1);
    scroll->setWidget(list);
    content()->addWidget(scroll, 1);
}

QPushButton *CcActionSheet::tileButton(int id) const
{
    for (QPushButton *button : m_buttons) {
        if (button->property("tileId").toInt() == id)
            return button;
    }
    return nullptr;
}

void CcActionSheet::showEvent(QShowEvent *event)
{
    TitledSheet::showEvent(event);
    if (!m_buttons.isEmpty())
        m_buttons.first()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<std::optional<int>> CcActionSheet::choose(const QString &header, QList<CcActionTile> tiles,
                                                      QWidget *parent)
{
    auto *sheet = new CcActionSheet(header, tiles, parent ? parent : kitContextWindow());
    QPointer<CcActionSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->chosen() : std::nullopt;
}
