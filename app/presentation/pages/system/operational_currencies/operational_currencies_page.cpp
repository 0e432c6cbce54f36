/*
 * Builds a page with a toolbar, a catalogue tree grouped by currency type and a list of selected
 * currencies, and keeps them in step with one controller. Clicks and filter text go to the
 * controller, which holds the selections, the open types and the filters; its changed signal then
 * brings control back to render(). The tree is rebuilt only when a key made from its inputs
 * differs, and that rebuild is queued, while the selection mark is redrawn at each render. The
 * list reads its rows from a model that the controller supplies, and an edit runs as a coroutine
 * through a sheet and back to the controller.
 */
#include "presentation/pages/system/operational_currencies/operational_currencies_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/common/system_currency_types.h"
#include "presentation/pages/system/common/system_flags.h"
#include "presentation/pages/system/operational_currencies/operational_currencies_controller.h"
#include "presentation/pages/system/operational_currencies/operational_currency_edit_sheet.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/list/line_text_delegate.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/network_image_cache.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>

namespace {
const QString kResource = OperationalCurrenciesController::kResource;
// Column 0 of a tree item carries at most one of these roles: a type group has kTypeRole, a
// currency row has kIdRole, and the dash row of an empty group has neither. The click handlers and
// the selection mark tell the kinds apart by which role is valid.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kTypeRole = Qt::UserRole + 2;

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

// Takes over the parts and the filling: once in the layouts they become children of the frame, so
// callers create them without a parent.
QWidget *card(const QString &title, const QList<QWidget *> &parts, QWidget *filling)
{
    auto *frame = new QFrame;
    frame->setProperty("kitCard", true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(6);
    // The title and its filters share one line, leaving the height to the list.
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new SystemSectionHeader(title), 1);
    // Title and parts all have stretch 1, so with two filters the line is shared in thirds as far
    // as the widgets' minimum widths allow.
    for (QWidget *part : parts)
        head->addWidget(part, 1);
    column->addLayout(head);
    column->addWidget(filling, 1);
    return frame;
}
} // namespace

// The build calls must come before render(), which uses the widgets they create without testing
// them for null. With a null controller the page is still built, but render() returns at once and
// no state is shown.
OperationalCurrenciesPage::OperationalCurrenciesPage(OperationalCurrenciesController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("operationalCurrenciesPage"));
    const AppLocalizations &loc = AppLocalizations::of();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *toolbar = buildActions();
    column->addWidget(toolbar);
    m_split = new QSplitter(Qt::Vertical);
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(buildCatalog());
    m_split->addWidget(buildItems());
    // When the page grows or shrinks, the lower pane takes up the change and the catalogue keeps
    // its height.
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    // A size of 0 does not hide the catalogue, because collapsing is switched off above: the
    // splitter raises it to the pane's minimum, and the rest of the height goes to the list.
    m_split->setSizes({0, 600});
    column->addWidget(m_split, 1);
    m_stack = new SystemStateStack(content, systemRetry(controller));

    m_scaffold = systemContentFrame(this, loc.sysOperationalCurrencies(), m_stack, content, systemReload(controller));

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &OperationalCurrenciesPage::render);
    // Shows the state the controller already has, since the signal reports only later changes.
    render();
}

QLineEdit *OperationalCurrenciesPage::filterField(const QString &placeholder, const QString &objectName,
                                                  bool leftToRight)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(placeholder);
    field->setClearButtonEnabled(true);
    field->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::slate700), QLineEdit::LeadingPosition);
    // Keeps the field left to right even when the application's layout runs the other way; the
    // fields that skip this inherit the direction of their parent.
    if (leftToRight)
        field->setLayoutDirection(Qt::LeftToRight);
    return field;
}

