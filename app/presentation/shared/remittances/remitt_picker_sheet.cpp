/*
 * Builds the picker sheet around a controller that already exists and takes over its ownership.
 * The controller's kind decides which inputs appear above the list and how a row is turned into a
 * card. The inputs write straight into the controller's own state, and a search refills the
 * controller's model, which the list shows. Tapping a row stores a copy of it and accepts the
 * sheet, so the opener reads chosen() after the close.
 */
#include "presentation/shared/remittances/remitt_picker_sheet.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/remittances/remitt_picker_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RemittPickerSheet::RemittPickerSheet(const AppLocalizations &t, RemittPickerController *controller,
                                     const QString &title, double heightFactor, QWidget *parent)
    : TitledSheet(title, heightFactor, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("remittPickerSheet"));
    // From here the controller lives exactly as long as the sheet; callbacks below may therefore
    // use it without a guard.
    controller->setParent(this);
    using Kind = RemittPickerController::Kind;
    RecordCardsModel::RowFormatter formatter;
    // Set for the identity kind only; null for the others, which then get no Enter handling from
    // the list.
    QLineEdit *searchBox = nullptr;
    switch (controller->kind()) {
    case Kind::identity: {
        // Typing alone does not search: the button does.
        auto *searchRow = new QHBoxLayout;
        auto *field = new SystemTextField(t.search(), controller->searchText(), this);
        field->setObjectName(QStringLiteral("identitySearchField"));
        searchBox = field->lineEdit();
        searchRow->addWidget(field, 1);
        m_searchButton = new QPushButton(AppIcons::icon(QStringLiteral("search"), AppColors::primaryBlue), QString(), this);
        m_searchButton->setObjectName(QStringLiteral("pickerSearchButton"));
        m_searchButton->setToolTip(t.search());
        m_searchButton->setProperty("kitButton", QStringLiteral("text"));
        // A QPushButton in a dialog is auto-default and could be pressed by Enter; off, Enter is
        // left to the search box handler.
        m_searchButton->setAutoDefault(false);
        searchRow->addWidget(m_searchButton, 0, Qt::AlignBottom);
        content()->addLayout(searchRow);
        formatter = RemittPickerController::identityRow;
        break;
    }
    case Kind::history: {
        auto *remitter = new SystemTextField(t.homeRemitter(), controller->remitter(), this);
        remitter->setObjectName(QStringLiteral("historyRemitterField"));
        content()->addWidget(remitter);
        auto *beneficiary = new SystemTextField(t.homeBeneficiary(), controller->beneficiary(), this);
        beneficiary->setObjectName(QStringLiteral("historyBeneficiaryField"));
        content()->addWidget(beneficiary);
        m_searchAll = new SystemSwitchTile(t.remSearchAll(), controller->searchAll(),
                                           [controller](bool on) { controller->setSearchAll(on); }, this);
        m_searchAll->setObjectName(QStringLiteral("searchAllTile"));
        content()->addWidget(m_searchAll);
        m_searchButton = new QPushButton(t.dcShow(), this);
        m_searchButton->setObjectName(QStringLiteral("pickerSearchButton"));
        m_searchButton->setProperty("kitButton", QStringLiteral("filled"));
        m_searchButton->setAutoDefault(false);
        content()->addWidget(m_searchButton);
        formatter = RemittPickerController::historyRow;
        break;
    }
    case Kind::namedList:
        // namedLabel gives plain text rather than a RecordCard, so it is wrapped here as a card
        // with only a title.
        formatter = [](const QVariantMap &row) {
            RecordCard shown;
            shown.title = RemittPickerController::namedLabel(row);
            return shown;
        };
        break;
    }

    m_list = new RecordListArea(controller->model(), formatter, t.emptyList(), true, this);
    m_list->setObjectName(QStringLiteral("pickerList"));
    content()->addWidget(m_list, 1);
    // Enter in the search box takes the highlighted row, else searches.
    if (searchBox)
        m_list->attachSearchBox(searchBox, [this] { fireAndForget(m_controller->search()); });

    // The named list has no button, so the pointer is still null there and its rows come from the
    // search run before the sheet opened.
    if (m_searchButton)
        connect(m_searchButton, &QPushButton::clicked, this, [this] { fireAndForget(m_controller->search()); });
    // The row is stored before accept(), so it is in place when the waiting opener resumes. A
    // sheet closed in another way leaves chosen() empty.
    connect(m_list, &RecordListArea::rowTapped, this, [this](int index) {
        const QVariantMap row = m_list->rowAt(index);
        m_chosen = row;
        accept();
    });
}
