/*
 * Lays out the review screen and turns the controller's state into widgets. Taps, chips and filter
 * fields write to the controller or start one of its tasks; what they change comes back through
 * its changed signal, which runs render(). That reads the state again, syncs the row entries and
 * remakes the totals when the entries were remade, while the cards of the list come from cardAt().
 * The button and field callbacks hold the controller in a QPointer, so a late one finds null and
 * does nothing. The constructor has to build the widgets before its closing render(), which uses
 * them unchecked.
 */
#include "presentation/pages/journal/document_review/document_review_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/journal/document_review/document_review_model.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/page_action_bar.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"
#include "presentation/theme/theme_contrast.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
using Controller = DocumentReviewController;

// Blank parts are dropped before the join, so a missing time leaves no dangling separator: "a", "
// " and "b" give a and b with one separator between them.
QString drJoin(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    }
    return kept.join(itemSeparator());
}

// The sign is dropped because the word beside the figure already names its side: -1250 reads the
// same as 1250.
QString drMoney(double value)
{
    return moneyText(std::abs(value));
}

RecordCardChip reviewedBadge(const AppLocalizations &t, bool reviewed)
{
    RecordCardChip chip;
    chip.text = reviewed ? t.drReviewedShort() : t.stNotReviewed();
    chip.tone = reviewed ? CardTone::positive : CardTone::info;
    return chip;
}

// The colours go in by position: %1 the border, %2 the checked fill, %3 the checked border, %4 the
// text. The focus ring is appended after arg() has run, so its text is not searched for place
// markers. The chips share no button group, which leaves it to render() to uncheck the others.
QPushButton *drChoiceChip(const QString &text, const QString &name)
{
    auto *chip = new QPushButton(text);
    chip->setObjectName(name);
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 14px; padding: 4px 12px;"
                                       " background: white; color: %4; }"
                                       "QPushButton:checked { background: %2; border-color: %3; }")
                            .arg(AppColors::css(AppColors::lightSlate), AppColors::css(AppColors::paleBlue),
                                 AppColors::css(AppColors::primaryBlue), AppColors::css(AppColors::darkText))
                        + AppThemes::focusRing(QStringLiteral("QPushButton"), 14));
    return chip;
}
} // namespace

