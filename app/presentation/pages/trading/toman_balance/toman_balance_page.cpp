/*
 * Shows the balances of one chosen currency in a stack of loading, error and content views. The
 * constructor builds the loading and content widgets once; render() then runs there and on the
 * controller's changed signal, picks the view and hands the current figures to renderSummary() and
 * renderSections(). Input goes the other way: the currency choice, taps, show-all, clearing the
 * search, sharing and reloading are passed to the controller. The page keeps no copy of the
 * figures and holds the controller through a guarded pointer, so its callbacks test that pointer
 * before using it.
 */
#include "presentation/pages/trading/toman_balance/toman_balance_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/toman_balance/tb_kv_line.h"
#include "presentation/pages/trading/toman_balance/toman_balance_page_controller.h"
#include "presentation/pages/trading/toman_balance/toman_balance_section.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/page/card_shadow.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/plain_label.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString tbCss(const QColor &color)
{
    // The alpha is written as its 0 to 255 integer, so a tint made with alpha 20 ends in ",20)"
    // and stays translucent in the style sheet.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// An amount with its own digits (up to 8), never rounded to whole units.
QString tbAmount(double value, int decimals = 8)
{
    return amountText(value, decimals);
}

// A total shows its mark, and its note as the value's tool tip.
void tbSetTotal(TbKvLine *line, const QString &label, const FigureTotal &total, const QColor &color)
{
    line->set(label, figureTotalText(total, 8), color);
    // The tool tip is set on each call, also when the note is empty, so a note from an earlier
    // render does not stay on a reused line.
    line->valueView()->setToolTip(figureTotalNote(total));
}

// The white card every summary block sits in.
QFrame *tbCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("tbCard"));
    // The first rule is tied to the object name, so the white fill and border do not spread to
    // frames inside the card such as the divider. The second clears the border and background of
    // the labels in it.
    card->setStyleSheet(QStringLiteral("QFrame#tbCard { background: white; border: 1px solid %1; border-radius: 14px; }"
                                       "QFrame#tbCard QLabel { border: none; background: transparent; }")
                            .arg(AppColors::css(AppColors::paleBlue)));
    // Painted once under the card: an effect would draw the card and all it
    // holds off screen and blur it again on every frame.
    CardShadow::attach(card, {.blurRadius = 12,
                              .offset = {0, 2},
                              .color = AppColors::withOpacity(AppColors::darkText, 0.06),
                              .cornerRadius = 14});
    // The column is installed here, so callers add their rows through card->layout() and must not
    // set a layout of their own.
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(2);
    return card;
}

QFrame *tbDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::css(AppColors::paleGrey)));
    return line;
}

// The guarded pointer is taken by value, so the coroutine keeps its own copy after the calling
// lambda has returned. With the controller gone, the task finishes without loading.
QCoro::Task<void> tbReload(QPointer<TomanBalancePageController> controller)
{
    if (controller)
        co_await controller->load();
}
} // namespace

TomanBalancePage::TomanBalancePage(TomanBalancePageController *pageController, QWidget *parent)
    : QWidget(parent)
    , m_controller(pageController)
{
    setObjectName(QStringLiteral("tomanBalancePage"));
    const AppLocalizations &l10n = AppLocalizations::of();
    m_stack = new QStackedWidget;
    m_loading = new SystemLoadingBody(m_stack);
    m_stack->addWidget(m_loading);
    m_content = new QScrollArea(m_stack);
    m_content->setObjectName(QStringLiteral("tbContent"));
    m_content->setWidgetResizable(true);
    m_content->setFrameShape(QFrame::NoFrame);
    m_content->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // buildContent() has to run before the render() at the end of the constructor, which writes
    // into the widgets made there.
    m_content->setWidget(buildContent());
    m_stack->addWidget(m_content);

    m_share = new QToolButton;
    m_share->setObjectName(QStringLiteral("tbShare"));
    m_share->setIcon(AppIcons::icon(QStringLiteral("share"), AppColors::white));
    m_share->setIconSize(QSize(24, 24));
    m_share->setMinimumSize(40, 40);
    m_share->setAutoRaise(true);
    m_share->setToolTip(l10n.plShare());
    m_share->setStyleSheet(AppThemes::barButtonSheet());
    connect(m_share, &QToolButton::clicked, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->share(AppLocalizations::of()));
    });

    // The reload callback captures a guarded copy of the controller instead of the page, so it
    // does not depend on the page's lifetime.
    QPointer<TomanBalancePageController> controller = m_controller;
    m_scaffold = new SystemPageScaffold(l10n.tomanBalance(), m_stack, {m_share},
                                        [controller] { return tbReload(controller); }, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &TomanBalancePage::render);
    // Draws the state the controller already has, since a change made before the connection above
    // would not be signalled again. Without a controller this leaves the loading view up.
    render();
}

