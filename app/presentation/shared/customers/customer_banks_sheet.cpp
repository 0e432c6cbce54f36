/*
 * Shows one account's banks in a dialog that either manages them or lets the user pick one. The
 * controller holds the state: row buttons, the add button and the form call it, and its changed
 * signal runs render(), which switches between list and form. In pick mode a tap stores the row
 * and accepts the sheet; otherwise it opens the row for editing. showCustomerBanksSheet() is the
 * entry that checks the account, starts the load and waits for the result.
 */
#include "presentation/shared/customers/customer_banks_sheet.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/customers/customer_banks_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/utils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

// An empty accountName leaves out the name line. The constructor does not load anything; load()
// has to be called on the finished sheet.
CustomerBanksSheet::CustomerBanksSheet(const QString &accountName, qint64 aid, bool pickMode, QWidget *parent)
    : TitledSheet(AppLocalizations::of().cuBankAccounts(), 0.92, parent)
    , m_controller(new CustomerBanksController(aid, this))
    , m_pickMode(pickMode)
{
    setObjectName(QStringLiteral("customerBanksSheet"));
    const AppLocalizations &loc = AppLocalizations::of();
    m_close = new QPushButton(AppIcons::icon(QStringLiteral("close"), AppColors::darkText), QString(), this);
    m_close->setObjectName(QStringLiteral("sheetClose"));
    m_close->setProperty("kitButton", QStringLiteral("text"));
    // Otherwise Enter in one of the form's text boxes could press this button and dismiss the
    // sheet with the typing lost.
    m_close->setAutoDefault(false);
    headerRow()->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    if (!accountName.isEmpty()) {
        auto *name = new PlainLabel(accountName, this);
        name->setObjectName(QStringLiteral("customerBanksAccount"));
        content()->addWidget(name);
    }

    // The texts are copied into locals because the card builder below captures by value and runs
    // long after this constructor has returned.
    const QString useLabel = loc.ccUseBank();
    const QString defaultLabel = loc.cuBankDefault();
    const QString setDefaultLabel = loc.cuSetDefaultBank();
    const QString numberLabel = loc.bkAccNumber();
    const QString ownerLabel = loc.cuBankOwner();
    const QString deleteLabel = loc.sysDelete();
    const QString editLabel = loc.sysEditRow();
    const bool picking = pickMode;
    const auto button = [](const QString &id, const QString &text, const QString &icon, CardTone tone,
                           const QString &tip) {
        RecordCardButton shown;
        shown.id = id;
        shown.text = text;
        shown.icon = icon;
        shown.tone = tone;
        shown.tooltip = tip;
        return shown;
    };
    const auto line = [](const QString &label, const QString &value, bool leftToRight) {
        RecordCardLine shown;
        shown.label = label;
        shown.value = value;
        shown.leftToRight = leftToRight;
        return shown;
    };
    // Turns each shown bank into a card and runs again as rows change. It is built on
    // shownModel(), so banks of other accounts never become cards.
    auto *cards = new RecordCardsModel(m_controller->shownModel(), [=](const QVariantMap &row) {
        RecordCard shown;
        shown.title = systemStr(row.value(QStringLiteral("bname")));
        shown.titleBold = true;
        const bool isDefault = CustomerBanksController::isDefaultBank(row);
        if (isDefault) {
            RecordCardChip chip;
            chip.text = defaultLabel;
            chip.tone = CardTone::positive;
            shown.chips << chip;
        }
        const QString number = systemStr(row.value(QStringLiteral("bnumber")));
        // Empty values get no line, so a bank with only a name is a card with just its title and
        // buttons.
        if (!number.isEmpty())
            shown.lines << line(numberLabel, number, true);
        const QString owner = systemStr(row.value(QStringLiteral("owner")));
        if (!owner.isEmpty())
            shown.lines << line(ownerLabel, owner, false);
        // Picking offers a single button; setting the default, deleting and editing are kept out
        // of that mode.
        if (picking) {
            shown.buttons << button(useButton, useLabel, QStringLiteral("check"), CardTone::info, QString());
        } else {
            // The default bank already carries the chip, so it gets no button to make it the
            // default again.
            if (!isDefault)
                shown.buttons << button(defaultButton, setDefaultLabel, QStringLiteral("star"), CardTone::info, QString());
            shown.buttons << button(deleteButton, QString(), QStringLiteral("delete"), CardTone::negative, deleteLabel);
            shown.buttons << button(editButton, QString(), QStringLiteral("edit"), CardTone::info, editLabel);
        }
        return shown;
    }, this);
    // Two models go in: the full list brings the loading and error state, the cards bring the rows
    // to show.
    m_list = new RecordListArea(m_controller->model(), cards, loc.cuNoBanks(), this);
    m_list->setObjectName(QStringLiteral("customerBanksList"));
    m_list->setTableAllowed(false);
    connect(m_list, &RecordListArea::rowTapped, this, [this](int index) {
        if (m_pickMode) {
            pick(index);
            return;
        }
        m_controller->prepareEdit(m_list->rowAt(index));
    });
    connect(m_list, &RecordListArea::rowButton, this, [this](int index, const QString &id) {
        // A copy, because deleting and setting the default go on after this slot returns, when a
        // reload may have replaced the rows.
        const QVariantMap row = m_list->rowAt(index);
        if (id == useButton)
            pick(index);
        else if (id == defaultButton)
            fireAndForget(m_controller->setDefault(row));
        else if (id == deleteButton)
            fireAndForget(m_controller->remove(row));
        else if (id == editButton)
            m_controller->prepareEdit(row);
    });
    connect(m_list, &RecordListArea::retryRequested, this, [this] { fireAndForget(load()); });

    // The order of adding matters: render() relies on page 0 being the list and page 1 the form.
    m_body = new QStackedWidget(this);
    m_body->addWidget(m_list);
    m_body->addWidget(buildForm());
    content()->addWidget(m_body, 1);

    m_add = new QPushButton(AppIcons::onFill(QStringLiteral("add")), loc.cuAddBank(), this);
    m_add->setObjectName(QStringLiteral("customerBanksAdd"));
    m_add->setProperty("kitButton", QStringLiteral("filled"));
    m_add->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, m_controller, &CustomerBanksController::prepareNew);
    content()->addWidget(m_add);

    connect(m_controller, &CustomerBanksController::changed, this, &CustomerBanksSheet::render);
    // Must come last, since render() uses the pages, the add button and the form's widgets. With
    // the form closed at first, it shows the list.
    render();
}

