/*
 * Builds the sheet that lists bank institutions above a cancel button, with a form on top to add
 * or edit one. The widgets write into a state object, which does the loading and saving and emits
 * changed(), and each changed() leads to render(). Tapping a row stores its id and closes the
 * sheet, while the row's edit button only copies the row into the form. The static pick() ties
 * this together: it creates the sheet, starts the load, waits for the sheet to close and returns
 * the stored id.
 */
#include "presentation/pages/banks/bank_account_form/local_bank_selection_sheet.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/banks/bank_account_form/local_bank_selection_sheet_state.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/overlays/activity_indicator.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

LocalBankSelectionSheet::LocalBankSelectionSheet(const QList<LookupItem> &countries,
                                                 std::optional<qint64> selectedBank, QWidget *parent)
    : TitledSheet(AppLocalizations::of().bkLocalBanks(), 0.85, parent)
    , m_state(new LocalBankSelectionSheetState(countries, selectedBank, this))
{
    const AppLocalizations &loc = AppLocalizations::of();
    setObjectName(QStringLiteral("localBankSelectionSheet"));
    // The callbacks below hold the state through a QPointer, which reads as null once the state is
    // deleted, so a late call does nothing instead of touching freed memory.
    const QPointer<LocalBankSelectionSheetState> state = m_state;

    m_country = new LookupSelect(loc.dcCountry(), [state](std::optional<qint64> id) {
        // An empty choice is ignored: the state keeps its last country and, as no changed()
        // follows, render() does not run.
        if (state && id)
            state->setCountry(id);
    });
    m_country->setObjectName(QStringLiteral("localBankCountry"));
    content()->addWidget(m_country);

    // The option belongs to the field; the refusal of an empty name happens in saveBank().
    SystemTextField::Options required;
    required.required = true;
    m_name = new SystemTextField(loc.bkBankName(), m_state->nameField(), required, this);
    m_name->setObjectName(QStringLiteral("localBankName"));
    m_enName = new SystemTextField(loc.bkLocalBankEnName(), m_state->enNameField(), this);
    m_enName->setObjectName(QStringLiteral("localBankEnName"));
    SystemTextField::Options twoLines;
    twoLines.maxLines = 2;
    m_description = new SystemTextField(loc.bkDescription(), m_state->descriptionField(), twoLines, this);
    m_description->setObjectName(QStringLiteral("localBankDescription"));
    content()->addWidget(m_name);
    content()->addWidget(m_enName);
    content()->addWidget(m_description);

    auto *saveRow = new QHBoxLayout;
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("localBankSave"));
    m_save->setProperty("kitButton", QStringLiteral("filled"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter in a
    // text field could click one of them.
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, [state] {
        if (state)
            fireAndForget(state->saveBank());
    });
    m_saving = new ActivityIndicator(10, this);
    saveRow->addWidget(m_save);
    saveRow->addWidget(m_saving);
    saveRow->addStretch(1);
    content()->addLayout(saveRow);

    content()->addWidget(new SystemSectionHeader(loc.bkSelectBank(), this));
    // Each card is built from the row's raw map. The mark compares with the bank selected when the
    // sheet opened: with 7 selected, the row with id 7 is marked, and with none selected no row
    // is, since an empty optional never equals an id.
    auto *cards = new RecordCardsModel(m_state->banks(), [state](const QVariantMap &row) {
        RecordCard card;
        const LookupItem item = BanksScope::localBankItem(row);
        card.title = item.label;
        card.selected = state && state->selectedBank() == item.id;
        card.buttons << RecordCardButton{QStringLiteral("edit"), QString(), QStringLiteral("edit"), true,
                                         CardTone::info, AppLocalizations::of().sysEdit()};
        return card;
    }, this);
    m_list = new RecordListArea(m_state->banks(), cards, loc.emptyList(), this);
    m_list->setObjectName(QStringLiteral("localBankList"));
    m_list->setTableAllowed(false);
    connect(m_list, &RecordListArea::rowTapped, this, &LocalBankSelectionSheet::choose);
    // The button's name is ignored because each card carries just the edit button. The focus moves
    // to the name so that typing can start at once.
    connect(m_list, &RecordListArea::rowButton, this, [this](int row, const QString &) {
        m_state->editBank(m_list->rowAt(row));
        m_name->editor()->setFocus(Qt::OtherFocusReason);
    });
    content()->addWidget(m_list, 1);

    m_cancel = new QPushButton(loc.cancel(), this);
    m_cancel->setObjectName(QStringLiteral("localBankCancel"));
    m_cancel->setProperty("kitButton", QStringLiteral("text"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    body()->addWidget(m_cancel, 0, Qt::AlignTrailing);

    // Connected only now because render() uses the country select, the save button and the
    // indicator, which must exist first. The direct call is needed as well: the state chose its
    // first country in its constructor, before anyone could hear a signal.
    connect(m_state, &LocalBankSelectionSheetState::changed, this, &LocalBankSelectionSheet::render);
    render();
    chainTabOrder(this);
    m_country->setFocus(Qt::OtherFocusReason);
}

// The list is taken by value because a coroutine keeps its parameters while suspended, whereas a
// reference could outlive the caller's list.
QCoro::Task<std::optional<qint64>> LocalBankSelectionSheet::pick(QList<LookupItem> countries,
                                                                   std::optional<qint64> selectedBank, QWidget *parent)
{
    auto *sheet = new LocalBankSelectionSheet(countries, selectedBank, parent ? parent : kitContextWindow());
    // The sheet may be deleted while this waits, so the result is read through a guard, and a
    // vanished sheet counts as no choice.
    QPointer<LocalBankSelectionSheet> guard(sheet);
    // Not awaited, so the sheet opens without waiting for the server and the rows arrive later.
    fireAndForget(sheet->state()->loadBanks());
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->picked() : std::nullopt;
}

// The save button and the indicator swap places, so exactly one of them is set visible. The
// button's text follows editedBank(): one label while a stored bank is edited, another for a new
// one.
void LocalBankSelectionSheet::render()
{
    const AppLocalizations &loc = AppLocalizations::of();
    m_country->setLookup(m_state->countries(), m_state->country());
    m_save->setText(m_state->editedBank() ? loc.homeSave() : loc.bkSaveLocalBank());
    m_save->setVisible(!m_state->saving());
    m_saving->setVisible(m_state->saving());
}

void LocalBankSelectionSheet::choose(int row)
{
    const qint64 id = BanksScope::localBankItem(m_list->rowAt(row)).id;
    // The load drops rows with id 0 but lets negative ids through, so a row with id -3 is listed,
    // yet tapping it leaves the sheet open.
    if (id <= 0)
        return;
    // Stored before accept(), because pick() reads it once the sheet has closed.
    m_picked = id;
    accept();
}
