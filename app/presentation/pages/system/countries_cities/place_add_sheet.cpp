/*
 * Shows the two name fields for a new place and starts the controller's add from the button or
 * from Enter. The fields edit the controller's own text controllers, not copies. Both ways wait
 * for addAction() and then read an emptied Persian field as the sign that the add went through,
 * which closes the sheet.
 */
#include "presentation/pages/system/countries_cities/place_add_sheet.h"

#include "core/error_hooks.h"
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

namespace {
QString placeAddTitle(const CountriesCitiesController *controller)
{
    const int tab = controller ? controller->tab() : 0;
    return AppLocalizations::of().sysCcAdd() + QStringLiteral(" \u2014 ") + PlaceLabels::noun(tab);
}

// Spaces alone count as blank, and so does a null field. The coroutines below hold the field by
// QPointer, so a field destroyed during the wait reads as blank too.
bool placeBlank(const TextController *field)
{
    return !field || field->text().trimmed().isEmpty();
}
} // namespace

PlaceAddSheet::PlaceAddSheet(CountriesCitiesController *controller, QWidget *parent)
    : TitledSheet(placeAddTitle(controller), 0.45, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("placeAddSheet"));
    const AppLocalizations &loc = AppLocalizations::of();
    QFont bold = titleLabel()->font();
    bold.setBold(true);
    titleLabel()->setFont(bold);
    const int tab = controller ? controller->tab() : 0;

    SystemTextField::Options persian;
    // The English field does not exist yet when this lambda is made; the member is read only when
    // Enter is pressed.
    persian.onSubmitted = [this] {
        if (m_english)
            m_english->lineEdit()->setFocus(Qt::TabFocusReason);
    };
    m_persian = new SystemTextField(PlaceLabels::persianLabel(tab) + QStringLiteral(" *"),
                                    controller ? controller->addFaCtrl() : nullptr, persian);
    m_persian->setObjectName(QStringLiteral("placeAddPersian"));
    content()->addWidget(m_persian);

    SystemTextField::Options english;
    english.textDirection = Qt::LeftToRight;
    english.onSubmitted = [this] { submit(); };
    m_english = new SystemTextField(PlaceLabels::englishLabel(tab), controller ? controller->addEnCtrl() : nullptr,
                                    english);
    m_english->setObjectName(QStringLiteral("placeAddEnglish"));
    content()->addWidget(m_english);

    m_add = new QPushButton(loc.sysCcAdd());
    m_add->setObjectName(QStringLiteral("placeAddButton"));
    m_add->setProperty("kitButton", QStringLiteral("filled"));
    // In a QDialog, Enter in a line edit presses an auto-default button, which would start a
    // second add beside the one from submit().
    m_add->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, &PlaceAddSheet::press);
    content()->addWidget(m_add);
    content()->addStretch(1);
    chainTabOrder(this);
    m_persian->lineEdit()->setFocus();
}

// Remembers whether a name was there before the add, because a field blank from the start looks
// just like one emptied by success. Pressing with only spaces typed gives hadName false, and the
// sheet stays open.
void PlaceAddSheet::press()
{
    const QPointer<CountriesCitiesController> c = m_controller;
    if (!c || c->busy())
        return;
    const QPointer<PlaceAddSheet> self(this);
    const bool hadName = !placeBlank(c->addFaCtrl());
    TextController *persian = c->addFaCtrl();
    // The state goes in as parameters because a coroutine copies those into its own frame;
    // captures would die with the temporary lambda at the first suspension.
    fireAndForget([](QPointer<CountriesCitiesController> c, QPointer<PlaceAddSheet> self, bool hadName,
                     QPointer<TextController> persian) -> QCoro::Task<void> {
        QCoro::Task<void> adding = c->addAction();
        co_await std::move(adding);
        if (self && hadName && placeBlank(persian))
            self->accept();
    }(c, self, hadName, persian));
}

// Follows the same guarded route as press(), but without looking at the Persian name beforehand.
void PlaceAddSheet::submit()
{
    const QPointer<CountriesCitiesController> c = m_controller;
    if (!c)
        return;
    const QPointer<PlaceAddSheet> self(this);
    TextController *persian = c->addFaCtrl();
    fireAndForget([](QPointer<CountriesCitiesController> c, QPointer<PlaceAddSheet> self,
                     QPointer<TextController> persian) -> QCoro::Task<void> {
        QCoro::Task<void> adding = c->addAction();
        co_await std::move(adding);
        if (self && placeBlank(persian))
            self->accept();
    }(c, self, persian));
}