DocumentReviewPage::DocumentReviewPage(DocumentReviewController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("documentReviewPage"));
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<Controller> c(controller);

    // The cards model wraps the entries model, so the entries must exist first. A card is made
    // from the controller's current state when it is asked for, which is why a new selection needs
    // no new entries.
    m_entries = new DocumentReviewModel(controller, this);
    m_cards = new RecordCardsModel(m_entries, [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.drEmpty());
    m_area->setObjectName(QStringLiteral("documentReviewList"));
    m_area->setColumnHeadings(t.homeAccount(), t.stDocType());
    connect(m_area, &RecordListArea::rowTapped, this, &DocumentReviewPage::onTapped);
    connect(m_area, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->load());
    });

    // The action toolbar: open and mark behind the review right, then print and the exports.
    ActionChipOptions gated;
    gated.resource = Controller::permissionResource();
    gated.action = Controller::permissionAction();
    gated.compact = true;
    // A copy, taken once the right and the compact look are set; an option added to gated below
    // this line would not reach the mark chip.
    ActionChipOptions success = gated;
    success.success = true;
    ActionChipOptions plain;
    plain.compact = true;
    const auto exportAs = [c](int format) {
        // A second tap while the file is on its way does nothing.
        if (c && !c->exporting())
            fireAndForget(c->exportList(format));
    };
    // The object name carries the page's prefix, while the chipName property keeps the bare name
    // that chip() looks up. The order of these calls is also the order in which the bar receives
    // the chips.
    const auto chipOf = [this](const QString &name, ActionChip *chip) {
        chip->setObjectName(QStringLiteral("documentReview_") + name);
        chip->setProperty("chipName", name);
        m_chips << chip;
    };
    chipOf(QStringLiteral("open"), new ActionChip(t.drOpen(), AppIcons::icon(QStringLiteral("visibility")), [c] {
        if (c)
            fireAndForget(c->openSelected(AppLocalizations::of()));
    }, gated));
    // Both mark chips run this one call, which carries no direction; the page only picks which of
    // the two to show for the selected document.
    const auto toggle = [c] {
        if (c)
            fireAndForget(c->toggleReviewedSelected(AppLocalizations::of()));
    };
    chipOf(QStringLiteral("markReviewed"),
           new ActionChip(t.drMarkReviewed(), AppIcons::icon(QStringLiteral("done_all")), toggle, success));
    chipOf(QStringLiteral("markNotReviewed"),
           new ActionChip(t.drMarkNotReviewed(), AppIcons::icon(QStringLiteral("remove_done")), toggle, gated));
    chipOf(QStringLiteral("print"), new ActionChip(t.plPrint(), AppIcons::icon(QStringLiteral("print")), [c] {
        if (c)
            fireAndForget(c->printShare(AppLocalizations::of()));
    }, plain));
    chipOf(QStringLiteral("excel"),
           new ActionChip(t.plExportExcel(), AppIcons::icon(QStringLiteral("grid_on")), [exportAs] { exportAs(0); },
                                 plain));
    chipOf(QStringLiteral("pdf"), new ActionChip(t.drExportPdf(), AppIcons::icon(QStringLiteral("picture_as_pdf")),
                                                        [exportAs] { exportAs(1); }, plain));
    QList<QWidget *> chips;
    for (ActionChip *chip : std::as_const(m_chips))
        chips << chip;
    m_bar = new PageActionBar(chips, t.sysCount() + QStringLiteral(": 0"));
    // The bar makes its own title label, and it is found here by object name so that render() can
    // write the line count into it. render() does not check the pointer, so the name must match
    // the one the bar gives its label.
    m_count = m_bar->findChild<QLabel *>(QStringLiteral("debtorsActionBarTitle"));

    // The filters are handed over as a function, and each call of it makes a new body with its own
    // connections to the controller.
    m_toolbar = new FilterToolbar(
        QString(), [this] { return buildFilters(); },
        [c] {
            if (c)
                fireAndForget(c->load());
        },
        true, 0.82);
    m_totals = new QWidget;
    m_totals->setObjectName(QStringLiteral("documentReviewTotals"));
    auto *flow = new FlowLayout(6, 6, m_totals);
    flow->setContentsMargins(0, 0, 0, 0);
    // Hidden until renderTotals() has at least one currency to show, so an empty strip takes no
    // height above the list.
    m_totals->hide();

    // The dates, the reviewed chips and the filter bar share one line: the
    // records keep the height.
    auto *head = new QWidget;
    auto *headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(6);
    auto *filterRow = new QHBoxLayout();
    filterRow->setSpacing(12);
    // This call also sets m_from, m_to and m_reviewedChips, so it has to come before the first
    // render().
    filterRow->addWidget(buildQuickFilters(), 0, Qt::AlignBottom);
    filterRow->addWidget(m_toolbar, 1, Qt::AlignBottom);
    headColumn->addLayout(filterRow);
    headColumn->addWidget(m_totals);

    RegisterFrame::Parts parts;
    parts.display = head;
    parts.listArea = m_area;
    parts.actionBar = false;
    m_frame = new RegisterFrame(controller, std::move(parts));

    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(m_bar);
    bodyColumn->addWidget(m_frame, 1);

    m_scaffold = new SystemPageScaffold(t.homeDocumentReview(), body, {}, [c]() -> QCoro::Task<void> {
        if (!c)
            co_return;
        // The pointer is read only before the wait. A lambda's captures live in the lambda object
        // and not in the coroutine, so reading c after co_await would depend on that object still
        // being there.
        auto loading = c->load();
        co_await std::move(loading);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    if (controller)
        connect(controller, &PageController::changed, this, &DocumentReviewPage::render);
    // Shows what the controller already holds, such as its dates and filter summary, without
    // waiting for its next signal.
    render();
}

// The chips were added in the order 2, 1, 0, so a value sits at 2 minus itself: 2 at index 0, 1 at
// index 1, 0 at index 2. A value outside that range, such as 3 (index -1), gives null. Changing
// the order in buildQuickFilters() means changing this sum too.
QAbstractButton *DocumentReviewPage::reviewedChip(int value) const
{
    const int at = 2 - value;
    return at >= 0 && at < m_reviewedChips.size() ? m_reviewedChips.at(at) : nullptr;
}

// Null for an unknown name. render() uses the result unchecked for the two mark chips, so their
// names there must stay equal to the ones given in the constructor.
ActionChip *DocumentReviewPage::chip(const QString &name) const
{
    for (ActionChip *each : m_chips) {
        if (each->property("chipName").toString() == name)
            return each;
    }
    return nullptr;
}

// With nothing selected the answer is the "markReviewed" chip, so one of the two is on offer even
// before a document is picked.
ActionChip *DocumentReviewPage::markChip() const
{
    const DocumentReviewGroup *group = m_controller ? m_controller->selectedGroup() : nullptr;
    return chip(group && group->reviewed ? QStringLiteral("markNotReviewed") : QStringLiteral("markReviewed"));
}

void DocumentReviewPage::render()
{
    if (!m_controller)
        return;
    const Controller *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    m_toolbar->setSummary(c->filterSummary(t));
    m_toolbar->setLoading(c->searching() || c->loading());
    m_count->setText(labelledNumber(t.sysCount(), c->lineCount()));
    m_from->setValue(c->fromDate());
    m_to->setValue(c->toDate());
    // A checkable button flips itself when clicked, so the checked state is set again from the
    // filter: with the filter at 1, the chips of 0 and 2 go off and that of 1 stays on, whatever
    // the clicks did.
    for (int value = 0; value <= 2; ++value)
        reviewedChip(value)->setChecked(c->reviewedFilter() == value);
    // The mark chip offers the flip of the selected document's flag.
    ActionChip *offered = markChip();
    // At most one of the pair is shown: the one markChip() chose, and not even that when its gate
    // stands at level 2. A chip without a gate passes the test.
    for (const QString &name : {QStringLiteral("markReviewed"), QStringLiteral("markNotReviewed")}) {
        ActionChip *each = chip(name);
        each->setVisible(each == offered && !(each->gate() && each->gate()->level() == 2));
    }
    // True only when the revision moved, that is when the documents were gathered again or their
    // flags changed. The totals are built from the documents alone, so a mere selection leaves
    // them standing.
    const bool rebuilt = m_entries->sync();
    if (rebuilt)
        renderTotals();
    // Selecting does not move the revision, so the entries stay and the cards have to be asked to
    // format again for the mark to move. The ids last shown are compared first and stored
    // afterwards; storing them earlier would make both sides equal and hide the change.
    if (!rebuilt && (m_shownGenSanad != c->selectedGenSanad() || m_shownLineId != c->selectedLineId()))
        m_cards->reformat();
    m_shownGenSanad = c->selectedGenSanad();
    m_shownLineId = c->selectedLineId();
}

// Called from render() once the controller is known to exist, so it is not checked again here.
void DocumentReviewPage::renderTotals()
{
    const AppLocalizations &t = AppLocalizations::of();
    // Only the direct children are taken, which are the currency cards; the labels inside belong
    // to their card and go with it.
    for (QWidget *old : m_totals->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    const QList<DocumentReviewTotal> totals = m_controller->searchedTotals();
    // Debit and credit keep their tones, darkened as far as the pale card needs.
    const QColor ground = AppColors::color(AppColors::paleBlue);
    for (const DocumentReviewTotal &total : totals) {
        // Each figure beside its word, so the chip reads without its colours;
        // the pairs follow the page's direction, the figures read left to right.
        auto *card = new QWidget(m_totals);
        card->setObjectName(QStringLiteral("documentReviewTotal"));
        // Lets a plain QWidget paint the background its style sheet gives it. The sheet selects by
        // object name, so the fill and the round corners stay off the labels inside.
        card->setAttribute(Qt::WA_StyledBackground);
        card->setStyleSheet(QStringLiteral("#documentReviewTotal { background: %1; border-radius: 10px; }")
                                .arg(AppColors::css(AppColors::paleBlue)));
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(10, 4, 10, 4);
        row->setSpacing(10);
        auto *symbol = new PlainLabel(total.symbol.isEmpty() ? t.homeCurrency() : total.symbol, card);
        QFont bold = symbol->font();
        bold.setBold(true);
        symbol->setFont(bold);
        row->addWidget(symbol);
        // The figure is shown without its sign, since the word beside it names the side, while the
        // tooltip is made from the signed total. The tone is adjusted against the card's own
        // ground, so a new card colour has to change ground as well.
        const auto pair = [card, row, ground](const QString &word, const FigureTotal &value, const QString &name,
                                              QRgb tone) {
            auto *label = new PlainLabel(word, card);
            label->setObjectName(name + QStringLiteral("Label"));
            auto *figure = new PlainLabel(ltrIsolate(figureTotalText(value.magnitude())), card);
            figure->setObjectName(name);
            figure->setToolTip(figureTotalNote(value));
            figure->setStyleSheet(
                QStringLiteral("color: %1;").arg(ThemeContrast::readableOn(AppColors::color(tone), ground).name()));
            auto *both = new QHBoxLayout();
            both->setSpacing(4);
            both->addWidget(label);
            both->addWidget(figure);
            row->addLayout(both);
        };
        pair(t.dcDebit(), total.debit, QStringLiteral("documentReviewTotalDebit"), AppColors::red);
        pair(t.dcCredit(), total.credit, QStringLiteral("documentReviewTotalCredit"), AppColors::green);
        m_totals->layout()->addWidget(card);
    }
    m_totals->setVisible(!totals.isEmpty());
}

// Builds the card of one list row, for a document header or for a ledger line. A row past the end
// yields an entry with group -1, and entries may lag behind the controller until the next sync(),
// so a group index out of range gives an empty card that cannot be tapped.
RecordCard DocumentReviewPage::cardAt(int row) const
{
    RecordCard card;
    if (!m_controller)
        return card;
    const Controller *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    const DocumentReviewModel::Entry entry = m_entries->entryAt(row);
    if (entry.group < 0 || entry.group >= c->groups().size())
        return card;
    const DocumentReviewGroup &group = c->groups().at(entry.group);
    // The header is marked by its document alone, so it stays marked while one of its lines is
    // selected too.
    const bool groupSelected = c->selectedGenSanad() == group.genSanad;
    card.kind = RecordCard::Kind::card;
    card.tappable = true;
    if (entry.isDocument()) {
        // The number is taken from the first line as the server sent it; value(0) gives an empty
        // map instead of failing when there are no lines.
        card.title = t.voucherLabel() + QLatin1Char(' ') + recordNumberText(group.rows.value(0).value(QStringLiteral("genSanad")));
        card.titleBold = true;
        card.subtitle = drJoin({group.regTypeDesc(), CalendarPrefs::displayApiDate(group.date()), group.time()});
        card.chips << reviewedBadge(t, group.reviewed);
        card.selected = groupSelected;
        // The sums of each currency, under the columns of the lines' debits and
        // credits; a currency only on the other side adds no "0" here.
        QStringList debits;
        QStringList credits;
        for (const DocumentReviewTotal &total : group.totalsByCurrency()) {
            const QString symbol = total.symbol.isEmpty() ? QString() : QLatin1Char(' ') + total.symbol;
            if (total.debit != FigureTotal())
                debits << figureTotalText(total.debit.magnitude()) + symbol;
            if (total.credit != FigureTotal())
                credits << figureTotalText(total.credit.magnitude()) + symbol;
        }
        // Both sides are added even when one is empty. For a document with 500 $ of debit and 300
        // € of credit, the debit line holds just the dollars and the credit line just the euros;
        // two currencies on one side are joined by the separator.
        card.lines << RecordCardLine{t.dcDebit(), debits.join(itemSeparator()), true, CardTone::negative};
        card.lines << RecordCardLine{t.dcCredit(), credits.join(itemSeparator()), true, CardTone::positive};
        // After the figures, so the table keeps them on the first screen.
        if (!group.description().isEmpty())
            card.lines << RecordCardLine{t.descriptionLabel(), group.description()};
        return card;
    }
    // The line index was made from these same rows, so at() relies on the entries being in step
    // with the controller's groups.
    const QVariantMap &line = group.rows.at(entry.line);
    const auto text = [&line](const char *key) { return systemStr(line.value(QString::fromLatin1(key))); };
    const QString typeDesc = text("regTypeDesc");
    // A type that is missing or does not read becomes 0, and the same number then decides both the
    // fallback label and whether the line can be opened.
    const int type = int(systemInt(line.value(QStringLiteral("regType"))).value_or(0));
    card.title = text("accountDetailName");
    card.titleBold = true;
    card.subtitle = drJoin({typeDesc.isEmpty() ? Controller::regTypeLabel(t, type) : typeDesc, text("number"),
                            text("user"), text("time")});
    card.selected = groupSelected && c->selectedLineId() == systemInt(line.value(QStringLiteral("id")));
    card.chips << reviewedBadge(t, systemBool(line.value(QStringLiteral("reviewed"))));
    const QString symbol = text("crySymbol");
    // An amount that cannot be read comes back as 0, so it adds no figure line, just like a true
    // zero. A text such as "1,250" is read as 1250.
    const double debit = Controller::lineAmount(line.value(QStringLiteral("debitAmount")));
    const double credit = Controller::lineAmount(line.value(QStringLiteral("creditAmount")));
    if (debit != 0)
        card.lines << RecordCardLine{t.dcDebit(), drMoney(debit) + QLatin1Char(' ') + symbol, true, CardTone::negative};
    if (credit != 0)
        card.lines << RecordCardLine{t.dcCredit(), drMoney(credit) + QLatin1Char(' ') + symbol, true, CardTone::positive};
    // In red under the line's figures; in the table a column of its own, the last.
    if (!Controller::isOpenable(type))
        card.lines << RecordCardLine{t.drOpen(), t.drOpenUnavailable(), false, CardTone::negative};
    return card;
}

// Passes the tap on as a selection and paints nothing itself; the mark follows when render() sees
// the new ids. The same range check as in cardAt() covers a tap on a row whose document is gone.
void DocumentReviewPage::onTapped(int row)
{
    if (!m_controller)
        return;
    const DocumentReviewModel::Entry entry = m_entries->entryAt(row);
    if (entry.group < 0 || entry.group >= m_controller->groups().size())
        return;
    const DocumentReviewGroup &group = m_controller->groups().at(entry.group);
    if (entry.isDocument())
        m_controller->selectGroup(group.genSanad);
    else
        m_controller->selectLine(group.genSanad, group.rows.value(entry.line));
}

QWidget *DocumentReviewPage::buildQuickFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<Controller> c(m_controller);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("documentReviewQuickFilters"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Picking a date only keeps it; Show or a reviewed chip searches.
    m_from = new SystemDateField(t.dcFromDate(), c ? c->fromDate() : QString(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    });
    m_to = new SystemDateField(t.dcToDate(), c ? c->toDate() : QString(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    });
    for (SystemDateField *date : {m_from, m_to}) {
        date->setMinimumWidth(150);
        row->addWidget(date, 0, Qt::AlignBottom);
    }
    auto *chips = new QHBoxLayout();
    chips->setSpacing(6);
    // Listed from 2 down to 0 because reviewedChip() finds a chip by that order. The value is also
    // part of each chip's object name.
    const QList<QPair<int, QString>> choices{{2, t.ccAll()}, {1, t.drReviewedShort()}, {0, t.stNotReviewed()}};
    for (const auto &[value, label] : choices) {
        QPushButton *chip = drChoiceChip(label, QStringLiteral("documentReviewReviewed%1").arg(value));
        // The filter is set before the search starts, so that load() works with the new choice.
        // The value is copied out of the structured binding, which gives each chip's handler its
        // own.
        connect(chip, &QPushButton::clicked, this, [c, value = value] {
            if (!c)
                return;
            c->setReviewedFilter(value);
            fireAndForget(c->load());
        });
        chips->addWidget(chip);
        m_reviewedChips << chip;
    }
    row->addLayout(chips);
    row->setAlignment(chips, Qt::AlignBottom);
    return box;
}

// Builds the fields of the filter bar, each starting from the controller's present value. Without
// a controller the body stays empty.
QWidget *DocumentReviewPage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<Controller> c(m_controller);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("documentReviewFilters"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);
    if (!c)
        return body;
    // The description and the two amounts edit text controllers held by the controller, so their
    // text outlives this body and refresh below has no need to touch them.
    column->addWidget(new SystemTextField(t.descriptionLabel(), c->descCtrl()));
    column->addWidget(new OpsFieldPair(new AmountField(t.ccMinAmount(), c->minCtrl(), {}),
                                       new AmountField(t.ordMaxAmount(), c->maxCtrl(), {})));
    LookupSelect *account = registerSelect(t.homeAccount(), c->accounts(), c->aid(), [c](std::optional<qint64> id) {
        if (c)
            c->setAid(id);
    });
    LookupSelect *currency =
        registerSelect(t.homeCurrency(), c->currencies(), c->currencyId(), [c](std::optional<qint64> id) {
            if (c)
                c->setCurrencyId(id);
        });
    QVariantList types;
    for (int type : Controller::filterTypes())
        types << type;
    // An invalid value is ignored, so the dropdown cannot by itself take the type back to none.
    // The items are bare numbers, turned into words by regTypeLabel() when shown.
    auto *type = new SystemDropdown(
        t.stDocType(), c->regType() ? QVariant(*c->regType()) : QVariant(), types,
        [c](const QVariant &value) {
            if (c && value.isValid())
                c->setRegType(value.toLongLong());
        },
        [](const QVariant &value) { return Controller::regTypeLabel(AppLocalizations::of(), value.toInt()); });
    type->setObjectName(QStringLiteral("documentReviewType"));
    LookupSelect *user = registerSelect(t.drUserFilter(), c->users(), c->userId(), [c](std::optional<qint64> id) {
        if (c)
            c->setUserId(id);
    });
    column->addWidget(account);
    column->addWidget(currency);
    column->addWidget(type);
    column->addWidget(user);
    auto *clear = new QPushButton(AppIcons::icon(QStringLiteral("clear")), t.dcClear());
    clear->setObjectName(QStringLiteral("documentReviewClear"));
    clear->setFlat(true);
    connect(clear, &QPushButton::clicked, body, [c] {
        if (c)
            c->clearFilters();
    });
    column->addWidget(clear, 0, Qt::AlignLeading);
    column->addStretch(1);
    // Brings the selects back in line with the controller, both when a lookup list arrives after
    // the body was built and when a value changes elsewhere, as it may through the clear button.
    // The widgets are captured as plain pointers, which holds because they are children of body.
    const auto refresh = [=] {
        if (!c)
            return;
        account->setLookup(c->accounts(), c->aid());
        currency->setLookup(c->currencies(), c->currencyId());
        user->setLookup(c->users(), c->userId());
        type->setValue(c->regType() ? QVariant(*c->regType()) : QVariant());
    };
    refresh();
    // With body as the context the connection ends when body is destroyed, so refresh cannot reach
    // fields that no longer exist.
    connect(c, &PageController::changed, body, refresh);
    // Runs last, once the fields and the clear button are in place, so that the chain can take
    // them all in.
    chainTabOrder(body);
    return body;
}
