/*
 * Shows an account's banks in a dialog sheet with a list tab and an edit tab, both driven by one
 * controller that the page creates and owns. Input flows one way: widget signals call the
 * controller, whose `changed` signal brings render() to copy its state back into the widgets. The
 * constructor must build both tabs before the first render(), and calls onInit() last. When the
 * controller asks to close, its result is copied into the page before accept(), so whoever waited
 * for the sheet can read it afterwards.
 */
#include "presentation/shared/banks/banks_associated_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/customers/customer_banks_controller.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QPushButton *associatedButton(const QString &objectName, const QString &text, const QString &icon, const QString &look,
                              const QColor &colour, QWidget *parent)
{
    auto *button = new QPushButton(AppIcons::icon(icon, colour), text, parent);
    button->setObjectName(objectName);
    button->setProperty("kitButton", look);
    // Push buttons in a dialog are auto-default, so Enter in a text field could press one of them.
    // Turning that off leaves saving and deleting to a deliberate press.
    button->setAutoDefault(false);
    return button;
}

// Turns one bank row into the card that the list draws. Values that are empty leave no line
// behind, so the height of a card depends on how much of the bank is filled in.
RecordCard customerBankTile(const CustomerBankRow &bank, bool selected)
{
    const AppLocalizations &loc = AppLocalizations::of();
    RecordCard card;
    card.title = bank.bname.isEmpty() ? QStringLiteral("\u2014") : bank.bname;
    card.titleBold = true;
    card.selected = selected;
    // Two flags meet here: `bank.selected` marks the account's default bank and gives the star
    // chip, while the `selected` parameter is only the highlight in this list. A card can have
    // either, both or neither.
    if (bank.selected)
        card.chips << RecordCardChip{loc.stDefaultBank(), CardTone::info, QStringLiteral("star"), {}, false};
    // Account, card and SWIFT numbers are passed with `leftToRight` set, which isolates them so
    // that their characters keep their order inside right-to-left text.
    const auto line = [&card](const QString &label, const QString &value, bool leftToRight) {
        if (!value.isEmpty())
            card.lines << RecordCardLine{label, leftToRight ? ltrIsolate(value) : value, leftToRight};
    };
    line(loc.bkAccNumber(), bank.bnumber, true);
    line(loc.cuBankCard(), bank.bcard, true);
    line(loc.bkOwner(), bank.owner, false);
    // Joining only the parts that have text avoids a stray separator: a branch name without a
    // number gives just the name. With both empty the join is an empty string, and line() then
    // drops it.
    QStringList branch;
    for (const QString &part : {bank.branch, bank.branchNo}) {
        if (!part.isEmpty())
            branch << part;
    }
    line(loc.bkBranchName(), branch.join(itemSeparator()), false);
    line(loc.stSwiftIban(), bank.swift, true);
    QStringList dates;
    if (!bank.createdAt.isEmpty())
        dates << loc.stCreatedAt() + QStringLiteral(": ") + CalendarPrefs::displayApiDate(bank.createdAt);
    if (!bank.updatedAt.isEmpty())
        dates << loc.stUpdatedAt() + QStringLiteral(": ") + CalendarPrefs::displayApiDate(bank.updatedAt);
    card.subtitle = dates.join(itemSeparator());
    // The id given here comes back through the list's rowButton signal, where buildListTab()
    // compares it with the same constant to open the edit form.
    card.buttons << RecordCardButton{BanksAssociatedPage::editTileButton, QString(), QStringLiteral("edit"), true,
                                     CardTone::info, loc.stNewOrEditBank()};
    return card;
}
} // namespace

