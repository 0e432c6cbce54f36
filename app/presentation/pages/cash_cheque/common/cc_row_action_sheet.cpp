/*
 * Shows a row's actions as a tappable list and hands back the id of the tapped one. The actions
 * become maps of id and label for the list area, and a tap reads the id back from its map.
 * choose() wraps the whole exchange in a coroutine: it opens the sheet, waits for it to close and
 * returns the id.
 */
#include "presentation/pages/cash_cheque/common/cc_row_action_sheet.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/sheet_list_area.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {
double ccActionSheetHeight(qsizetype entries)
{
    // The height as a share that grows per entry: 3 entries give 0.46, 7 give 0.78, and from 8 on
    // the cap of 0.8 holds.
    return std::min(0.8, 0.22 + 0.08 * double(entries));
}
} // namespace

CcRowActionSheet::CcRowActionSheet(const QString &header, const QString &subtitle, const QList<CcSheetAction> &actions,
                             QWidget *parent)
    : TitledSheet(header, ccActionSheetHeight(actions.size()), parent)
    , m_actions(actions)
{
    setObjectName(QStringLiteral("ccActionSheet"));
    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setObjectName(QStringLiteral("ccActionSheetSubtitle"));
    // An amount and its currency code.
    m_subtitle->setLayoutDirection(Qt::LeftToRight);
    m_subtitle->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
    m_subtitle->setVisible(!subtitle.isEmpty());
    content()->addWidget(m_subtitle);

    m_list = new SheetListArea([](const QVariantMap &row) {
        SheetRow shown;
        shown.title = row.value(QStringLiteral("label")).toString();
        shown.action = SheetRow::Action::chevron;
        return shown;
    }, QString(), true, this);
    QList<QVariantMap> rows;
    for (const CcSheetAction &action : m_actions)
        rows << QVariantMap{{QStringLiteral("id"), action.id}, {QStringLiteral("label"), action.label}};
    m_list->setRows(rows);
    m_list->setVisible(!rows.isEmpty());
    content()->addWidget(m_list, 1);
    // The hidden list no longer fills the sheet, so a stretch keeps the subtitle at the top.
    if (rows.isEmpty())
        content()->addStretch(1);
    connect(m_list, &SheetListArea::rowTapped, this, [this](int, const QVariantMap &row) {
        // Set before accept(), because the finished handler in choose() copies it.
        m_chosen = row.value(QStringLiteral("id")).toString();
        accept();
    });
}

QCoro::Task<std::optional<QString>> CcRowActionSheet::choose(QString header, QString subtitle,
                                                          QList<CcSheetAction> actions)
{
    auto *sheet = new CcRowActionSheet(header, subtitle, actions, kitContextWindow());
    // The result lives outside the sheet, so it can still be read if the sheet is gone when run()
    // completes. The handler must be connected before the sheet runs.
    auto chosen = std::make_shared<std::optional<QString>>();
    connect(sheet, &QDialog::finished, sheet, [sheet, chosen](int) { *chosen = sheet->chosen(); });
    co_await TitledSheet::run(sheet);
    co_return *chosen;
}
