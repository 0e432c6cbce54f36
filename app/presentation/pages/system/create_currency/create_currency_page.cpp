/*
 * Builds the editing form for one currency and keeps it in step with its controller. The
 * constructor assembles two cards and a toolbar, then connects the controller's changed signal to
 * render(), which copies type, flags, preview and error text into the widgets. Input travels the
 * other way through callbacks that hold a QPointer, so one that fires after the controller is gone
 * does nothing. Name and symbol bypass render(), because their fields are handed the controller's
 * own text controllers. The page can also be built without a controller; render() then returns at
 * once.
 */
#include "presentation/pages/system/create_currency/create_currency_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/common/system_currency_types.h"
#include "presentation/pages/system/common/system_flags.h"
#include "presentation/pages/system/create_currency/create_currency_controller.h"
#include "presentation/shared/record/form_lookups.h"
#include "presentation/shared/record/record_save_offer.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_columns.h"
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

CreateCurrencyPage::CreateCurrencyPage(CreateCurrencyController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("createCurrencyPage"));
    const AppLocalizations &loc = AppLocalizations::of();

    // The build functions create the widgets that render() later uses without null checks, so they
    // and buildActions() must run before the first render.
    auto *columns = new OpsFormColumns({buildDetails(), buildFlagCard()});
    m_error = systemErrorLine(QStringLiteral("createCurrencyError"));
    m_shell = new OpsFormShell({columns, m_error}, buildActions());
    if (controller)
        controller->lookups()->showIn(m_shell->errorBanner());
    m_shell->scrollArea()->setFocusPolicy(Qt::NoFocus);
    m_stack = new SystemStateStack(m_shell);
    // The follower needs the toolbar, so it can only be made once the shell exists. It starts from
    // the record shown now and stays empty without a controller, which render() tests for.
    if (controller)
        m_focus.emplace(m_shell->toolbar(), controller->shownRecord());

    // The title is fixed when the page is built.
    const QString title = controller && controller->openedForEdit() ? loc.sysOcEditCurrency() : loc.sysOcAddNewCurrency();
    m_scaffold = systemContentFrame(this, title, m_stack, m_shell, systemReload(controller));

    if (m_controller)
        connect(m_controller, &PageController::changed, this, &CreateCurrencyPage::render);
    // The signal reports later changes only, so this call brings the widgets to the controller's
    // present state.
    render();
}

// Creates the input fields and stores them in members for render(). The callbacks capture the
// local QPointer by value instead of the page, and a missing controller gives the text fields a
// null text controller.
QWidget *CreateCurrencyPage::buildDetails()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<CreateCurrencyController> c = m_controller;

    SystemTextField::Options required;
    required.required = true;
    m_name = new SystemTextField(loc.sysCreateCurrencyName(), c ? c->nameController() : nullptr, required);
    m_name->setObjectName(QStringLiteral("createCurrencyName"));

    // Starts as a copy of the name's options, so the symbol is required too, then adds the 10
    // character limit and left-to-right text whatever direction the interface uses.
    SystemTextField::Options symbol = required;
    symbol.maxLength = CreateCurrencyController::kMaxSymbolLength;
    symbol.textDirection = Qt::LeftToRight;
    m_symbol = new SystemTextField(loc.sysCreateCurrencySymbol() + QLatin1Char(' ') + loc.sysCreateCurrencySymbolMax(),
                                   c ? c->symbolController() : nullptr, symbol);
    m_symbol->setObjectName(QStringLiteral("createCurrencySymbol"));

    m_type = new SystemDropdown(
        loc.sysCreateCurrencyType(), QVariant(0), systemCurrencyTypeItems(),
        [c](const QVariant &type) {
            // An invalid value means that no type is chosen and is stored as 0, the value the
            // dropdown also starts with.
            if (c)
                c->setCurrencyType(type.isValid() ? type.toInt() : 0);
        },
        [](const QVariant &type) { return systemCurrencyTypeLabel(type.toInt()); });
    m_type->setObjectName(QStringLiteral("createCurrencyType"));

    SystemSearchSelect::Options flagOptions;
    flagOptions.allowClear = true;
    // The item list starts empty because the flag ids come with the controller's lookups; render()
    // fills it. Flags are labelled by id, so id 7 reads "#7".
    m_flag = new SystemSearchSelect(
        loc.sysCreateCurrencyFlag(), QVariant(), {},
        [](const QVariant &flag) { return QStringLiteral("#") + QString::number(flag.toLongLong()); },
        [c](const std::optional<QVariant> &flag) {
            // A cleared selection is passed on as nullopt, not as a number, so it cannot be
            // mistaken for a flag with id 0.
            if (c)
                c->pickFlag(flag ? std::optional<qint64>(flag->toLongLong()) : std::nullopt);
        },
        flagOptions);
    m_flag->setObjectName(QStringLiteral("createCurrencyFlag"));
    m_flagThumb = new SystemFlagImage(28);
    m_flagThumb->setObjectName(QStringLiteral("createCurrencyFlagThumb"));
    auto *flagRow = new QWidget;
    auto *flagLine = new QHBoxLayout(flagRow);
    flagLine->setContentsMargins(0, 0, 0, 0);
    // Without stretch the thumbnail keeps its own width, while the select beside it takes the rest
    // of the row.
    flagLine->addWidget(m_flagThumb, 0, Qt::AlignBottom);
    flagLine->addWidget(m_flag, 1);

    return new OpsFormSection(loc.sysOcAddNewCurrency(), {m_name, m_symbol, m_type, flagRow});
}

