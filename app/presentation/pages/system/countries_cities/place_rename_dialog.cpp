/*
 * Lets the user edit a record's two names and closes with accept or reject, sending nothing
 * itself. The constructor keeps the starting names as a baseline and fills two text controllers
 * from them. Once the dialog has closed, the caller asks changed() and reads both texts while the
 * dialog still exists.
 */
#include "presentation/pages/system/countries_cities/place_rename_dialog.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/system/countries_cities/countries_cities_controller.h"
#include "presentation/pages/system/countries_cities/place_labels.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The text controllers are initialized from the start names, which works because the header
// declares those strings first; members are initialized in declaration order. As children of the
// dialog, the text controllers go away with it.
PlaceRenameDialog::PlaceRenameDialog(int tab, const QVariantMap &record, QWidget *parent)
    : TitledSheet(PlaceLabels::noun(tab), 0.4, parent)
    , m_startPersian(CountriesCitiesController::persianName(record))
    , m_startEnglish(CountriesCitiesController::englishLine(record))
    , m_persian(new TextController(m_startPersian, this))
    , m_english(new TextController(m_startEnglish, this))
{
    setObjectName(QStringLiteral("placeRenameDialog"));
    const AppLocalizations &loc = AppLocalizations::of();
    QFont bold = titleLabel()->font();
    bold.setBold(true);
    titleLabel()->setFont(bold);

    SystemTextField::Options persian;
    // The English field is created further down, but Enter can arrive only after the constructor
    // has finished.
    persian.onSubmitted = [this] { m_englishField->lineEdit()->setFocus(Qt::TabFocusReason); };
    m_persianField = new SystemTextField(PlaceLabels::persianLabel(tab), m_persian, persian);
    m_persianField->setObjectName(QStringLiteral("placeRenamePersian"));
    m_persianField->lineEdit()->setPlaceholderText(QStringLiteral("\u2014"));
    content()->addWidget(m_persianField);

    SystemTextField::Options english;
    english.textDirection = Qt::LeftToRight;
    m_englishField = new SystemTextField(PlaceLabels::englishLabel(tab), m_english, english);
    m_englishField->setObjectName(QStringLiteral("placeRenameEnglish"));
    content()->addWidget(m_englishField);

    m_cancel = new QPushButton(loc.cancel());
    m_cancel->setObjectName(QStringLiteral("placeRenameCancel"));
    m_cancel->setProperty("kitButton", QStringLiteral("outlined"));
    // Neither button is auto-default, so QDialog does not press one when Enter in the Persian
    // field should just move the focus.
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(loc.sysSave());
    m_save->setObjectName(QStringLiteral("placeRenameSave"));
    m_save->setProperty("kitButton", QStringLiteral("filled"));
    m_save->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 8, 0, 0);
    row->addWidget(m_cancel, 1);
    row->addWidget(m_save, 1);
    content()->addWidget(buttons);
    content()->addStretch(1);
    chainTabOrder(this);
    m_persianField->lineEdit()->setFocus();
}

QString PlaceRenameDialog::persianText() const
{
    return m_persian->text();
}

QString PlaceRenameDialog::englishText() const
{
    return m_english->text();
}

// Only the typed side is trimmed, while the baseline is compared as it came. With "Tehran" as the
// start, " Tehran " is no change.
bool PlaceRenameDialog::changed() const
{
    return m_persian->text().trimmed() != m_startPersian || m_english->text().trimmed() != m_startEnglish;
}