QWidget *OperationalCurrenciesPage::buildActions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    // Each handler holds its own QPointer copy and tests it, so a click after the controller has
    // been destroyed does nothing.
    const QPointer<OperationalCurrenciesController> c = m_controller;
    m_add = new CustomButton(ButtonType::greenFill, loc.sysOcAddToSelected(), [c] {
        if (c)
            fireAndForget(c->addFromCatalog());
    });
    m_add->setObjectName(QStringLiteral("operationalCurrenciesAdd"));
    OpsFormShell::fitToToolbar(m_add);
    FrameShortcuts::tag(m_add->button(), FrameShortcuts::Action::save);
    // The busy state is not stored here: the predicate asks the controller afresh, and answers
    // false once the controller is gone.
    if (c)
        m_add->bindBusy(c.data(), &PageController::changed, [c] { return c && c->busy(); });

    m_newCurrency = OpsFormShell::outlinedButton(loc.sysOcAddNewCurrency(), QStringLiteral("add"),
                                                 QStringLiteral("operationalCurrenciesNewCurrency"), AppColors::primaryBlue);
    FrameShortcuts::tag(m_newCurrency, FrameShortcuts::Action::newVoucher);
    connect(m_newCurrency, &QPushButton::clicked, this, [c] {
        if (c)
            c->openCreateCurrency();
    });
    m_editCatalog = OpsFormShell::outlinedButton(loc.sysOcEditCurrency(), QStringLiteral("edit"),
                                                 QStringLiteral("operationalCurrenciesEditCatalog"), AppColors::primaryBlue);
    FrameShortcuts::tag(m_editCatalog, FrameShortcuts::Action::edit);
    connect(m_editCatalog, &QPushButton::clicked, this, [c] {
        if (c)
            c->editSelectedCatalog();
    });
    // Like the catalogue edit above, this passes no row. The controller acts on the selection it
    // keeps, which the clicks in the tree and the list have set before.
    m_delete = OpsFormShell::outlinedButton(loc.sysDelete(), QStringLiteral("delete_outline"),
                                            QStringLiteral("operationalCurrenciesDelete"), AppColors::red);
    FrameShortcuts::tag(m_delete, FrameShortcuts::Action::remove);
    connect(m_delete, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->removeSelected());
    });
    m_refresh = OpsFormShell::textButton(QStringLiteral("refresh"), loc.sysRefresh(),
                                         QStringLiteral("operationalCurrenciesRefresh"));
    connect(m_refresh, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->reload());
    });
    OpsFormShell::iconOnlyWhenNarrow(m_refresh);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("operationalCurrenciesToolbar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    // The leading stretch takes the spare width and pushes the buttons to the trailing edge.
    row->addStretch(1);
    row->addWidget(m_refresh);
    row->addWidget(new PermissionGate(kResource, QStringLiteral("delete"), m_delete));
    row->addWidget(new PermissionGate(kResource, QStringLiteral("update"), m_editCatalog));
    row->addWidget(new PermissionGate(kResource, QStringLiteral("create"), m_newCurrency));
    row->addWidget(m_add);
    return bar;
}

QWidget *OperationalCurrenciesPage::buildCatalog()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<OperationalCurrenciesController> c = m_controller;
    m_catalogSymbol = filterField(loc.sysOcAbbreviation(), QStringLiteral("catalogSymbolFilter"), true);
    m_catalogName = filterField(loc.sysOcCurrencyName(), QStringLiteral("catalogNameFilter"), false);
    // The tree filters nothing itself. The text goes to the controller at each change, and the
    // narrowed rows come back through renderCatalog(), whose key contains both filter texts.
    connect(m_catalogSymbol, &QLineEdit::textChanged, this, [c](const QString &text) {
        if (c)
            c->setCatalogSymbolFilter(text);
    });
    connect(m_catalogName, &QLineEdit::textChanged, this, [c](const QString &text) {
        if (c)
            c->setCatalogNameFilter(text);
    });

    m_catalog = new QTreeWidget;
    LineTextDelegate::install(m_catalog);
    m_catalog->setObjectName(QStringLiteral("catalogTree"));
    m_catalog->setColumnCount(2);
    m_catalog->setHeaderHidden(true);
    m_catalog->setRootIsDecorated(false);
    // Which groups are open is decided by the controller's expandedTypes(). Letting the tree open
    // or close them by itself would put the display out of step with that set, so its own ways of
    // doing so are switched off.
    m_catalog->setItemsExpandable(false);
    m_catalog->setExpandsOnDoubleClick(false);
    m_catalog->setIconSize(QSize(22, 22));
    m_catalog->header()->setStretchLastSection(true);
    // The four type groups show without scrolling while they are closed.
    const int rowHeight = qMax(22, m_catalog->fontMetrics().height()) + 6;
    // A row is as high as the larger of the 22 pixel icon and the font, plus 6. With a font height
    // of 20 and a frame width of 1 that gives 28 for a row and 4 * 28 + 2 + 2 = 116 in all.
    m_catalog->setMinimumHeight(4 * rowHeight + 2 * m_catalog->frameWidth() + 2);
    m_catalog->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(m_catalog, &QTreeWidget::itemClicked, this, [c](QTreeWidgetItem *item) {
        if (!c || !item)
            return;
        // Validity decides, not the number, so a type of 0 would still count as a group. A group
        // toggles and any other row becomes the selection.
        const QVariant type = item->data(0, kTypeRole);
        if (type.isValid())
            c->toggleType(type.toInt());
        else
            c->selectCatalog(systemInt(item->data(0, kIdRole)));
    });
    connect(m_catalog, &QTreeWidget::itemDoubleClicked, this, [c](QTreeWidgetItem *item) {
        if (!c || !item || item->data(0, kTypeRole).isValid())
            return;
        // The selection must be set first, because editSelectedCatalog() takes no id and works on
        // what is selected.
        c->selectCatalog(systemInt(item->data(0, kIdRole)));
        c->editSelectedCatalog();
    });
    return card(loc.sysOcAllCurrencies(), {m_catalogSymbol, m_catalogName}, m_catalog);
}