BanksAssociatedPage::BanksAssociatedPage(qint64 accountId, const QString &accountName, QWidget *parent)
    : TitledSheet(AppLocalizations::of().stBanksAssociated(), 0.92, parent)
    , m_controller(new BanksAssociatedController(accountId, accountName, this))
{
    setObjectName(QStringLiteral("banksAssociatedPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The lambdas capture this guarded pointer, which turns null once the controller is destroyed,
    // so a signal that arrives during teardown is ignored.
    const QPointer<BanksAssociatedController> c = m_controller;

    // Pull-to-refresh on the desktop: a refresh action and F5.
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(QStringLiteral("banksAssociatedRefresh"));
    m_refresh->setIcon(AppIcons::icon(QStringLiteral("refresh"), AppColors::darkText));
    m_refresh->setAutoRaise(true);
    m_refresh->setToolTip(loc.retry());
    m_refresh->setShortcut(QKeySequence::Refresh);
    connect(m_refresh, &QToolButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->refreshBanks());
    });
    headerRow()->addWidget(m_refresh);

    // The order of addWidget() calls fixes the indices that render() uses: 0 is the loading page
    // and 1 the content.
    m_body = new QStackedWidget(this);
    auto *loadingPage = new QWidget(m_body);
    auto *loadingColumn = new QVBoxLayout(loadingPage);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new ActivityIndicator(14, loadingPage), 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    m_body->addWidget(loadingPage);

    auto *content = new QWidget(m_body);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_savingBar = new QProgressBar(content);
    m_savingBar->setObjectName(QStringLiteral("banksAssociatedSaving"));
    // A range of 0 to 0 puts the bar in its busy state, as a save reports no measurable progress.
    m_savingBar->setRange(0, 0);
    m_savingBar->setTextVisible(false);
    m_savingBar->setFixedHeight(3);
    column->addWidget(m_savingBar);
    // The tab bar and m_tabStack must be filled in the same order, list first and edit second,
    // because render() applies the controller's tab() to both as an index.
    m_tabs = new QTabBar(content);
    m_tabs->setObjectName(QStringLiteral("banksAssociatedTabs"));
    m_tabs->addTab(AppIcons::icon(QStringLiteral("account_balance"), AppColors::darkText), loc.stActiveBanks());
    m_tabs->addTab(AppIcons::icon(QStringLiteral("edit"), AppColors::darkText), loc.stNewOrEditBank());
    m_tabs->setExpanding(false);
    // Connected after both tabs are added, because adding the first one already changes the
    // current index and would call setTab() during construction. The index is -1 when a tab bar
    // has no current tab, hence the lower bound.
    connect(m_tabs, &QTabBar::currentChanged, this, [c](int index) {
        if (c && index >= 0)
            c->setTab(index);
    });
    column->addWidget(m_tabs);
    m_tabStack = new QStackedWidget(content);
    m_tabStack->addWidget(buildListTab());
    m_tabStack->addWidget(buildEditTab());
    column->addWidget(m_tabStack, 1);
    m_body->addWidget(content);
    // The local variable `content` hides the method of the same name, so the call needs `this->`.
    this->content()->addWidget(m_body, 1);

    connect(m_controller, &PageController::changed, this, &BanksAssociatedPage::render);
    // The result has to be stored before accept(), because closing the sheet lets the waiting
    // caller go on and read result().
    connect(m_controller, &BanksAssociatedController::closeRequested, this, [this] {
        if (m_controller)
            m_result = m_controller->result();
        accept();
    });
    // The first render() puts the widgets into a state that matches the controller before any data
    // has been asked for. onInit() follows once the connections exist, so changes it announces
    // reach a complete page.
    render();
    m_controller->onInit();
}

