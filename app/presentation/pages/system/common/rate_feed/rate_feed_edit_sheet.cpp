/*
 * Holds the row being edited and closes with a result only when the page's edit function accepts
 * the fields. The derived sheet adds its fields first and then calls addButtons, which puts Cancel
 * and Save beneath them.
 */
#include "presentation/pages/system/common/rate_feed/rate_feed_edit_sheet.h"

#include "l10n/app_localizations.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/utils.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

RateFeedEditSheet::RateFeedEditSheet(const QString &title, double heightFactor, QVariantMap row, const QString &name,
                                     QWidget *parent)
    : TitledSheet(title, heightFactor, parent)
    , m_row(std::move(row))
    , m_name(name)
{
    setObjectName(name + QStringLiteral("Sheet"));
    QFont bold = titleLabel()->font();
    bold.setBold(true);
    titleLabel()->setFont(bold);
}

void RateFeedEditSheet::addButtons(std::function<RateEdit()> edit)
{
    const AppLocalizations &loc = AppLocalizations::of();
    m_save = new QPushButton(loc.sysSave());
    m_save->setObjectName(m_name + QStringLiteral("Save"));
    m_save->setProperty("kitButton", QStringLiteral("filled"));
    // Push buttons in a dialog are auto-default, so without this Enter in a field could press one
    // of them.
    m_save->setAutoDefault(false);
    m_cancel = new QPushButton(loc.cancel());
    m_cancel->setObjectName(m_name + QStringLiteral("Cancel"));
    m_cancel->setProperty("kitButton", QStringLiteral("outlined"));
    m_cancel->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, [this, edit = std::move(edit)] {
        RateEdit answer = edit();
        // An empty refusal is what marks success; the row is ignored when there is a message.
        if (!answer.refusal.isEmpty()) {
            Utils::showSnackBar(answer.refusal, SnackBarType::error);
            return;
        }
        // Stored before accept, because the caller reads edited() as soon as the sheet has closed.
        m_edited = std::move(answer.row);
        accept();
    });
    // Cancel leaves m_edited empty, which tells the caller there is nothing to send.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QWidget;
    auto *buttonLine = new QHBoxLayout(buttons);
    buttonLine->setContentsMargins(0, 8, 0, 0);
    buttonLine->addWidget(m_cancel, 1);
    buttonLine->addWidget(m_save, 1);
    content()->addWidget(buttons);
    content()->addStretch(1);
    // Comes last so that the buttons are already in the layout when the tab order is chained.
    chainTabOrder(this);
}
