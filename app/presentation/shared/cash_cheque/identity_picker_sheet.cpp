/*
 * Builds a dialog that searches identities and ends with one of them in m_picked. The search box
 * writes into the controller's text, the button or Enter starts the search, and the list shows the
 * controller's model as cards. A tapped row and a newly created identity both end in choose(),
 * which accepts the sheet. Nothing is loaded on opening.
 */
#include "presentation/shared/cash_cheque/identity_picker_sheet.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_chrome.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/cash_cheque/identity_picker_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The texts are kept by reference for createNew(), so loc must outlive the sheet.
IdentityPickerSheet::IdentityPickerSheet(const AppLocalizations &loc, QWidget *parent)
    : TitledSheet(loc.ccSelectIdentity(), 0.78, parent)
    , m_loc(loc)
    , m_controller(new IdentityPickerController(this))
{
    setObjectName(QStringLiteral("identityPickerSheet"));
    m_newButton = new QPushButton(loc.ccNewIdentity(), this);
    m_newButton->setObjectName(QStringLiteral("newIdentityButton"));
    m_newButton->setProperty("kitButton", QStringLiteral("text"));
    headerRow()->addWidget(m_newButton);

    // Typing alone does not search: the button does.
    auto *searchRow = new QHBoxLayout;
    m_searchField = new SystemTextField(loc.search(), m_controller->searchText(), this);
    searchRow->addWidget(m_searchField, 1);
    m_searchButton = new QPushButton(AppIcons::icon(QStringLiteral("search"), AppColors::primaryBlue), QString(), this);
    m_searchButton->setObjectName(QStringLiteral("identitySearchButton"));
    m_searchButton->setToolTip(loc.search());
    m_searchButton->setAccessibleName(loc.search());
    m_searchButton->setProperty("kitButton", QStringLiteral("text"));
    searchRow->addWidget(m_searchButton, 0, Qt::AlignBottom);
    content()->addLayout(searchRow);

    m_list = new RecordListArea(
        m_controller->model(),
        [](const QVariantMap &row) {
            RecordCard shown;
            shown.title = ccIdentityName(row);
            // The code and phone read left to right under the name.
            const QString details = ccIdentityDetails(row);
            // Without details the subtitle stays unset, so no isolate marks are wrapped around an
            // empty text.
            if (!details.isEmpty())
                shown.subtitle = ltrIsolate(details);
            return shown;
        },
        loc.emptyList(), true, this);
    m_list->setObjectName(QStringLiteral("identityList"));
    content()->addWidget(m_list, 1);

    // Enter in the search box must reach neither button.
    m_newButton->setAutoDefault(false);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a line edit
    // would click one of them.
    m_searchButton->setAutoDefault(false);
    // Enter in the box takes the highlighted row, else searches.
    m_list->attachSearchBox(m_searchField->lineEdit(), [this] { fireAndForget(m_controller->search()); });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { fireAndForget(m_controller->search()); });
    connect(m_newButton, &QPushButton::clicked, this, [this] { fireAndForget(createNew()); });
    connect(m_list, &RecordListArea::rowTapped, this, [this](int row) { choose(m_list->rowAt(row)); });
}

void IdentityPickerSheet::choose(const QVariantMap &identity)
{
    // Stored before accept(), because whoever waits for the dialog may read picked() as soon as it
    // closes.
    m_picked = identity;
    accept();
}

QCoro::Task<void> IdentityPickerSheet::createNew()
{
    // The picker can be destroyed while the creation form is awaited; the guard is tested before
    // any member is touched.
    QPointer<IdentityPickerSheet> self(this);
    const std::optional<QVariantMap> created = co_await CashChequeChrome::createIdentity(m_loc, this);
    // No identity created leaves the picker open, with its search and rows as they were.
    if (!self || !created)
        co_return;
    choose(*created);
}