QWidget *CreateCurrencyPage::buildFlagCard()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<CreateCurrencyController> c = m_controller;
    auto *box = new QWidget;
    // Keeps the box from shrinking to the height of the hint line when no flag is previewed.
    box->setMinimumHeight(120);
    auto *boxLine = new QVBoxLayout(box);
    boxLine->setAlignment(Qt::AlignCenter);
    m_preview = new SystemFlagImage(96);
    m_preview->setObjectName(QStringLiteral("createCurrencyPreview"));
    boxLine->addWidget(m_preview, 0, Qt::AlignHCenter);
    m_previewHint = new PlainLabel(loc.sysCreateCurrencyFlagHint());
    m_previewHint->setAlignment(Qt::AlignCenter);
    m_previewHint->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
    boxLine->addWidget(m_previewHint);

    m_upload = new QPushButton(AppIcons::icon(QStringLiteral("upload"), AppColors::primaryBlue),
                               loc.sysCreateCurrencyUploadFlag());
    m_upload->setObjectName(QStringLiteral("createCurrencyUpload"));
    m_upload->setProperty("kitButton", QStringLiteral("outlined"));
    // Inside a dialog, an auto-default button can be pressed by Enter in another field; turning
    // this off keeps Enter from opening the file picker.
    m_upload->setAutoDefault(false);
    connect(m_upload, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->pickFlagFile());
    });
    return new OpsFormSection(loc.sysCreateCurrencyFlag(), {box, m_upload});
}

// Builds the toolbar row. The shortcut tags mark which buttons stand for the save and new actions
// of the surrounding frame.
QWidget *CreateCurrencyPage::buildActions()
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<CreateCurrencyController> c = m_controller;
    m_save = new CustomButton(ButtonType::greenFill, loc.sysSave(), [c] {
        if (c)
            fireAndForget(c->save());
    });
    m_save->setObjectName(QStringLiteral("createCurrencySave"));
    OpsFormShell::fitToToolbar(m_save);
    FrameShortcuts::tag(m_save->button(), FrameShortcuts::Action::save);
    // The busy look follows saving() and is read again on every changed signal, while render()
    // disables New according to busy().
    if (c)
        m_save->bindBusy(c.data(), &PageController::changed, [c] { return c && c->saving(); });
    m_new = OpsFormShell::textButton(QStringLiteral("add"), loc.sysCreateCurrencyNew(),
                                     QStringLiteral("createCurrencyNew"));
    FrameShortcuts::tag(m_new, FrameShortcuts::Action::newVoucher);
    connect(m_new, &QPushButton::clicked, this, [c] {
        if (c)
            c->resetForm();
    });
    // Must exist before followRecordSave(), which takes both the save button and this hint.
    m_readOnlyHint = recordReadOnlyHint();
    if (c)
        followRecordSave(c.data(), m_save->button(), m_readOnlyHint);
    return OpsFormShell::actionRow({m_new, m_readOnlyHint, m_save});
}

// Reads the heading back from the label inside the scaffold, found by its object name. If no label
// has that name, the result is an empty string, not an error.
QString CreateCurrencyPage::title() const
{
    const auto *label = m_scaffold->findChild<QLabel *>(QStringLiteral("pageTitle"));
    return label ? label->text() : QString();
}

bool CreateCurrencyPage::showsLoadingBody() const
{
    return m_stack->showsLoading();
}

// Pushes the controller's whole visible state into the widgets on every change, without working
// out what changed, so it must stay cheap to repeat.
void CreateCurrencyPage::render()
{
    CreateCurrencyController *c = m_controller;
    if (!c)
        return;
    m_stack->showState(c->loading());
    m_type->setValue(QVariant(c->currencyType()));
    QVariantList flags;
    for (const qint64 id : c->flagIds())
        flags << QVariant(id);
    // The items go in before the value, so the chosen id is set against the current list. An
    // invalid QVariant stands for no flag.
    m_flag->setItems(flags);
    m_flag->setValue(c->selectedFlagId() ? QVariant(*c->selectedFlagId()) : QVariant());
    m_flagThumb->setUrl(systemFlagUrl(c->selectedFlagId()));

    const std::optional<QString> preview = c->flagPreview();
    // An empty preview counts the same as none. Text beginning with "http" is loaded as an
    // address; anything else, such as "flags/sample.png", is read as a local file.
    if (!preview || preview->isEmpty()) {
        m_preview->setUrl({});
        m_previewHint->show();
    } else if (preview->startsWith(QStringLiteral("http"))) {
        m_preview->setUrl(*preview);
        m_previewHint->hide();
    } else {
        m_preview->setLocalFile(*preview);
        m_previewHint->hide();
    }
    m_error->setText(c->errorText());
    m_error->setVisible(!c->errorText().isEmpty());
    m_new->setEnabled(!c->busy());
    // The form opens with the cursor in its first field, and New puts it back there.
    if (!m_focused && !c->loading()) {
        // Set once, so later renders, for example after an error message, do not pull the cursor
        // out of the field being edited.
        m_focused = true;
        m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
    // Runs on every render, so the follower sees both a change of record and whether loading or
    // other work is still going on.
    if (m_focus)
        m_focus->follow(c->shownRecord(), c->loading() || c->busy());
}
