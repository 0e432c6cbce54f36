/*
 * Draws the pending vouchers as an action bar, due-date chips, an overdue switch and two tabs of
 * record cards. User actions go to the controller, which updates its state and signals changed;
 * render() then copies that state back into the widgets, so the controller remains the source of
 * what is shown. The cards are fed separately, from the controller's list models through cardOf().
 * Callbacks hold the controller in a QPointer and do nothing once it is gone. Chip order and tab
 * order carry meaning, because render() and the controller work with their indexes.
 */
#include "presentation/pages/journal/pending_vouchers/pending_vouchers_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/fields/page_action_bar.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/register/register_details_sheet.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
using PendingController = PendingVouchersController;

// Links the button made in cardOf() to the rowButton handler, which opens the detail sheet only
// for this id.
const QString kDetailButton = QStringLiteral("detail");

// A value that is not a number reaches plMoney as an empty optional rather than as 0, so missing
// and zero amounts stay distinct up to that call.
QString pvMoneyOf(const QVariant &value)
{
    const QVariant number = systemNum(value);
    return plMoney(number.isValid() ? std::optional<double>(number.toDouble()) : std::nullopt);
}

QString pvText(const QVariantMap &row, const char *key)
{
    return systemStr(row.value(QString::fromLatin1(key)));
}

// The symbol has its own key because a trade carries two amounts in two currencies: amount with
// crySymbol, and againstAmount with againstCrySymbol.
QString pvAmount(const QVariantMap &row, const char *amount, const char *symbol)
{
    return pvMoneyOf(row.value(QString::fromLatin1(amount))) + QLatin1Char(' ') + pvText(row, symbol);
}

// A missing flag counts as not pending, since an empty optional does not equal 1.
bool pvIsPending(const QVariantMap &row)
{
    return systemInt(row.value(QStringLiteral("isPending"))) == 1;
}

// The all bucket leaves the switch and takes the last return, which also gives the function a
// result for a value outside the enum.
QString pvBucketLabel(const AppLocalizations &t, PendingBucket bucket)
{
    switch (bucket) {
    case PendingBucket::today:
        return t.pvToday();
    case PendingBucket::tomorrow:
        return t.pvTomorrow();
    case PendingBucket::week:
        return t.pvNext7Days();
    case PendingBucket::all:
        break;
    }
    return t.ccAll();
}

// A checkable button flips its own state on a click. That state is provisional here: setBucket()
// signals changed, and render() then checks the chip of the current bucket and unchecks the
// others.
QPushButton *pvChoiceChip(const QString &name)
{
    auto *chip = new QPushButton;
    chip->setObjectName(name);
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    // The four colours fill the places by number, not by position in the text: %1 the border, %2
    // and %3 the checked background and border, %4 the text.
    chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 14px; padding: 4px 12px;"
                                       " background: white; color: %4; }"
                                       "QPushButton:checked { background: %2; border-color: %3; }")
                            .arg(AppColors::css(AppColors::lightSlate), AppColors::css(AppColors::paleBlue),
                                 AppColors::css(AppColors::primaryBlue), AppColors::css(AppColors::darkText)));
    return chip;
}
} // namespace