TomanBalancePageController *TomanBalancePage::controller() const
{
    return m_controller;
}

bool TomanBalancePage::showsLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

bool TomanBalancePage::showsContent() const
{
    return m_stack->currentWidget() == m_content;
}

SystemErrorBody *TomanBalancePage::errorBody() const
{
    // The error body is kept after it was first shown, so a pointer that is set does not prove it
    // is visible; the stack's current widget decides.
    return m_error && m_stack->currentWidget() == m_error ? m_error : nullptr;
}

// Creates the blocks from top to bottom and leaves the figures blank for render(). The returned
// widget has no parent yet; the scroll area takes ownership of it in setWidget().
QWidget *TomanBalancePage::buildContent()
{
    const AppLocalizations &l10n = AppLocalizations::of();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("tbBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(10);

    m_progress = new QProgressBar(body);
    m_progress->setObjectName(QStringLiteral("tbProgress"));
    // A range of 0 to 0 turns the bar into a busy indicator with no percentage. It stays hidden
    // until render() finds a load running over the content.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    m_progress->hide();
    column->addWidget(m_progress);

    QPointer<TomanBalancePageController> controller = m_controller;
    m_currency = new LookupSelect(l10n.tbSelectCurrency(),
                                  [controller](std::optional<qint64> id) {
                                      if (controller && id)
                                          controller->selectCurrency(*id);
                                  },
                                  {.enabled = true, .allowClear = false}, body);
    m_currency->setObjectName(QStringLiteral("tbCurrency"));
    column->addWidget(m_currency);

    // The search field is bound to the controller's own text controller, so without a controller
    // neither the field nor its clear action is created, and m_clearSearch must be tested before
    // use.
    if (m_controller) {
        SystemTextField::Options options;
        m_search = new SystemTextField(l10n.tbSearch(), m_controller->searchController, options, body);
        m_search->setObjectName(QStringLiteral("tbSearch"));
        QLineEdit *line = m_search->lineEdit();
        line->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::mutedGrey), QLineEdit::LeadingPosition);
        m_clearSearch = line->addAction(AppIcons::icon(QStringLiteral("close"), AppColors::mutedGrey),
                                        QLineEdit::TrailingPosition);
        m_clearSearch->setObjectName(QStringLiteral("tbClearSearch"));
        m_clearSearch->setVisible(false);
        connect(m_clearSearch, &QAction::triggered, this, [this] {
            if (m_controller)
                m_controller->clearSearch();
        });
        column->addWidget(m_search);
    }

    // The net, tinted by its sign.
    m_hero = new QFrame(body);
    m_hero->setObjectName(QStringLiteral("tbHero"));
    auto *hero = new QVBoxLayout(m_hero);
    hero->setContentsMargins(16, 14, 16, 14);
    hero->setSpacing(4);
    m_heroTitle = new ElidedLabel(m_hero);
    m_heroTitle->setObjectName(QStringLiteral("tbHeroTitle"));
    hero->addWidget(m_heroTitle);
    m_heroAmount = new PlainLabel(m_hero);
    m_heroAmount->setObjectName(QStringLiteral("tbHeroAmount"));
    m_heroAmount->setLayoutDirection(Qt::LeftToRight);
    // Reads left to right, but sits at the start of the card like its title.
    m_heroAmount->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute
                               | (QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    hero->addWidget(m_heroAmount);
    m_heroSide = new PlainLabel(m_hero);
    m_heroSide->setObjectName(QStringLiteral("tbHeroSide"));
    hero->addWidget(m_heroSide);
    column->addWidget(m_hero);

    QFrame *breakdown = tbCard(body);
    // Rows 0 to 2 take the customers, banks and cashes totals, and row 3 their grand total, which
    // is bold and set off by the divider. renderSummary() fills them by the same indexes.
    for (int i = 0; i < 4; ++i) {
        if (i == 3)
            breakdown->layout()->addWidget(tbDivider(breakdown));
        m_breakdown[i] = new TbKvLine(i == 3, breakdown);
        breakdown->layout()->addWidget(m_breakdown[i]);
    }
    column->addWidget(breakdown);

    QFrame *reference = tbCard(body);
    auto *referenceTitle = new PlainLabel(l10n.tbAtReference(), reference);
    referenceTitle->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 800;")
                                      .arg(AppColors::css(AppColors::darkText)));
    reference->layout()->addWidget(referenceTitle);
    // This note and the two lines below it take turns: renderSummary() shows the note when there
    // is no reference rate and the lines when there is one.
    m_noRate = new PlainLabel(l10n.tbNoRate(), reference);
    m_noRate->setObjectName(QStringLiteral("tbNoRate"));
    m_noRate->setWordWrap(true);
    m_noRate->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(AppColors::css(AppColors::mutedGrey)));
    reference->layout()->addWidget(m_noRate);
    m_rateLine = new TbKvLine(false, reference);
    reference->layout()->addWidget(m_rateLine);
    m_atReferenceLine = new TbKvLine(true, reference);
    reference->layout()->addWidget(m_atReferenceLine);
    column->addWidget(reference);

    QFrame *side = tbCard(body);
    // Same pattern with three rows: debtors, creditors, then the bold net under the divider.
    for (int i = 0; i < 3; ++i) {
        if (i == 2)
            side->layout()->addWidget(tbDivider(side));
        m_side[i] = new TbKvLine(i == 2, side);
        side->layout()->addWidget(m_side[i]);
    }
    column->addWidget(side);

    auto *heading = new PlainLabel(l10n.tbBreakdown(), body);
    heading->setStyleSheet(
        QStringLiteral("color: %1; font-size: 16px; font-weight: 800;").arg(AppColors::css(AppColors::darkText)));
    column->addWidget(heading);

    // The order customers, banks, cashes is a contract with renderSections(), which fills the
    // sections by index. Changing it in one place would put lines under the wrong title.
    const QString titles[3] = {l10n.tbCustomers(), l10n.tbBanks(), l10n.tbCashes()};
    const QRgb colors[3] = {AppColors::accentBlue, AppColors::skyBlue, AppColors::teal};
    for (int i = 0; i < 3; ++i) {
        m_sections[i] = new TomanBalanceSection(titles[i], AppColors::color(colors[i]), body);
        connect(m_sections[i], &TomanBalanceSection::lineTapped, this, [this](const TbBalanceHit &hit) {
            if (m_controller)
                m_controller->openHit(hit);
        });
        // Show-all is one flag in the controller, so a toggle asked for in one section applies to
        // the three of them at the next render.
        connect(m_sections[i], &TomanBalanceSection::toggleRequested, this, [this] {
            if (m_controller)
                m_controller->toggleShowAll();
        });
        column->addWidget(m_sections[i]);
    }
    // Takes up the spare height, so the blocks stay at the top when the content is shorter than
    // the view.
    column->addStretch(1);
    return body;
}

