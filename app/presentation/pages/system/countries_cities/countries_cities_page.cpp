/*
 * Builds the page that manages countries, provinces and cities, and redraws it from its
 * controller's state. Tab clicks, card taps and chip buttons only call into the controller, whose
 * changed signal is connected to render(), which updates the state stack, tab counts, chips and
 * hint. The cards come from a formatter callback that reads the controller's tab and selections,
 * so render() has them formatted again when one of those moves. Adding and renaming are coroutines
 * that wait on a sheet and guard what they use afterwards with QPointer, since it may be gone by
 * then.
 */
#include "presentation/pages/system/countries_cities/countries_cities_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/countries_cities/countries_cities_controller.h"
#include "presentation/pages/system/countries_cities/place_add_sheet.h"
#include "presentation/pages/system/countries_cities/place_labels.h"
#include "presentation/pages/system/countries_cities/place_rename_dialog.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace {
const QString kPlacesResource = CountriesCitiesController::kResource;
} // namespace

CountriesCitiesPage::CountriesCitiesPage(CountriesCitiesController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("countriesCitiesPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The lambdas below capture this guarded pointer instead of the raw one, so a click or a card
    // formatted after the controller is destroyed finds null and does nothing.
    const QPointer<CountriesCitiesController> c = controller;

    m_add = OpsFormShell::outlinedButton(loc.sysCcAdd(), QStringLiteral("add"), QStringLiteral("countriesCitiesAdd"),
                                         AppColors::primaryBlue);
    m_add->setToolTip(loc.sysCcAdd());
    connect(m_add, &QPushButton::clicked, this, [this] { fireAndForget(openAddSheet()); });

    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("countriesCitiesTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(true);
    m_tabs->setDocumentMode(true);
    // Two lines a tab (its name over its count); the current one underlined and bold.
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { background: transparent; border: none;"
                                         " border-bottom: 2px solid %1; padding: 6px 12px; min-height: 2.6em;"
                                         " color: %2; }"
                                         "QTabBar::tab:selected { font-weight: bold; color: %3;"
                                         " border-bottom: 3px solid %3; }")
                              .arg(AppColors::css(AppColors::outlineVariant), AppColors::css(AppColors::darkText),
                                   AppColors::css(AppColors::primaryBlue)));
    // The tab index doubles as the controller's tab number: it picks the noun here, goes to
    // setTab() on a click and is set from tab() in render(). Reordering the tabs means changing
    // the controller's constants too.
    for (int tab = 0; tab < 3; ++tab)
        m_tabs->addTab(PlaceLabels::noun(tab));
    // Unlike currentChanged, this also fires for a click on the tab that is already current. Qt
    // passes -1 when the click hits no tab, hence the range check. One click can reach setTab()
    // through both signals, with the same index.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [c](int index) {
        if (c && index >= 0)
            c->setTab(index);
    });
    // Covers changes made without a click, such as moving through the tabs with the arrow keys.
    connect(m_tabs, &QTabBar::currentChanged, this, [c](int index) {
        if (c && index >= 0)
            c->setTab(index);
    });

    // Without a controller an empty model owned by the page takes the place of the controller's
    // rows, so the list and cards can still be built.
    ServerListModel *rows = c ? c->rowsModel() : new ServerListModel(this);
    // Turns one row into a card. It reads the tab and the selections at the moment of formatting,
    // so the same row can come out differently later; a card already formatted stays as it is
    // until reformat().
    m_cards = new RecordCardsModel(rows, [c](const QVariantMap &row) {
        const AppLocalizations &l = AppLocalizations::of();
        RecordCard card;
        if (!c)
            return card;
        const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
        const int tab = c->tab();
        // The leading id test matters because two empty optionals compare equal: a row without an
        // id would otherwise count as selected whenever nothing is selected.
        const bool selected = id
                              && ((tab == CountriesCitiesController::countriesTab && id == c->selectedCountryId())
                                  || (tab == CountriesCitiesController::provincesTab && id == c->selectedProvinceId()));
        card.title = CountriesCitiesController::displayName(row);
        card.titleBold = selected;
        card.subtitle = CountriesCitiesController::englishLine(row);
        card.subtitleLeftToRight = true;
        const QString code = systemStr(row.value(QStringLiteral("code"))).trimmed();
        if (!code.isEmpty())
            card.lines << RecordCardLine{l.sysCode(), code, true};
        if (selected)
            card.chips << RecordCardChip{QString(), CardTone::positive, QStringLiteral("check"), {}, false};
        card.selected = selected;
        // Tapping chooses the parent for the next tab, so cities, the last level, are not
        // tappable; tapRow() ignores them as well.
        card.tappable = id.has_value() && tab != CountriesCitiesController::citiesTab;
        card.endIcon = card.tappable ? RecordCard::EndIcon::chevron : RecordCard::EndIcon::none;
        // A row without an id keeps its buttons but has them disabled, because updating and
        // deleting both address the record by id.
        RecordCardButton edit;
        edit.id = CountriesCitiesPage::editButton;
        edit.icon = QStringLiteral("edit");
        edit.tooltip = l.sysCcEdit();
        edit.enabled = id.has_value();
        card.buttons << edit;
        // Where deleting is not permitted the button is left out altogether, not just disabled.
        if (CountriesCitiesController::canAction(kPlacesResource, QStringLiteral("delete"))) {
            RecordCardButton remove;
            remove.id = CountriesCitiesPage::deleteButton;
            remove.icon = QStringLiteral("delete_outline");
            remove.tooltip = l.sysCcDelete();
            remove.tone = CardTone::negative;
            remove.enabled = id.has_value();
            card.buttons << remove;
        }
        return card;
    }, this);
    m_list = new RecordListArea(rows, m_cards, loc.sysNoRecords());
    m_list->setObjectName(QStringLiteral("countriesCitiesList"));
    // These headings stand only until the first render() with a controller: m_shownState starts
    // empty and never equals a real state string, so that call sets the headings of the current
    // tab.
    m_list->setColumnHeadings(loc.sysCcCountryNameFa(), loc.sysCcCountryNameEn());
    connect(m_list, &RecordListArea::rowTapped, this, &CountriesCitiesPage::tapRow);
    connect(m_list, &RecordListArea::rowButton, this, &CountriesCitiesPage::pressRowButton);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    auto *toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(0, 0, 0, 0);
    toolbar->setSpacing(12);
    toolbar->addWidget(m_tabs, 1);
    // The gate governs the button on the toolbar; openAddSheet() asks the same gate again, since
    // it is public and can be called without a click.
    toolbar->addWidget(new PermissionGate(kPlacesResource, QStringLiteral("create"), m_add), 0, Qt::AlignVCenter);
    column->addLayout(toolbar);
    column->addWidget(buildContextBar());
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::outlineVariant)));
    column->addWidget(divider);
    column->addWidget(m_list, 1);

    m_stack = new SystemStateStack(content, systemRetry(controller));
    m_scaffold = systemPageFrame(this, loc.sysCountriesCities(), m_stack, controller);
    FrameShortcuts::tag(m_add, FrameShortcuts::Action::newVoucher);
    FrameShortcuts::install(m_scaffold);
    keepTabOrderFromLayout(content);

    // The direct render() after connecting shows what the controller already holds, without
    // waiting for its next change.
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &CountriesCitiesPage::render);
    render();
}