// Builds the widgets once, with counts and tab titles still blank or zero, and leaves the real
// values to the render() call at the end.
PendingVouchersPage::PendingVouchersPage(PendingVouchersController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("pendingVouchersPage"));
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<PendingController> c(controller);

    // The action toolbar: apply and open behind the view right.
    ActionChipOptions gated;
    // This pair must match the one in canViewDocument(), so that the chips and the controller's
    // own check agree.
    gated.resource = QStringLiteral("pendingVouchers");
    gated.action = QStringLiteral("viewDocument");
    gated.compact = true;
    // A copy of the gated options, so apply keeps the same permission and compact form and differs
    // only in its success look.
    ActionChipOptions success = gated;
    success.success = true;
    m_apply = new ActionChip(t.pvApply(), AppIcons::icon(QStringLiteral("check_circle"), AppColors::green), [c] {
        if (c)
            fireAndForget(c->applySelected(AppLocalizations::of()));
    }, success);
    m_apply->setObjectName(QStringLiteral("pendingApplyChip"));
    m_open = new ActionChip(t.drOpen(), AppIcons::icon(QStringLiteral("folder_open")), [c] {
        if (c)
            fireAndForget(c->openSelected(AppLocalizations::of()));
    }, gated);
    m_open->setObjectName(QStringLiteral("pendingOpenChip"));
    m_bar = new PageActionBar({m_apply, m_open}, t.sysCount() + QStringLiteral(": 0"));
    // The label belongs to the bar and is found by its object name, so a rename there has to be
    // repeated here. render() writes the row count into it.
    m_count = m_bar->findChild<QLabel *>(QStringLiteral("debtorsActionBarTitle"));

    // The due-date chips and the overdue switch.
    auto *buckets = new QWidget;
    buckets->setObjectName(QStringLiteral("pendingBucketBar"));
    auto *bucketColumn = new QVBoxLayout(buckets);
    bucketColumn->setContentsMargins(12, 8, 12, 0);
    bucketColumn->setSpacing(6);
    auto *chipRow = new QWidget;
    auto *flow = new FlowLayout(8, 8, chipRow);
    flow->setContentsMargins(0, 0, 0, 0);
    // Keep this in the order of the enum: render() turns a chip's position back into a
    // PendingBucket, so position 2 must be tomorrow. The object names use the same numbers,
    // pendingBucket0 to pendingBucket3.
    for (PendingBucket bucket : {PendingBucket::all, PendingBucket::today, PendingBucket::tomorrow, PendingBucket::week}) {
        QPushButton *chip = pvChoiceChip(QStringLiteral("pendingBucket%1").arg(int(bucket)));
        connect(chip, &QPushButton::clicked, this, [c, bucket] {
            if (c)
                c->setBucket(bucket);
        });
        flow->addWidget(chip);
        m_bucketChips << chip;
    }
    bucketColumn->addWidget(chipRow);
    m_overdue = new SystemSwitchTile(t.pvOverdueOnly(), false, [c](bool on) {
        if (c)
            c->setOverdueOnly(on);
    });
    m_overdue->setObjectName(QStringLiteral("pendingOverdueOnly"));
    bucketColumn->addWidget(m_overdue);

    // One list area per tab, each over the controller's filtered rows.
    const auto makeArea = [this, c](PendingKind kind, ServerListModel *rows, RecordCardsModel *&cards) {
        // cards is a reference to the member pointer, so this assignment fills m_saleBuyCards or
        // m_transferCards, which render() needs later for reformatting. The kind is bound here
        // because a row does not say which list it came from.
        cards = new RecordCardsModel(
            rows, [this, kind](const QVariantMap &row) { return cardOf(kind, row); }, this);
        auto *area = new RecordListArea(rows, cards, AppLocalizations::of().pvEmpty());
        area->setColumnHeadings(kind == PendingKind::saleBuy ? AppLocalizations::of().homeAccount()
                                                             : AppLocalizations::of().homeAccount(),
                                AppLocalizations::of().homeDate());
        // The index counts the filtered rows in the list model, not the controller's full lists,
        // so the row must be read from that model. An index outside the current rows is ignored.
        connect(area, &RecordListArea::rowTapped, this, [c, rows, kind](int row) {
            if (c && row >= 0 && row < rows->rowCount())
                c->select(kind, PendingController::idOf(rows->rowAt(row)));
        });
        // Opening the details leaves the selection alone; only a tap on the row changes it.
        connect(area, &RecordListArea::rowButton, this, [this, rows, kind](int row, const QString &id) {
            if (id == kDetailButton && row >= 0 && row < rows->rowCount())
                showDetail(rows->rowAt(row), kind);
        });
        connect(area, &RecordListArea::retryRequested, this, [c] {
            if (c)
                fireAndForget(c->load());
        });
        return area;
    };
    m_saleBuyArea = makeArea(PendingKind::saleBuy, controller->saleBuyList(), m_saleBuyCards);
    m_saleBuyArea->setObjectName(QStringLiteral("pendingSaleBuysList"));
    m_transferArea = makeArea(PendingKind::transfer, controller->transferList(), m_transferCards);
    m_transferArea->setObjectName(QStringLiteral("pendingTransfersList"));

    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("pendingTabs"));
    // The titles stay empty until render() adds the names and counts. Both tabs are added before
    // currentChanged is connected, because adding the first tab already changes the current index
    // and would otherwise call setTabIndex().
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    m_tabs->setExpanding(false);
    m_tabPages = new QStackedWidget;
    // The page order must equal the tab order, trades at 0 and transfers at 1. The controller's
    // activeTabCount() reads the index in the same way.
    m_tabPages->addWidget(m_saleBuyArea);
    m_tabPages->addWidget(m_transferArea);
    // setTabIndex() signals changed, so render() runs inside this handler. It finds the tab bar
    // and the controller on the same index and does not switch again.
    connect(m_tabs, &QTabBar::currentChanged, this, [this, c](int index) {
        m_tabPages->setCurrentIndex(index);
        if (c)
            c->setTabIndex(index);
    });

    m_content = new QWidget;
    auto *contentColumn = new QVBoxLayout(m_content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(8);
    contentColumn->addWidget(m_bar);
    contentColumn->addWidget(buckets);
    auto *tabRow = new QVBoxLayout();
    tabRow->setContentsMargins(12, 0, 12, 0);
    tabRow->addWidget(m_tabs);
    contentColumn->addLayout(tabRow);
    contentColumn->addWidget(m_tabPages, 1);

    m_loadingBody = new SystemLoadingBody;
    m_errorBody = new SystemErrorBody(QString(), [c] {
        if (c)
            fireAndForget(c->load());
    });
    // The three bodies replace each other as a whole, so the action bar, chips and tabs are hidden
    // while the loading or error body is shown.
    m_stack = new QStackedWidget;
    m_stack->addWidget(m_content);
    m_stack->addWidget(m_loadingBody);
    m_stack->addWidget(m_errorBody);

    // Waits for the load, so the task given to the scaffold ends when the load does, not when it
    // starts.
    m_scaffold = new SystemPageScaffold(t.homePendingVouchers(), m_stack, {}, [c]() -> QCoro::Task<void> {
        if (!c)
            co_return;
        auto loading = c->load();
        co_await std::move(loading);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    if (controller)
        connect(controller, &PageController::changed, this, &PendingVouchersPage::render);
    // Draws the state the controller already has, since a changed signal sent before the
    // connection was not received.
    render();
}

RecordListArea *PendingVouchersPage::listArea(PendingKind kind) const
{
    return kind == PendingKind::saleBuy ? m_saleBuyArea : m_transferArea;
}

bool PendingVouchersPage::showsLoadingBody() const
{
    return m_stack->currentWidget() == m_loadingBody;
}

// Reads everything from the controller and may run at any time, also several times for one user
// action. It must not cause a state change itself, or changed would call it again.
void PendingVouchersPage::render()
{
    if (!m_controller)
        return;
    const PendingController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    // Looks at the unfiltered lists, so a filter that hides every row still leaves the chips and
    // tabs in reach to undo it.
    const bool none = c->saleBuys().isEmpty() && c->transfers().isEmpty();
    // The loading body is for a load with nothing to show yet; during a reload the present rows
    // stay visible. After a failure, load() has emptied both lists, so the error body appears, and
    // a retry clears the error and brings the loading body back.
    if (c->loading() && none) {
        m_stack->setCurrentWidget(m_loadingBody);
    } else if (!c->error().isEmpty() && none) {
        m_errorBody->messageLabel()->setText(c->error());
        m_stack->setCurrentWidget(m_errorBody);
    } else {
        m_stack->setCurrentWidget(m_content);
    }
    for (int i = 0; i < m_bucketChips.size(); ++i) {
        const auto bucket = PendingBucket(i);
        // The chip counts cover both tabs and ignore the overdue switch. With 3 trades and 2
        // transfers due today the chip shows 5, whichever tab is open.
        m_bucketChips.at(i)->setText(pvBucketLabel(t, bucket) + QStringLiteral(" (")
                                     + wholeNumberText(c->bucketCount(bucket)) + QLatin1Char(')'));
        m_bucketChips.at(i)->setChecked(c->bucket() == bucket);
    }
    m_overdue->setValue(c->overdueOnly());
    // Tab counts come from the filtered list models, so they do follow the bucket and the overdue
    // switch.
    m_tabs->setTabText(0, t.pvTrades() + QStringLiteral(" (") + wholeNumberText(c->saleBuyList()->rowCount())
                              + QLatin1Char(')'));
    m_tabs->setTabText(1, t.pvTransfers() + QStringLiteral(" (") + wholeNumberText(c->transferList()->rowCount())
                              + QLatin1Char(')'));
    if (m_tabs->currentIndex() != c->tabIndex()) {
        // Without the blocker, setCurrentIndex() would reach setTabIndex(), which clears the
        // selection and signals changed in the middle of this render. As the handler is silenced,
        // the page stack has to be moved by hand below.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(c->tabIndex());
        m_tabPages->setCurrentIndex(c->tabIndex());
    }
    m_count->setText(labelledNumber(t.sysCount(), c->activeTabCount()));
    // The selected mark is part of each card, so the cards are made again when the selection
    // moves. Both models are reformatted because the selection can pass from one list to the
    // other, and the comparison spares this work in renders where it did not move.
    if (m_shownKind != c->selectedKind() || m_shownId != c->selectedId()) {
        m_shownKind = c->selectedKind();
        m_shownId = c->selectedId();
        m_saleBuyCards->reformat();
        m_transferCards->reformat();
    }
}

// Makes the card for one row, using the controller only to learn whether the row is selected. A
// mark that depends on other state would also need a reformat in render() when that state changes.
RecordCard PendingVouchersPage::cardOf(PendingKind kind, const QVariantMap &row) const
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    const qint64 id = PendingController::idOf(row);
    const QString date = CalendarPrefs::displayApiDate(pvText(row, "dateTime"));
    // Row 57 reads #57 alone when there is no date to show; otherwise the separator and the date
    // follow.
    card.subtitle = QStringLiteral("#") + QString::number(id);
    if (!date.isEmpty())
        card.subtitle += itemSeparator() + date;
    card.selected = m_controller && m_controller->isSelected(kind, id);
    if (kind == PendingKind::saleBuy) {
        card.title = pvText(row, "accountName");
        // Only a tradeType of 1 is a buy; any other value, or none, is shown as a sale.
        const bool buy = systemInt(row.value(QStringLiteral("tradeType"))) == 1;
        card.chips << RecordCardChip{buy ? t.homeBuy() : t.homeSell(), buy ? CardTone::positive : CardTone::negative};
        if (pvIsPending(row))
            card.chips << RecordCardChip{t.pvPendingStatus(), CardTone::info};
        card.lines << RecordCardLine{t.homeAmount(), pvAmount(row, "amount", "crySymbol"), true};
        card.lines << RecordCardLine{t.pvAgainst(), pvAmount(row, "againstAmount", "againstCrySymbol"), true};
        const QVariant rate = systemNum(row.value(QStringLiteral("rate")));
        // A missing or zero rate gets no line on the card, while the detail sheet lists the rate
        // in either case.
        if (rate.isValid() && rate.toDouble() != 0)
            card.lines << RecordCardLine{t.homeRate(), pvMoneyOf(rate), true};
    } else {
        card.title = pvText(row, "debitName") + CalendarPrefs::readingArrow() + pvText(row, "creditName");
        if (pvIsPending(row))
            card.chips << RecordCardChip{t.pvPendingStatus(), CardTone::info};
        card.lines << RecordCardLine{t.homeAmount(), pvAmount(row, "amount", "crySymbol"), true};
        const std::optional<qint64> done = systemInt(row.value(QStringLiteral("done")));
        // Shown whenever the row has a readable number, 0 included; without one the line is left
        // out.
        if (done)
            card.lines << RecordCardLine{t.pvFixed(), QString::number(*done), true};
        const QString remark = pvText(row, "remark");
        if (!remark.isEmpty())
            card.lines << RecordCardLine{t.descriptionLabel(), remark};
    }
    RecordCardButton detail;
    detail.id = kDetailButton;
    detail.text = t.descriptionLabel();
    detail.icon = QStringLiteral("info_outline");
    card.buttons << detail;
    return card;
}

// Copies what it needs from the row into text lines before the sheet opens, so a later refresh of
// the list does not alter an open sheet.
RegisterDetailsSheet *PendingVouchersPage::showDetail(const QVariantMap &row, PendingKind kind)
{
    const AppLocalizations &t = AppLocalizations::of();
    // Holds the row by reference, which is enough because it is called only while this function
    // runs.
    const auto money = [&row](const char *key) { return pvMoneyOf(row.value(QString::fromLatin1(key))); };
    const QString id = wholeNumberText(PendingController::idOf(row));
    QList<RegisterDetailLine> lines;
    // leftToRight is set for ids, amounts and other numbers, and left off for names and free text.
    const auto add = [&lines](const QString &label, const QString &value, bool leftToRight = false) {
        lines << RegisterDetailLine{RegisterDetailLine::Kind::line, label, value, leftToRight};
    };
    add(t.voucherLabel(), id, true);
    if (kind == PendingKind::saleBuy) {
        add(t.homeBuy(), systemInt(row.value(QStringLiteral("tradeType"))) == 1 ? t.homeBuy() : t.homeSell());
        add(t.homeAmount(), pvAmount(row, "amount", "crySymbol"), true);
        add(t.homeRate(), money("rate"), true);
        add(t.pvAgainst(), pvAmount(row, "againstAmount", "againstCrySymbol"), true);
        add(t.pvAgainstBaseRate(), money("againstBaseRate"), true);
        add(t.pvCommission(), money("commission"), true);
        add(t.pvCharge(), money("charge"), true);
        add(t.descriptionLabel(), pvText(row, "description"));
        add(t.drUser(), pvText(row, "user"));
    } else {
        add(t.homeAccount(), pvText(row, "debitName"));
        add(t.pvAgainst(), pvText(row, "creditName"));
        add(t.homeAmount(), pvAmount(row, "amount", "crySymbol"), true);
        // Here a missing value is shown as 0, unlike on the card, which leaves the line out.
        add(t.pvFixed(), wholeNumberText(systemInt(row.value(QStringLiteral("done"))).value_or(0)), true);
        const qint64 reason = systemInt(row.value(QStringLiteral("reason"))).value_or(0);
        // A reason of 0 is treated like a missing one and gets no line.
        if (reason != 0)
            add(t.remReasons(), wholeNumberText(reason), true);
        add(t.descriptionLabel(), pvText(row, "remark"));
    }
    auto *sheet = new RegisterDetailsSheet(t.homePendingVouchers(), QString(), lines, 0.7, kitContextWindow());
    sheet->setObjectName(QStringLiteral("pendingDetailSheet"));
    // The sheet deletes itself when it closes, by the cancel button or otherwise, so a caller must
    // not keep the returned pointer beyond that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *cancel = new QPushButton(t.cancel());
    cancel->setObjectName(QStringLiteral("pendingDetailCancel"));
    connect(cancel, &QPushButton::clicked, sheet, &QWidget::close);
    sheet->addBlock(cancel);
    sheet->open();
    return sheet;
}