// Builds the list tab without a parent; adding it to m_tabStack gives it one. It reads
// m_controller->banks(), so the controller must exist before the call.
QWidget *BanksAssociatedPage::buildListTab()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BanksAssociatedController> c = m_controller;
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);

    // This selector and the one on the edit tab both call setAccount(), and render() gives both
    // the same account, so a choice made on one tab shows on the other.
    m_listAccount = new LookupSelect(loc.dcAccountName(), [c](std::optional<qint64> id) {
        if (c)
            c->setAccount(id);
    }, {}, tab);
    m_listAccount->setObjectName(QStringLiteral("banksAssociatedAccount"));
    column->addWidget(m_listAccount);

    CustomerBanksController *banks = m_controller->banks();
    // The highlight is looked up when a card is formatted, not stored in the row. A new selection
    // therefore stays invisible until render() calls reformat() on this model.
    m_cards = new RecordCardsModel(banks->shownModel(), [c](const QVariantMap &row) {
        const CustomerBankRow bank = CustomerBankRow::fromMap(row);
        return customerBankTile(bank, c && c->selectedBankId() == bank.id);
    }, this);
    m_list = new RecordListArea(banks->model(), m_cards, loc.emptyList(), tab);
    m_list->setObjectName(QStringLiteral("banksAssociatedList"));
    m_list->setTableAllowed(false);
    // A tap only moves the highlight by passing the row to selectBank(). Making that bank the
    // default goes through the Confirm button and confirmDefault().
    connect(m_list, &RecordListArea::rowTapped, this, [this, c](int row) {
        if (c)
            c->selectBank(CustomerBankRow::fromMap(m_list->rowAt(row)));
    });
    // Buttons with another id are ignored. The edit form receives the row's whole map, whereas
    // selectBank() above takes the typed row.
    connect(m_list, &RecordListArea::rowButton, this, [this, c](int row, const QString &id) {
        if (c && id == editTileButton)
            c->openEdit(m_list->rowAt(row));
    });
    connect(m_list, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->refreshBanks());
    });
    column->addWidget(m_list, 1);

    // This line tells whether the highlighted bank is the default. render() hides it when no bank
    // is highlighted and otherwise picks the mark's icon and colour.
    m_defaultLine = new QWidget(tab);
    m_defaultLine->setObjectName(QStringLiteral("banksAssociatedDefaultLine"));
    auto *defaultRow = new QHBoxLayout(m_defaultLine);
    defaultRow->setContentsMargins(0, 0, 0, 0);
    m_defaultMark = new QLabel(m_defaultLine);
    m_defaultMark->setObjectName(QStringLiteral("banksAssociatedDefaultMark"));
    defaultRow->addWidget(m_defaultMark);
    defaultRow->addWidget(new PlainLabel(loc.stDefaultBank(), m_defaultLine), 1);
    column->addWidget(m_defaultLine);

    auto *buttons = new QHBoxLayout;
    m_confirm = associatedButton(QStringLiteral("banksAssociatedConfirm"), loc.confirm(), QStringLiteral("check"),
                                 QStringLiteral("filled"), AppColors::white, tab);
    connect(m_confirm, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->confirmDefault());
    });
    m_add = associatedButton(QStringLiteral("banksAssociatedAdd"), loc.stAddBank(), QStringLiteral("add"),
                             QStringLiteral("outlined"), AppColors::darkText, tab);
    connect(m_add, &QPushButton::clicked, this, [c] {
        if (c)
            c->startNew();
    });
    m_delete = associatedButton(QStringLiteral("banksAssociatedDelete"), loc.sysDelete(), QStringLiteral("delete"),
                                QStringLiteral("outlined"), AppColors::red, tab);
    // associatedButton() applies its colour to the icon alone, so the caption needs its own red.
    m_delete->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(AppColors::red).name()));
    connect(m_delete, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->deleteSelected());
    });
    m_cancel = associatedButton(QStringLiteral("banksAssociatedCancel"), loc.cancel(), QString(), QStringLiteral("text"),
                                AppColors::darkText, tab);
    // Cancel closes the dialog without passing through closeRequested, so m_result stays empty and
    // the caller gets no bank.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton *button : {m_confirm, m_add, m_delete, m_cancel})
        buttons->addWidget(button);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return tab;
}

// Builds the bank's form inside a scroll area. Each text field is handed its object from the
// customer banks controller through field(), which is why render() updates the account and the
// default switch here but sets no field text.
QWidget *BanksAssociatedPage::buildEditTab()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<BanksAssociatedController> c = m_controller;
    CustomerBanksController *banks = m_controller->banks();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("banksAssociatedEdit"));
    // Lets the form follow the width of the scroll area; otherwise it would keep its own size and
    // leave the fields narrow or cut off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(10);
    auto *title = new PlainLabel(loc.stBankDetails(), form);
    title->setStyleSheet(QStringLiteral("font-weight: 800;"));
    column->addWidget(title);
    m_editAccount = new LookupSelect(loc.dcAccountName(), [c](std::optional<qint64> id) {
        if (c)
            c->setAccount(id);
    }, {}, form);
    m_editAccount->setObjectName(QStringLiteral("banksAssociatedEditAccount"));
    column->addWidget(m_editAccount);

    // In the form's order; the index is the customer banks' field.
    struct FieldSpec
    {
        QString label;
        int field;
        // A number or code: read left to right, in the language's digits.
        bool code;
        SystemTextField::KeyboardType keyboard;
    };
    // Position and field number part ways after the owner: SWIFT / IBAN stands at position 4 but
    // edits field 6, the branch name at 5 edits field 4 and the branch code at 6 edits field 5.
    // Reordering the rows is harmless to the data as long as each keeps its number, but
    // formFields() changes its order with them.
    const QList<FieldSpec> specs{
        {loc.ordBankName(), 0, false, SystemTextField::KeyboardType::text},
        {loc.bkAccNumber(), 1, true, SystemTextField::KeyboardType::text},
        {loc.cuBankCard(), 2, true, SystemTextField::KeyboardType::number},
        {loc.bkOwner(), 3, false, SystemTextField::KeyboardType::text},
        {loc.stSwiftIban(), 6, true, SystemTextField::KeyboardType::text},
        {loc.bkBranchName(), 4, false, SystemTextField::KeyboardType::text},
        {loc.bkBranchCode(), 5, true, SystemTextField::KeyboardType::text},
    };
    for (const FieldSpec &spec : specs) {
        SystemTextField::Options options = spec.code ? SystemTextField::Options::code() : SystemTextField::Options();
        // Only field 0, the bank name, is marked as required. These two settings are applied after
        // the base options are chosen, so they hold for code fields as well.
        options.required = spec.field == 0;
        options.keyboardType = spec.keyboard;
        auto *field = new SystemTextField(spec.label, banks->field(spec.field), options, form);
        // Kept in display order, since render() focuses the first entry when the edit tab opens.
        m_fields << field;
        column->addWidget(field);
    }
    // The initial false is only a placeholder until render() sets the switch from isDefault().
    m_default = new SystemSwitchTile(loc.stDefaultBank(), false, [c](bool on) {
        if (c)
            c->banks()->setDefaultSwitch(on);
    }, form);
    column->addWidget(m_default);

    auto *buttons = new QHBoxLayout;
    m_save = associatedButton(QStringLiteral("banksAssociatedSave"), loc.confirm(), QStringLiteral("check"),
                              QStringLiteral("filled"), AppColors::white, form);
    connect(m_save, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->save());
    });
    m_editAdd = associatedButton(QStringLiteral("banksAssociatedEditAdd"), loc.stAddBank(), QStringLiteral("add"),
                                 QStringLiteral("outlined"), AppColors::darkText, form);
    connect(m_editAdd, &QPushButton::clicked, this, [c] {
        if (c)
            c->startNew();
    });
    m_editCancel = associatedButton(QStringLiteral("banksAssociatedEditCancel"), loc.cancel(), QString(),
                                    QStringLiteral("text"), AppColors::darkText, form);
    connect(m_editCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton *button : {m_save, m_editAdd, m_editCancel})
        buttons->addWidget(button);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    // The scroll area takes ownership of the form here, and m_tabStack later takes the scroll
    // area.
    scroll->setWidget(form);
    return scroll;
}