QWidget *OperationalCurrenciesPage::buildItems()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<OperationalCurrenciesController> c = m_controller;
    m_itemSymbol = filterField(loc.sysOcAbbreviation(), QStringLiteral("itemSymbolFilter"), true);
    m_itemName = filterField(loc.sysOcCurrencyName(), QStringLiteral("itemNameFilter"), false);
    connect(m_itemSymbol, &QLineEdit::textChanged, this, [c](const QString &text) {
        if (c)
            c->setItemSymbolFilter(text);
    });
    connect(m_itemName, &QLineEdit::textChanged, this, [c](const QString &text) {
        if (c)
            c->setItemNameFilter(text);
    });

    // Without a controller an empty model owned by the page stands in, so the list can still be
    // built.
    ServerListModel *rows = c ? c->itemsModel() : new ServerListModel(this);
    // The function turns one row into a card. Selection and permission are read while the card is
    // made and then fixed in it, which is why render() has to call reformat() when the selection
    // moves.
    m_cards = new RecordCardsModel(rows, [c](const QVariantMap &row) {
        const AppLocalizations &l = AppLocalizations::of();
        RecordCard card;
        card.title = systemStr(row.value(QStringLiteral("symbol")));
        card.titleLeftToRight = true;
        card.titleBold = true;
        card.subtitle = OperationalCurrenciesController::operationalDisplayName(row);
        // Whole numbers in the language's digits, like every figure of the pages.
        const auto number = [&row](const char *key) {
            const QVariant value = row.value(QLatin1String(key));
            // The text must equal the plain form of the integer before it is localised. "1234"
            // passes and becomes "1,234" in an English locale, while "2.50" differs from any whole
            // number's text and goes on to the tests below.
            if (const std::optional<qint64> whole = systemInt(value); whole && systemStr(value) == QString::number(*whole))
                return QLocale().toString(*whole);
            // A decimal no double holds whole: the dash, never an exponent.
            if (systemIsDecimal(value) && !systemIsReadableFigure(value.toDouble()))
                return unreadableFigureText();
            return orDash(systemStr(value));
        };
        card.lines = {
            {l.sysOcCalculation(), OperationalCurrenciesController::signLabel(row.value(QStringLiteral("sign")))},
            {l.sysOcRoundAmount(), number("roundTo"), true},
            {l.sysOcOrder(), number("rank"), true},
            {l.sysOcAverageRateRounding(), number("rateRoundTo"), true},
            {l.sysOcRoundBalance(),
             systemBool(row.value(QStringLiteral("roundToIgnore"))) ? QStringLiteral("\u2713") : QStringLiteral("\u2014")},
        };
        // Level 2 leaves the edit button out, level 0 shows it enabled, and any other level shows
        // it disabled.
        const int level = PermissionGate::levelOf(kResource, QStringLiteral("update"));
        if (level != 2) {
            RecordCardButton edit;
            edit.id = OperationalCurrenciesPage::editButton;
            edit.icon = QStringLiteral("edit");
            edit.tooltip = l.sysOcEditCurrency();
            edit.enabled = level == 0;
            card.buttons << edit;
        }
        // The test for a selected id comes first, because two empty optionals compare equal:
        // without it, a row lacking a readable id would look selected whenever nothing is.
        card.selected = c && c->selectedOperationalId() && systemInt(row.value(QStringLiteral("id"))) == c->selectedOperationalId();
        return card;
    }, this);
    m_items = new RecordListArea(rows, m_cards, loc.sysNoRecords());
    m_items->setObjectName(QStringLiteral("operationalItems"));
    m_items->setColumnHeadings(loc.sysOcAbbreviation(), loc.sysOcCurrencyName());

    connect(m_items, &RecordListArea::rowTapped, this, [this, c](int row) {
        if (!c)
            return;
        const QVariantMap item = m_items->rowAt(row);
        // In the table a double click (or Enter) is the tap: it opens the sheet;
        // a card's tap selects.
        if (m_items->isShowingTable())
            fireAndForget(editItem(item));
        else
            c->selectOperational(systemInt(item.value(QStringLiteral("id"))));
    });
    connect(m_items, &RecordListArea::rowButton, this, [this, c](int row, const QString &id) {
        // The permission is read again at the press, since the card may have been formatted some
        // time earlier.
        if (c && id == editButton && PermissionGate::levelOf(kResource, QStringLiteral("update")) == 0)
            fireAndForget(editItem(m_items->rowAt(row)));
    });
    // A tap in the table opens the sheet, so selecting a row there needs this separate single
    // click.
    if (QTreeView *table = m_items->table()) {
        connect(table, &QTreeView::clicked, this, [this, c](const QModelIndex &index) {
            if (!c || !m_items->tableModel())
                return;
            // The index belongs to the table's model and is translated to a row of the source
            // model before rowAt() is asked; a negative result means there is no such row and is
            // ignored.
            const int row = m_items->tableModel()->sourceRow(index);
            if (row >= 0)
                c->selectOperational(systemInt(m_items->rowAt(row).value(QStringLiteral("id"))));
        });
    }
    return card(loc.sysOcSelectedCurrencies(), {m_itemSymbol, m_itemName}, m_items);
}

