/*
 * Lays out a bottom sheet as a title row above a content column, and runs such a sheet as an
 * awaitable task. Callers fill headerRow() and content() first and then pass the sheet to run(),
 * which takes over deleting it.
 */
#include "presentation/widgets/sheets/titled_sheet.h"

#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/sheets/dialog_result.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

TitledSheet::TitledSheet(const QString &title, double heightFactor, QWidget *parent)
    : BottomSheet(heightFactor, parent)
{
    // A type selector also matches derived classes, so BottomSheet here covers TitledSheet and
    // what inherits from it.
    setStyleSheet(QStringLiteral("BottomSheet { background: %1; border-top-left-radius: 16px;"
                                 " border-top-right-radius: 16px; }")
                      .arg(AppColors::css(AppColors::white)));
    m_header = new QHBoxLayout;
    m_title = new PlainLabel(title, this);
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_title->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 800;")
                               .arg(AppColors::css(AppColors::darkText)));
    // The stretch lets the title take the spare width, which pushes widgets added later to the
    // row's end.
    m_header->addWidget(m_title, 1);
    body()->addLayout(m_header);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    body()->addLayout(m_content, 1);
}

QCoro::Task<int> TitledSheet::run(TitledSheet *sheet)
{
    // The sheet may be destroyed with its window during the wait, so the raw pointer must not be
    // used after it.
    QPointer<TitledSheet> guard(sheet);
    sheet->open();
    // Deleted only after the answer arrived.
    const int result = co_await dialogResult(sheet);
    if (guard)
        guard->deleteLater();
    co_return result;
}