// Copies the controller's state into the widgets after every `changed` signal, so it has to bear
// being run again with nothing new. The m_shown fields remember what was last applied and keep the
// steps with side effects, such as moving the focus, from being repeated.
void BanksAssociatedPage::render()
{
    BanksAssociatedController *c = m_controller;
    if (!c)
        return;
    // The loading page appears only while there is nothing to show. Loading with 0 accounts gives
    // page 0; a reload with 3 accounts already present stays on page 1, so the user keeps the list
    // in view.
    m_body->setCurrentIndex(c->loading() && c->accounts().isEmpty() ? 0 : 1);
    m_savingBar->setVisible(c->saving());
    m_listAccount->setLookup(c->accounts(), c->account());
    m_editAccount->setLookup(c->accounts(), c->account());
    // m_shownAccounts starts at -1, a size no list can have, so the first render sets up the tab
    // order even when there are no accounts.
    if (c->accounts().size() != m_shownAccounts) {
        m_shownAccounts = c->accounts().size();
        chainTabOrder(this);
    }
    // Reformatting the cards is limited to a real change of the highlighted bank, as this method
    // also runs for changes that have nothing to do with it.
    if (c->selectedBankId() != m_shownSelection) {
        m_shownSelection = c->selectedBankId();
        m_cards->reformat();
    }
    // Without a highlighted bank the default line and the Delete button disappear. With one, its
    // own `selected` flag decides between the green check and the grey empty circle.
    const std::optional<CustomerBankRow> selected = c->selected();
    m_defaultLine->setVisible(selected.has_value());
    const bool isDefault = selected && selected->selected;
    m_defaultMark->setPixmap(AppIcons::icon(isDefault ? QStringLiteral("check_circle")
                                                      : QStringLiteral("radio_button_unchecked"),
                                            isDefault ? AppColors::green : AppColors::mutedGrey)
                                 .pixmap(20, 20));
    m_delete->setVisible(selected.has_value());
    // Confirm, Delete and Save are disabled during a save, so a second click cannot send another
    // request over the running one.
    m_confirm->setEnabled(!c->saving());
    m_delete->setEnabled(!c->saving());
    m_save->setEnabled(!c->saving());
    m_default->setValue(c->banks()->isDefault());
    if (m_tabs->currentIndex() != c->tab()) {
        // Without the blocker, setting the index would emit currentChanged and call the
        // controller's setTab() from within this render.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(c->tab());
    }
    m_tabStack->setCurrentIndex(c->tab());
    // The focus moves only when the tab has changed. Doing it on every render would pull the
    // cursor back to the bank name while the user types in another field.
    if (c->tab() != m_shownTab) {
        m_shownTab = c->tab();
        if (c->tab() == BanksAssociatedController::editTab && !m_fields.isEmpty())
            m_fields.first()->editor()->setFocus(Qt::OtherFocusReason);
    }
}