// Makes a rounded frame with an icon, a text and a close button. The label and the button go back
// through the reference parameters, so the caller can connect the button and render() can fill in
// the text, which starts empty.
QWidget *CountriesCitiesPage::chip(const QString &icon, QLabel *&text, QToolButton *&clear, const QString &name)
{
    auto *frame = new QFrame;
    frame->setObjectName(name);
    // The style is bound to the object name, so the background stays on the frame and does not
    // spread to its children: the name "countryChip" gives the selector "#countryChip". The name
    // must therefore be valid as a style sheet id.
    frame->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 12px; }")
                             .arg(name, AppColors::css(AppColors::paleGrey)));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 2, 4, 2);
    row->setSpacing(6);
    auto *glyph = new QLabel;
    glyph->setPixmap(AppIcons::icon(icon, AppColors::primaryBlue).pixmap(16, 16));
    text = new PlainLabel;
    text->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::darkText)));
    clear = new QToolButton;
    clear->setIcon(AppIcons::icon(QStringLiteral("close"), AppColors::slate700));
    clear->setAutoRaise(true);
    clear->setAccessibleName(AppLocalizations::of().cancel());
    row->addWidget(glyph);
    row->addWidget(text);
    row->addWidget(clear);
    return frame;
}

// Creates the chips, their clear buttons and the hint label. render() uses these members without
// null checks, so this has to run before the first render().
QWidget *CountriesCitiesPage::buildContextBar()
{
    const QPointer<CountriesCitiesController> c = m_controller;
    auto *bar = new QWidget;
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_countryChip = chip(QStringLiteral("public"), m_countryText, m_clearCountry, QStringLiteral("countryChip"));
    m_provinceChip = chip(QStringLiteral("map"), m_provinceText, m_clearProvince, QStringLiteral("provinceChip"));
    m_clearCountry->setObjectName(QStringLiteral("clearCountry"));
    m_clearProvince->setObjectName(QStringLiteral("clearProvince"));
    // The clear buttons change only the controller; the chip itself disappears when render() finds
    // no selection any more.
    connect(m_clearCountry, &QToolButton::clicked, this, [c] {
        if (c)
            c->clearCountrySelection();
    });
    connect(m_clearProvince, &QToolButton::clicked, this, [c] {
        if (c)
            c->clearProvinceSelection();
    });
    chips->addWidget(m_countryChip);
    chips->addWidget(m_provinceChip);
    chips->addStretch(1);
    column->addLayout(chips);
    m_hint = new PlainLabel;
    m_hint->setObjectName(QStringLiteral("countriesCitiesHint"));
    m_hint->setWordWrap(true);
    m_hint->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
    column->addWidget(m_hint);
    return bar;
}