void TomanBalancePage::render()
{
    TomanBalancePageController *c = m_controller;
    // The full loading view is for a load with no currencies known yet. Once there are some, a
    // reload keeps the content in place and shows the thin progress bar instead.
    if (!c || (c->loading() && c->currencies().isEmpty())) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    // Looks at the hit lists and not the filtered ones, so a search without matches is not taken
    // for missing data. The error view needs an error, no lines and no load in progress; if lines
    // are present, they stay on screen.
    const bool noLines = c->customerHits().isEmpty() && c->bankHits().isEmpty() && c->cashHits().isEmpty();
    if (!c->error().isEmpty() && noLines && !c->loading()) {
        // Built at the first failure and reused afterwards. The text is set again below because a
        // later failure may carry another message.
        if (!m_error) {
            m_error = new SystemErrorBody(c->error(), [this] {
                if (m_controller)
                    fireAndForget(m_controller->load());
            });
            m_stack->addWidget(m_error);
        }
        m_error->messageLabel()->setText(c->error());
        m_stack->setCurrentWidget(m_error);
        return;
    }
    // Has to be read before the switch on the next line, which would make it false every time. It
    // is also true when coming back from the loading or error view, while a render over visible
    // content leaves the focus where the user has it.
    const bool first = m_stack->currentWidget() != m_content;
    m_stack->setCurrentWidget(m_content);
    m_progress->setVisible(c->loading());

    const std::optional<LookupItem> selected = c->selectedCurrency();
    m_currency->setLookup(c->currencies(), selected ? std::optional<qint64>(selected->id) : std::nullopt);
    if (m_clearSearch)
        m_clearSearch->setVisible(!c->search().isEmpty());

    renderSummary();
    renderSections();
    // The page opens on its first field.
    if (first)
        m_currency->box()->setFocus();
}

