/*
 * Draws the name held by the registrant controller as a small rounded label. It keeps no copy of
 * the name: each registrantChanged signal runs render(), which reads the controller again and
 * shows or hides the whole widget. The controller is not reparented here, so it must outlive the
 * chip.
 */
#include "presentation/shared/voucher/document_registrant_chip.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/voucher/document_registrant_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

DocumentRegistrantChip::DocumentRegistrantChip(DocumentRegistrantController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("documentRegistrantChip"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 8);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("registrantChip"));
    // Rich text lets the caption and the name differ in colour and weight, which is why render()
    // has to escape both.
    m_label->setTextFormat(Qt::RichText);
    m_label->setStyleSheet(QStringLiteral("QLabel#registrantChip { background: %1; border: 1px solid %2;"
                                          " border-radius: 8px; padding: 4px 10px; font-size: 12px; }")
                               .arg(AppColors::css(AppColors::slate700, 0.08),
                                    AppColors::css(AppColors::slate700, 0.25)));
    row->addWidget(m_label);
    row->addStretch(1);
    // Starts hidden, then render() shows the chip at once if the controller already had a name
    // before the signal was connected.
    setVisible(false);
    connect(m_controller, &DocumentRegistrantController::registrantChanged, this, &DocumentRegistrantChip::render);
    render();
}

std::optional<QString> DocumentRegistrantChip::registrant() const
{
    return m_controller->registrant();
}

// A missing name and an empty one are treated alike: text and tooltip are emptied and the widget
// hides, so no earlier name lingers.
void DocumentRegistrantChip::render()
{
    const std::optional<QString> name = m_controller->registrant();
    if (name && !name->isEmpty()) {
        const QString caption = AppLocalizations::of().stRegisteredBy();
        const QString slate = AppColors::css(AppColors::slate700);
        // Escaping keeps a name such as "A<b>" as plain text instead of markup. The three values
        // go into one arg() call, which fills the places in a single pass, so a name that itself
        // holds "%1" is left as it is.
        m_label->setText(QStringLiteral("<span style=\"color:%1; font-weight:600;\">%2: </span><b>%3</b>")
                             .arg(slate, caption.toHtmlEscaped(), name->toHtmlEscaped()));
        setToolTip(plainToolTip(caption + QStringLiteral(": ") + *name));
        setVisible(true);
    } else {
        m_label->clear();
        setToolTip({});
        setVisible(false);
    }
}