// The row is taken by value so that it lives in the coroutine's frame; a reference could dangle
// once the sheet is awaited. After that wait no member of the page is touched, only the guarded
// locals.
QCoro::Task<void> OperationalCurrenciesPage::editItem(QVariantMap row)
{
    const QPointer<OperationalCurrenciesController> c = m_controller;
    if (!c)
        co_return;
    auto *sheet = new OperationalCurrencyEditSheet(c, row, window());
    const QPointer<OperationalCurrencyEditSheet> guard(sheet);
    QCoro::Task<int> running = TitledSheet::run(sheet);
    co_await std::move(running);
    // The event loop runs while the sheet is open, so the sheet or the controller may have been
    // destroyed by the time control returns.
    if (!guard || !c)
        co_return;
    // The sheet's result code is not consulted. An empty value means it was closed without Save,
    // and nothing is sent.
    const std::optional<QVariantMap> edited = guard->edited();
    if (!edited)
        co_return;
    QCoro::Task<bool> saving = c->updateItem(*edited);
    co_await std::move(saving);
}

bool OperationalCurrenciesPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

// Runs once from the constructor and then at each changed signal, so it has to stay cheap when
// little has altered: the tree and the cards are redone only if what they show differs.
void OperationalCurrenciesPage::render()
{
    OperationalCurrenciesController *c = m_controller;
    if (!c)
        return;
    m_stack->showState(c->loading(), c->loadFailed(), c->loadError());
    m_delete->setEnabled(!c->busy());
    renderCatalog();
    // The selected flag is fixed in each card, so a moved selection needs all cards formatted
    // again; other changes skip that work.
    if (m_selectedShown != c->selectedOperationalId()) {
        m_selectedShown = c->selectedOperationalId();
        m_cards->reformat();
    }
}

// Compares a key of everything the tree is built from with the key last shown, and queues a
// rebuild if they differ. A change of selection alone is not in the key and only moves the mark.
void OperationalCurrenciesPage::renderCatalog()
{
    OperationalCurrenciesController *c = m_controller;
    QList<int> open(c->expandedTypes().cbegin(), c->expandedTypes().cend());
    // Sorted so that the key depends on which types are open and not on the order in which they
    // are listed.
    std::sort(open.begin(), open.end());
    // The separators keep neighbouring parts apart, so the filters "ab" and "" do not read like
    // "a" and "b". The address of the list's data stands for its content, which avoids comparing
    // rows. With filter "us", no name, 150 items and types 1 and 3 open, the key is "us", an empty
    // part, the address, "150" and "1,3,".
    QString shown = c->catalogSymbolFilter() + QChar(1) + c->catalogNameFilter() + QChar(1)
                    + QString::number(quintptr(c->catalogItems().constData())) + QChar(1)
                    + QString::number(c->catalogItems().size()) + QChar(1);
    for (int type : open)
        shown += QString::number(type) + QLatin1Char(',');
    if (shown != m_catalogShown) {
        m_catalogShown = shown;
        // Not inside the tree's own click: the pressed item must outlive it.
        if (!m_catalogRebuild) {
            // Several changes before the event loop returns share one queued rebuild, which reads
            // the controller's state when it runs. The flag is cleared before rebuilding, so a
            // change raised meanwhile can queue another.
            m_catalogRebuild = true;
            QMetaObject::invokeMethod(this, [this] {
                m_catalogRebuild = false;
                rebuildCatalog();
            }, Qt::QueuedConnection);
        }
    }
    // Marks the items that exist now; if a rebuild is pending, it marks the new ones itself.
    markSelectedCatalog();
}