// Expects a live controller: render() has returned early without one, and the pointer is not
// tested again here.
void TomanBalancePage::renderSummary()
{
    const TomanBalancePageController *c = m_controller;
    const AppLocalizations &l10n = AppLocalizations::of();
    const FigureTotal grand = c->grandTotal();
    // One colour taken from the grand total's sign serves the hero card, the last breakdown row
    // and the net row, so they agree.
    const QColor grandColor = plAmountColor(grand.value());

    // The tint reuses that colour at alpha 20 of 255, about 8%, for the fill and 89, about 35%,
    // for the border, so the text in full colour stands out.
    m_hero->setStyleSheet(QStringLiteral("QFrame#tbHero { background: %1; border: 1px solid %2; border-radius: 16px; }"
                                         "QFrame#tbHero QLabel { border: none; background: transparent; }")
                              .arg(tbCss(QColor(grandColor.red(), grandColor.green(), grandColor.blue(), 20)),
                                   tbCss(QColor(grandColor.red(), grandColor.green(), grandColor.blue(), 89))));
    m_heroTitle->setFullText(l10n.tbGrandTotal() + itemSeparator() + c->selectedSymbol());
    m_heroTitle->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(AppColors::css(AppColors::darkGrey)));
    m_heroAmount->setText(figureTotalText(grand, 8));
    m_heroAmount->setToolTip(figureTotalNote(grand));
    m_heroAmount->setStyleSheet(QStringLiteral("color: %1; font-size: 28px; font-weight: 800;").arg(tbCss(grandColor)));
    // Zero falls on the debtor side, as only a value below zero is named creditor.
    m_heroSide->setText(grand.value() < 0 ? l10n.creditor() : l10n.debtor());
    m_heroSide->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(tbCss(grandColor)));

    // Appends the number of hits in brackets, so 12 hits give the label followed by (12). The
    // counts come from the hit lists, not from the filtered lists shown in the sections.
    const auto counted = [](const QString &label, qsizetype count) {
        return label + QStringLiteral(" (") + wholeNumberText(count) + QLatin1Char(')');
    };
    tbSetTotal(m_breakdown[0], counted(l10n.tbCustomers(), c->customerHits().size()), c->customersTotal(),
               plAmountColor(c->customersTotal().value()));
    tbSetTotal(m_breakdown[1], counted(l10n.tbBanks(), c->bankHits().size()), c->banksTotal(),
               plAmountColor(c->banksTotal().value()));
    tbSetTotal(m_breakdown[2], counted(l10n.tbCashes(), c->cashHits().size()), c->cashesTotal(),
               plAmountColor(c->cashesTotal().value()));
    tbSetTotal(m_breakdown[3], l10n.tbGrandTotal(), grand, grandColor);

    const std::optional<double> rate = c->referenceRate();
    // The test is whether a rate exists, not its size, so a rate of 0 still shows both lines.
    // Visibility is set on each render because the rate can come or go between them.
    m_noRate->setVisible(!rate);
    m_rateLine->setVisible(rate.has_value());
    m_atReferenceLine->setVisible(rate.has_value());
    if (rate) {
        m_rateLine->set(l10n.tbReferenceRate(), tbAmount(*rate, 8), plAmountColor(*rate));
        const FigureTotal atReference = c->totalAtReference();
        tbSetTotal(m_atReferenceLine, l10n.tbInBase(CustomersScope::baseCurrencySymbol()), atReference,
                   plAmountColor(atReference.value()));
    }

    // Debtors and creditors keep fixed colours, whatever their amounts, while the net repeats the
    // grand total with its sign colour.
    tbSetTotal(m_side[0], l10n.tbDebtors(), c->debtorsTotal(), AppColors::color(AppColors::teal));
    tbSetTotal(m_side[1], l10n.tbCreditors(), c->creditorsTotal(), AppColors::color(AppColors::redOrange));
    tbSetTotal(m_side[2], l10n.tbNet(), grand, grandColor);
}

void TomanBalancePage::renderSections()
{
    const TomanBalancePageController *c = m_controller;
    const AppLocalizations &l10n = AppLocalizations::of();
    // A search of blanks counts as no search, so an empty section then gets the message for a
    // currency without lines instead of the no-match one. The clear action in render() tests the
    // untrimmed text, so it still appears for blanks.
    const QString empty = c->search().trimmed().isEmpty() ? l10n.tbEmptyCurrency() : l10n.tbNoMatch();
    m_sections[0]->setLines(c->filteredCustomers(), empty, c->showAll());
    m_sections[1]->setLines(c->filteredBanks(), empty, c->showAll());
    m_sections[2]->setLines(c->filteredCashes(), empty, c->showAll());
}
