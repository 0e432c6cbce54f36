/*
 * Shows one account's balance in a stack of three bodies: loading, error and content. render()
 * runs on each changed signal and picks the body from the controller's state, then fills the
 * heading, the hide-zero switch, the list and the base total. The cards come from cardAt(), which
 * RecordCardsModel calls by row on top of the controller's lines model. The error body and the
 * page scaffold both receive a callback that calls the controller's load() again.
 */
#include "presentation/pages/debtors/account_balance/debtors_account_balance_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/debtors/account_balance/debtors_account_balance_controller.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Makes the extra-bold label used for the heading and for the total's title and amount. A widget's
// font cannot be changed in place, so a copy is altered and set back.
QLabel *debtorsBalanceBold(QWidget *parent, int pixelSize)
{
    auto *label = new PlainLabel(parent);
    QFont font = label->font();
    font.setWeight(QFont::ExtraBold);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}
} // namespace

DebtorsAccountBalancePage::DebtorsAccountBalancePage(DebtorsAccountBalanceController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    DebtorsAccountBalanceController *c = m_controller;
    // The callbacks below hold this guarded pointer and also check the page's controller, since
    // either object may be gone by the time a callback runs.
    QPointer<DebtorsAccountBalancePage> self(this);
    const auto reload = [self] {
        if (self && self->m_controller)
            fireAndForget(self->m_controller->load());
    };

    m_stack = new QStackedWidget;
    m_loading = new SystemLoadingBody(m_stack);
    // A QStackedWidget makes the first widget added to it the current one, so the loading body
    // stands in front until render() chooses.
    m_stack->addWidget(m_loading);
    m_error = new SystemErrorBody(QString(), reload, m_stack);
    m_stack->addWidget(m_error);

    m_content = new QWidget(m_stack);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);
    m_heading = debtorsBalanceBold(m_content, 20);
    m_heading->setObjectName(QStringLiteral("debtorsBalanceHeading"));
    column->addWidget(m_heading);
    // Without a controller the switch starts on, which matches the controller's own starting value
    // for hideZero.
    m_hideZero = new SystemSwitchTile(t.bkHideZero(), c ? c->hideZero() : true, [self](bool on) {
        if (self && self->m_controller)
            self->m_controller->setHideZero(on);
    }, m_content);
    m_hideZero->setObjectName(QStringLiteral("debtorsHideZero"));
    column->addWidget(m_hideZero);

    m_cards = new RecordCardsModel(c ? static_cast<QAbstractItemModel *>(c->linesModel()) : nullptr,
                                   [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.emptyList(), m_content);
    m_area->setColumnHeadings(AppLocalizations::of().homeCurrency(), AppLocalizations::of().sysBalance());
    m_area->setObjectName(QStringLiteral("debtorsBalanceLines"));
    // The list takes the spare height, which keeps the total box at the bottom of the page.
    column->addWidget(m_area, 1);

    m_totalBox = new QFrame(m_content);
    m_totalBox->setObjectName(QStringLiteral("debtorsBaseTotal"));
    // The rule names the box by its object name, so the background stays off the labels inside it.
    // Changing the object name means changing it here too.
    m_totalBox->setStyleSheet(QStringLiteral("#debtorsBaseTotal { background: %1; border-radius: 12px; }")
                                  .arg(AppColors::css(AppColors::lightBlue, 0.08)));
    auto *totalLine = new QHBoxLayout(m_totalBox);
    totalLine->setContentsMargins(14, 10, 14, 10);
    QLabel *totalTitle = debtorsBalanceBold(m_totalBox, 15);
    totalTitle->setText(t.dcBaseTotal());
    totalLine->addWidget(totalTitle);
    totalLine->addStretch(1);
    m_totalAmount = debtorsBalanceBold(m_totalBox, 15);
    m_totalAmount->setObjectName(QStringLiteral("debtorsBaseTotalAmount"));
    totalLine->addWidget(m_totalAmount);
    m_totalSide = new PlainLabel(m_totalBox);
    m_totalSide->setObjectName(QStringLiteral("debtorsBaseTotalSide"));
    totalLine->addWidget(m_totalSide);
    column->addWidget(m_totalBox);
    m_stack->addWidget(m_content);

    // The load is awaited, so the task given to the scaffold ends when the load does. The reload
    // callback above starts the same load without waiting for it.
    m_scaffold = new SystemPageScaffold(t.dcAccountBalance(), m_stack, {}, [self]() -> QCoro::Task<void> {
        if (self && self->m_controller)
            co_await self->m_controller->load();
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);
    if (c)
        connect(c, &PageController::changed, this, &DebtorsAccountBalancePage::render);
    // A controller that has not loaded yet already reports loading, so this first call shows the
    // loading body.
    render();
}

bool DebtorsAccountBalancePage::showsLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

RecordCard DebtorsAccountBalancePage::cardAt(int row) const
{
    RecordCard card;
    // QList::at() needs a valid index, so a row outside the current lines, or a controller that is
    // gone, gives an empty card.
    if (!m_controller || row < 0 || row >= m_controller->lines().size())
        return card;
    const AppLocalizations &t = AppLocalizations::of();
    const DebtorsAccountBalanceController *c = m_controller;
    const DebtorsBalanceLine &line = c->lines().at(row);
    // The side is told by the label and the colour, and the figure is printed as a magnitude. With
    // isCreditor false, 250 is a debit with the negative tone and the debtor label, while -250
    // gets the positive tone and the creditor label.
    const bool debit = DebtorsAccountBalanceController::isDebit(line);
    card.title = DebtorsScope::currencySymbol(c->currencies(), line.currencyId);
    card.titleLeftToRight = true;
    // A balance the server sent that cannot be read: the dash, marked, with
    // its note; on neither side and in no side's colour.
    const FigureTotal amount = FigureTotal::sent(line.amount);
    card.amount = figureTotalText(amount.magnitude(), c->amountDigits(line));
    card.amountNote = figureTotalNote(amount);
    card.amountTone = amount.showsDash() ? CardTone::muted : debit ? CardTone::negative : CardTone::positive;
    // A zero amount is on neither side.
    if (amount.side() != 0)
        card.subtitle = debit ? t.debtor() : t.creditor();
    // The base value is optional, and its line is left out of the card when there is none.
    if (line.baseAmount) {
        const FigureTotal base = FigureTotal::sent(*line.baseAmount);
        // Follows the same rule as isDebit(), except that a value on neither side is muted: 40 is
        // negative with isCreditor false and positive with isCreditor true.
        const CardTone tone = base.side() == 0                      ? CardTone::muted
                              : (!line.isCreditor && base.side() > 0) ? CardTone::negative
                                                                      : CardTone::positive;
        card.lines.append(
            RecordCardLine{t.dcBaseTotal(), figureTotalText(base.magnitude(), c->baseDigits()), true, tone});
    }
    card.tappable = false;
    return card;
}

void DebtorsAccountBalancePage::render()
{
    if (!m_controller)
        return;
    const DebtorsAccountBalanceController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    // Checked before the error and the content, because load() keeps the old balance while it
    // runs. Without this return a reload would go on showing the earlier figures.
    if (c->loading()) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (!c->error().isEmpty()) {
        m_error->messageLabel()->setText(c->error());
        m_stack->setCurrentWidget(m_error);
        return;
    }
    m_stack->setCurrentWidget(m_content);
    m_heading->setText(c->accountName());
    // The name is empty when the route gave none; the heading is then hidden so that it leaves no
    // gap above the switch.
    m_heading->setVisible(!c->accountName().isEmpty());
    m_hideZero->setValue(c->hideZero());
    // Judged by the filtered lines: an account whose amounts are all 0 shows the empty text while
    // hide-zero is on, although its base total can still stand below.
    m_area->showState(c->lines().isEmpty() ? ServerListModel::State::empty : ServerListModel::State::rows);
    // The cards also use the currencies and the base currency's decimals, which are not part of
    // the line rows, so they are formatted again on each render.
    m_cards->reformat();
    m_totalBox->setVisible(c->balance().has_value());
    // The total below is read from the optional balance, so without one the method has to stop
    // here, with the box already hidden.
    if (!c->balance())
        return;
    const double total = c->balance()->baseTotal;
    // The server's own total: one it sent that cannot be read shows the dash, marked.
    const FigureTotal sent = FigureTotal::sent(total);
    m_totalAmount->setText(ltrIsolate(figureTotalText(sent.magnitude(), c->baseDigits())));
    m_totalAmount->setToolTip(figureTotalNote(sent));
    // A total of 100 is light blue with the debtor label, -100 takes the positive tone's colour
    // with the creditor label, and 0 stays light blue with no label.
    const QColor color = sent.side() >= 0 ? AppColors::color(AppColors::lightBlue)
                                          : RecordTableModel::toneColor(CardTone::positive);
    m_totalAmount->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    m_totalSide->setText(sent.side() > 0 ? t.debtor() : sent.side() < 0 ? t.creditor() : QString());
    // With no side to name the label is hidden, so it takes up no room beside the amount.
    m_totalSide->setVisible(!m_totalSide->text().isEmpty());
}