void OperationalCurrenciesPage::markSelectedCatalog()
{
    OperationalCurrenciesController *c = m_controller;
    if (!c)
        return;
    const QBrush tint(QColor(AppColors::primaryBlue).lighter(185));
    for (QTreeWidgetItemIterator it(m_catalog); *it; ++it) {
        QTreeWidgetItem *item = *it;
        const QVariant id = item->data(0, kIdRole);
        // Groups, the dash row and rows without a readable id are never marked.
        if (!id.isValid())
            continue;
        const bool selected = c->selectedCatalogId() && id.toLongLong() == *c->selectedCatalogId();
        // Rows that are not selected get an empty icon and brush, which wipes an earlier mark, so
        // one pass both removes the old one and sets the new one. Column 0 is left alone because
        // it holds the flag.
        item->setIcon(1, selected ? AppIcons::icon(QStringLiteral("check"), AppColors::primaryBlue) : QIcon());
        for (int column : {0, 1})
            item->setBackground(column, selected ? tint : QBrush());
    }
}

void OperationalCurrenciesPage::rebuildCatalog()
{
    OperationalCurrenciesController *c = m_controller;
    if (!c)
        return;
    const QMap<int, QList<QVariantMap>> groups = c->catalogByType();
    // Deletes all items, so no item pointer may be kept across a rebuild.
    m_catalog->clear();
    QFont bold = m_catalog->font();
    bold.setBold(true);
    // The type list sets the groups and their order. A type without rows still gets its group,
    // with a count of 0, and rows of a type not in the list are not shown.
    for (const QVariant &typeValue : systemCurrencyTypeItems()) {
        const int type = typeValue.toInt();
        const QList<QVariantMap> rows = groups.value(type);
        const bool expanded = c->expandedTypes().contains(type);
        auto *group = new QTreeWidgetItem(m_catalog);
        group->setData(0, kTypeRole, type);
        group->setText(0, systemCurrencyTypeLabel(type));
        group->setFont(0, bold);
        group->setIcon(0, AppIcons::icon(expanded ? QStringLiteral("remove") : QStringLiteral("add"), AppColors::primaryBlue));
        group->setText(1, QLocale().toString(rows.size()));
        group->setTextAlignment(1, Qt::AlignTrailing | Qt::AlignVCenter);
        // A closed group gets no child items and loads no flags. Opening it changes the key in
        // renderCatalog(), and the next rebuild adds them.
        if (!expanded)
            continue;
        if (rows.isEmpty()) {
            auto *none = new QTreeWidgetItem(group);
            none->setText(1, QStringLiteral("\u2014"));
            // Enabled but not selectable, and without either role, so it counts neither as a group
            // nor as a currency.
            none->setFlags(Qt::ItemIsEnabled);
        }
        for (const QVariantMap &row : rows) {
            const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
            auto *item = new QTreeWidgetItem(group);
            item->setData(0, kIdRole, id ? QVariant(*id) : QVariant());
            item->setText(0, ltrIsolate(systemStr(row.value(QStringLiteral("symbol")))));
            item->setFont(0, bold);
            item->setText(1, OperationalCurrenciesController::catalogDisplayName(row));
            item->setIcon(0, AppIcons::icon(QStringLiteral("outlined_flag"), AppColors::slate700));
            const QString url = systemFlagUrl(id);
            // The dereference of id below relies on the URL being empty for a row without an id.
            if (url.isEmpty())
                continue;
            const QPointer<QTreeWidget> tree = m_catalog;
            const qint64 flag = *id;
            // The picture may arrive after another rebuild has deleted this item, so the callback
            // captures the id and looks the row up again instead of holding its pointer.
            NetworkImageCache::instance()->load(url, m_catalog, [tree, flag](const QPixmap &pixmap) {
                if (!tree || pixmap.isNull())
                    return;
                // The picture is fitted into 56 by 56 with its proportions kept: 112 by 84 becomes
                // 56 by 42.
                for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                    if ((*it)->data(0, kIdRole) == QVariant(flag))
                        (*it)->setIcon(0, QIcon(pixmap.scaled(56, 56, Qt::KeepAspectRatio, Qt::FastTransformation)));
                }
            });
        }
        group->setExpanded(true);
    }
    // The new items carry no mark yet; the one set in renderCatalog() went to the items just
    // deleted.
    markSelectedCatalog();
}
