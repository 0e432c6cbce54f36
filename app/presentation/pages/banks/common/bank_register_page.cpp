/*
 * Assembles the shared page of a bank register from a spec and a controller. The constructor
 * builds the header buttons, then the card list over the controller's rows, then the frame around
 * that list and the scaffold around the frame. Taps and card buttons go out through the virtual
 * hooks of the concrete page, while retry and refresh run the controller's search directly. The
 * filter sheet is built on request, with its fields supplied by the concrete page.
 */
#include "presentation/pages/banks/common/bank_register_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/shared/register/register_header.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

BankRegisterPage::BankRegisterPage(BankRegisterController *controller, BankRegisterPageSpec spec, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_spec(std::move(spec))
{
    setObjectName(m_spec.objectName);
    const AppLocalizations &t = AppLocalizations::of();
    // Callbacks that can outlive the controller hold this weak pointer and do nothing once it is
    // gone. The constructor itself uses the plain pointer, so the controller must not be null.
    QPointer<BankRegisterController> c(controller);

    QList<QWidget *> actions;
    if (m_spec.exports) {
        m_more = registerHeaderButton(QStringLiteral("more_vert"), t.more(), QStringLiteral("bankRegisterMore"));
        m_moreMenu = addRegisterExportMenu(m_more, controller, t.dcExportExcel(), t.dcExportPdf());
        actions << m_more;
    }
    const bool creates = !m_spec.createCaption.isEmpty();
    if (creates) {
        QToolButton *add = registerHeaderButton(QStringLiteral("add"), m_spec.createCaption,
                                                QStringLiteral("bankRegisterCreate"));
        connect(add, &QToolButton::clicked, this, [this] { openCreate(); });
        m_createGate = new PermissionGate(m_spec.createResource, QStringLiteral("create"), add);
        actions << m_createGate;
    }

    ServerListModel *rows = controller->list();
    // The lambda copies the card function and holds the row model, not the page, so rendering a
    // card does not depend on page members.
    m_cards = new RecordCardsModel(rows, [card = m_spec.card, rows](int row) { return card(rows->rowAt(row)); }, this);
    m_list = new RecordListArea(rows, m_cards, t.emptyList());
    m_list->setObjectName(m_spec.objectName + QStringLiteral("List"));
    // The empty list's button stands behind the same gate as "+".
    const int createLevel = creates ? PermissionGate::levelOf(m_spec.createResource, QStringLiteral("create")) : 2;
    // Level 0 leaves the button working, 1 shows it disabled and 2 leaves it out. A register
    // without a create caption is given 2, so it gets no button either.
    if (createLevel < 2) {
        m_list->setEmptyAction(m_spec.createCaption);
        if (createLevel == 1 && m_list->emptyActionButton())
            m_list->emptyActionButton()->setEnabled(false);
    }
    // The row is checked against the current count, since the model may have changed by the time
    // the signal arrives; row 5 of a list reloaded to 3 rows is dropped.
    connect(m_list, &RecordListArea::rowTapped, this, [this, rows](int row) {
        if (row >= 0 && row < rows->rowCount())
            openRow(rows->rowAt(row));
    });
    connect(m_list, &RecordListArea::rowButton, this, [this, rows](int row, const QString &id) {
        if (row >= 0 && row < rows->rowCount())
            rowButton(rows->rowAt(row), id);
    });
    connect(m_list, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->search());
    });
    // The level was read once at construction. Testing it again here keeps a disabled or absent
    // button from opening the form.
    connect(m_list, &RecordListArea::emptyActionTriggered, this, [this, createLevel] {
        if (createLevel == 0)
            openCreate();
    });

    RegisterFrame::Parts parts;
    parts.summary = [c] { return c ? c->filterSummary() : QString(); };
    // Ends in the pure virtual addFilterFields, so the frame may call it only once the concrete
    // page is constructed.
    parts.filters = [this] { return buildFilterSheet(); };
    parts.sheetHeight = 0.82;
    parts.listArea = m_list;
    parts.actionBar = false;
    m_frame = new RegisterFrame(controller, std::move(parts));

    m_scaffold = new SystemPageScaffold(m_spec.title, m_frame, actions, [c]() -> QCoro::Task<void> {
        if (c)
            co_await c->search();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
}

FilterToolbar *BankRegisterPage::filterToolbar() const
{
    return m_frame->toolbar();
}

QWidget *BankRegisterPage::buildFilterSheet()
{
    auto *fields = new QWidget;
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // With the controller gone the sheet stays empty, because the fields would have nothing to
    // read from or write to.
    if (m_controller)
        addFilterFields(column);
    column->addStretch(1);
    // Runs after the fields are added, so that the chain finds them.
    chainTabOrder(fields);
    return fields;
}

QWidget *bankRegisterToggleChip(const QString &text, bool checked, std::function<void()> onToggle)
{
    auto *chip = new QPushButton(text);
    chip->setCheckable(true);
    chip->setChecked(checked);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 14px; padding: 4px 12px;"
                                       " background: white; color: %4; }"
                                       "QPushButton:checked { background: %2; border-color: %3; }")
                            .arg(AppColors::css(AppColors::lightSlate), AppColors::css(AppColors::paleBlue),
                                 AppColors::css(AppColors::primaryBlue), AppColors::css(AppColors::darkText)));
    // Connected after setChecked, so the initial state does not fire onToggle. The new state is
    // not passed on; the callback has to work out the change itself.
    QObject::connect(chip, &QPushButton::toggled, chip, [onToggle = std::move(onToggle)](bool) { onToggle(); });
    return chip;
}