// Makes the tapped country or province the selection. Rows without an id and taps on the cities
// tab have no effect.
void CountriesCitiesPage::tapRow(int row)
{
    CountriesCitiesController *c = m_controller;
    if (!c)
        return;
    const std::optional<qint64> id = systemInt(m_list->rowAt(row).value(QStringLiteral("id")));
    if (!id)
        return;
    if (c->tab() == CountriesCitiesController::countriesTab)
        c->selectCountry(*id);
    else if (c->tab() == CountriesCitiesController::provincesTab)
        c->selectProvince(*id);
}

// The id is the one the card formatter gave the button. The row is looked up in the list at the
// time of the press, and the work is started without waiting, because a slot cannot await a
// coroutine.
void CountriesCitiesPage::pressRowButton(int row, const QString &id)
{
    CountriesCitiesController *c = m_controller;
    if (!c)
        return;
    const QVariantMap record = m_list->rowAt(row);
    const std::optional<qint64> recordId = systemInt(record.value(QStringLiteral("id")));
    if (!recordId)
        return;
    if (id == editButton)
        fireAndForget(rename(record));
    else if (id == deleteButton)
        fireAndForget(c->deleteCurrent(*recordId));
}

// Checks in order: controller and permission, then the parents the current tab needs. With a
// country selected but no province, the provinces tab opens the sheet, while the cities tab shows
// an error and opens nothing.
QCoro::Task<void> CountriesCitiesPage::openAddSheet()
{
    const QPointer<CountriesCitiesController> c = m_controller;
    if (!c || !PermissionGate::allows(m_add))
        co_return;
    const AppLocalizations &loc = AppLocalizations::of();
    if (c->tab() == CountriesCitiesController::provincesTab && !c->selectedCountryId()) {
        c->showError(loc.sysCcSelectCountryFirst());
        co_return;
    }
    if (c->tab() == CountriesCitiesController::citiesTab && (!c->selectedCountryId() || !c->selectedProvinceId())) {
        c->showError(loc.sysCcSelectCountryAndProvinceFirst());
        co_return;
    }
    // The sheet's result is not needed here, because the sheet itself runs the add through the
    // controller.
    QCoro::Task<int> running = TitledSheet::run(new PlaceAddSheet(c, window()));
    co_await std::move(running);
}