QWidget *CustomerBanksSheet::buildForm()
{
    const AppLocalizations &loc = AppLocalizations::of();
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("customerBankFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent; setWidget() below hands it to the scroll area, which then owns it.
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("customerBankForm"));
    auto *column = new QVBoxLayout(m_form);
    column->setSpacing(10);
    m_formTitle = new PlainLabel(m_form);
    m_formTitle->setObjectName(QStringLiteral("customerBankFormTitle"));
    m_formTitle->setStyleSheet(QStringLiteral("font-weight: 700;"));
    column->addWidget(m_formTitle);
    // Same order and count as the controller's record keys, because label i is tied to field i.
    // Swapping two labels here would store the texts under each other's keys.
    const QStringList labels{loc.ordBankName(), loc.bkAccNumber(), loc.cuBankCard(), loc.cuBankOwner(),
                             loc.cuBankBranch(), loc.cuBankBranchNo(), loc.cuBankSwift()};
    for (int i = 0; i < labels.size(); ++i) {
        // Numbers and codes read left to right.
        const bool code = i == 1 || i == 2 || i == 5 || i == 6;
        SystemTextField::Options options = code ? SystemTextField::Options::code() : SystemTextField::Options();
        // Matches the check in save(), which refuses an empty first field and no other.
        options.required = i == 0;
        auto *field = new SystemTextField(labels.at(i), m_controller->field(i), options, m_form);
        m_fields << field;
        column->addWidget(field);
    }
    // The callbacks hold a guarded pointer, so a switch or button that fires after the controller
    // is gone does nothing.
    const QPointer<CustomerBanksController> c = m_controller;
    m_default = new SystemSwitchTile(loc.cuBankDefault(), false, [c](bool on) {
        if (c)
            c->setDefaultSwitch(on);
    }, m_form);
    column->addWidget(m_default);
    // No parent is passed; adding it to the column gives it to m_form, on which that layout is
    // installed.
    m_save = new CustomButton(ButtonType::greenFill, loc.homeSave(), [c] {
        if (c)
            fireAndForget(c->save());
    });
    m_save->setObjectName(QStringLiteral("customerBankSave"));
    column->addWidget(m_save);
    m_cancel = new QPushButton(loc.cancel(), m_form);
    m_cancel->setObjectName(QStringLiteral("customerBankCancel"));
    m_cancel->setProperty("kitButton", QStringLiteral("outlined"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, m_controller, &CustomerBanksController::cancelForm);
    column->addWidget(m_cancel);
    column->addStretch(1);
    scroll->setWidget(m_form);
    return scroll;
}

const QList<QVariantMap> &CustomerBanksSheet::rows() const
{
    return m_controller->rows();
}

QPushButton *CustomerBanksSheet::retryButton() const
{
    return m_list->retryButton();
}

void CustomerBanksSheet::pick(int row)
{
    // Row taps have already tested the mode; this repeats it so that no other path can accept the
    // sheet while managing.
    if (!m_pickMode)
        return;
    // Set before accept(), since picked() is read once the dialog has ended.
    m_picked = m_list->rowAt(row);
    accept();
}

// Brings the widgets in line with the controller. It runs on every changed signal, also when the
// default switch flips or a write starts or ends, so it has to be harmless to repeat.
void CustomerBanksSheet::render()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const bool open = m_controller->formOpen();
    // Worked out before the page is switched; afterwards the index would already be 1 and an
    // opening could no longer be told from a refresh.
    const bool opening = open && m_body->currentIndex() != 1;
    m_body->setCurrentIndex(open ? 1 : 0);
    m_add->setVisible(!open);
    // An editing id means an existing record; prepareNew() clears it, which gives the title for
    // adding.
    m_formTitle->setText(m_controller->editingId() ? loc.cuEditBank() : loc.cuAddBank());
    m_default->setValue(m_controller->isDefault());
    m_save->setBusy(m_controller->saving());
    // Focus moves only on the step from list to form. Doing it on each render would pull the
    // cursor back to the bank name while the user works further down.
    if (opening) {
        chainTabOrder(m_form);
        m_fields.first()->editor()->setFocus();
    }
}

QCoro::Task<void> CustomerBanksSheet::load()
{
    return m_controller->load();
}

// Answers with the bank picked, or nothing when the sheet was dismissed, the mode was not picking,
// or the account was refused.
QCoro::Task<std::optional<QVariantMap>> showCustomerBanksSheet(std::optional<QString> accountName, qint64 aid,
                                                               QWidget *context, bool pickMode)
{
    // Banks are tied to an account id, so an account not yet saved, with id 0 for example, gets a
    // message and no sheet.
    if (aid < 1) {
        Utils::showSnackBar(AppLocalizations::of().cuSaveFirst(), SnackBarType::error);
        co_return std::nullopt;
    }
    auto *sheet = new CustomerBanksSheet(accountName.value_or(QString()), aid, pickMode,
                                         context ? context : kitContextWindow());
    // The sheet may be destroyed while it is awaited, for instance along with its parent window;
    // the result is then empty.
    QPointer<CustomerBanksSheet> guard(sheet);
    // Not awaited, so the sheet opens at once and the banks appear when the answer comes.
    fireAndForget(sheet->load());
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->picked() : std::nullopt;
}