// Takes the record by value: the coroutine is suspended while the dialog is open, and a reference
// to the caller's map could be dead by then.
QCoro::Task<void> CountriesCitiesPage::rename(QVariantMap record)
{
    const QPointer<CountriesCitiesController> c = m_controller;
    const std::optional<qint64> id = systemInt(record.value(QStringLiteral("id")));
    if (!c || !id)
        co_return;
    // The tab is remembered before the dialog opens, so the update goes to the table the record
    // came from even if the controller's tab changes in the meantime.
    const int tab = c->tab();
    auto *dialog = new PlaceRenameDialog(tab, record, window());
    const QPointer<PlaceRenameDialog> guard(dialog);
    QCoro::Task<int> running = TitledSheet::run(dialog);
    const int result = co_await std::move(running);
    // Dialog and controller are both checked again after the wait. Cancelling, or saving with both
    // names unchanged, ends here without a request.
    if (!guard || !c || result != QDialog::Accepted || !guard->changed())
        co_return;
    // The texts are copied out of the dialog before the next wait, so the update does not depend
    // on the dialog staying alive.
    const QString persian = guard->persianText();
    const QString english = guard->englishText();
    // Only the chosen branch is evaluated, so exactly one update starts; a tab that is neither
    // cities nor provinces counts as countries.
    QCoro::Task<void> renaming = tab == CountriesCitiesController::citiesTab ? c->updateCity(*id, persian, english)
                                 : tab == CountriesCitiesController::provincesTab
                                     ? c->updateProvince(*id, persian, english)
                                     : c->updateCountry(*id, persian, english);
    co_await std::move(renaming);
}

bool CountriesCitiesPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

bool CountriesCitiesPage::showsErrorBody() const
{
    return m_stack->showsError();
}

SystemErrorBody *CountriesCitiesPage::errorBody() const
{
    return m_stack->errorBody();
}

// Brings the widgets in line with the controller and can be repeated at will, as it runs on each
// change. Without a controller it leaves the page as it is.
void CountriesCitiesPage::render()
{
    CountriesCitiesController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    // The error body is asked for only when there is an error and no country to show. A failed
    // reload with five countries still loaded keeps the error flag false, so the table is not
    // replaced.
    m_stack->showState(c->loading(), !c->error().isEmpty() && c->countries().isEmpty(), c->error());
    // The order must follow the tab indexes, because the loop below reads counts.at(tab). The
    // number goes on a second line, written with the digits and separators of the default locale.
    const QList<qsizetype> counts{c->countries().size(), c->visibleProvinces().size(), c->visibleCities().size()};
    for (int tab = 0; tab < 3; ++tab)
        m_tabs->setTabText(tab, PlaceLabels::noun(tab) + QLatin1Char('\n') + QLocale().toString(counts.at(tab)));
    {
        // Setting the index would emit currentChanged and call setTab() from inside the handling
        // of the controller's own change. The blocker lasts only for this block, so later clicks
        // get through.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(c->tab());
    }
    const std::optional<QVariantMap> country = c->selectedCountry();
    const std::optional<QVariantMap> province = c->selectedProvince();
    m_countryChip->setVisible(country.has_value());
    m_provinceChip->setVisible(province.has_value());
    // A missing selection leaves the old text in its label, which does no harm because the chip is
    // hidden.
    if (country)
        m_countryText->setText(CountriesCitiesController::displayName(*country));
    if (province)
        m_provinceText->setText(CountriesCitiesController::displayName(*province));
    QString hint;
    // Each hint depends on what its tab still needs: cities need both a country and a province,
    // provinces only a country, countries nothing.
    switch (c->tab()) {
    case CountriesCitiesController::citiesTab:
        hint = country && province ? loc.sysCcCascadeHint() : loc.sysCcNeedProvince();
        break;
    case CountriesCitiesController::provincesTab:
        hint = country ? loc.sysCcTapProvince() : loc.sysCcNeedCountry();
        break;
    default:
        hint = loc.sysCcTapCountry();
        break;
    }
    m_hint->setText(hint);
    // The cards read the tab and the selections.
    const QString state = QString::number(c->tab()) + QLatin1Char('|')
                          + QString::number(c->selectedCountryId().value_or(-1)) + QLatin1Char('|')
                          + QString::number(c->selectedProvinceId().value_or(-1));
    // The state joins tab, country id and province id, with -1 for no selection: tab 1 with
    // country 7 and no province gives "1|7|-1". Comparing it with the last one spares a full
    // reformat on changes such as loading or an error, which leave all three alone.
    if (state != m_shownState) {
        m_shownState = state;
        m_list->setColumnHeadings(PlaceLabels::persianLabel(c->tab()), PlaceLabels::englishLabel(c->tab()));
        m_cards->reformat();
    }
}
