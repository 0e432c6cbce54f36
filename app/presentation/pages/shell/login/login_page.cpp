/*
 * Lays out the sign-in form in a scrollable, centred column and ties it to LoginPageController.
 * The fields share the controller's text controllers, while the eye, the check box and the button
 * call its methods. Each change signal from the controller runs render, which copies error texts,
 * password masking, the remember flag and the busy state back into the widgets. Enter moves from
 * the address to the login name to the password, and from there it submits. Callbacks hold guarded
 * pointers, so they do nothing once the controller is gone.
 */
#include "presentation/pages/shell/login/login_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/shell/login/login_page_controller.h"
#include "presentation/pages/shell/splash/splash_page.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/plain_label.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr QRgb kBrandBlue = AppColors::lightBlue;

// An eye drawn in the brand blue; crossed out when the text is shown.
QIcon eyeIcon(bool crossed)
{
    // The coordinates below assume this 24 by 24 canvas, so a new size means new points.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(kBrandBlue), 2));
    QPainterPath outline;
    outline.moveTo(2, 12);
    // The control point pulls the curve only halfway: from y 12 towards y 2 the lid peaks at y 7,
    // and the lower one bottoms out at y 17, leaving room for the pupil of radius 3.
    outline.quadTo(12, 2, 22, 12);
    outline.quadTo(12, 22, 2, 12);
    painter.drawPath(outline);
    painter.setBrush(QColor::fromRgba(kBrandBlue));
    painter.drawEllipse(QPointF(12, 12), 3, 3);
    if (crossed)
        painter.drawLine(4, 20, 20, 4);
    return QIcon(pixmap);
}
} // namespace

LoginPage::LoginPage(LoginPageController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("loginPage"));
    setAutoFillBackground(true);
    // One white palette serves both the page and the scrolled content, which paints its own
    // background.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    const AppLocalizations &l10n = AppLocalizations::of();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The wheel scrolls it; the keyboard goes straight to the fields.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);

    auto *content = new QWidget(scroll);
    content->setAutoFillBackground(true);
    content->setPalette(pal);
    scroll->setWidget(content);
    auto *centre = new QHBoxLayout(content);
    auto *columnWidget = new QWidget(content);
    // In a narrow window the column takes the full width; past 420 pixels it stops growing and the
    // stretches on both sides share the rest, which keeps it centred.
    columnWidget->setMaximumWidth(420);
    centre->addStretch();
    centre->addWidget(columnWidget, 1);
    centre->addStretch();
    auto *column = new QVBoxLayout(columnWidget);
    const AppDimens &dimens = AppDimens::current();
    column->setSpacing(qRound(dimens.space8));
    column->addStretch();

    auto *title = new PlainLabel(SplashPage::productName(), columnWidget);
    title->setObjectName(QStringLiteral("loginTitle"));
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::Black);
    // The lower bound of 1 is there because Qt does not accept a pixel size of zero or less. A
    // text70 of 60 gives a title of 33 pixels.
    titleFont.setPixelSize(qMax(1, qRound(0.55 * dimens.text70)));
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kBrandBlue).name()));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto *subtitle = new PlainLabel(l10n.loginSubtitle(), columnWidget);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    column->addSpacing(qRound(dimens.space16));

    // Without a controller the three pointers are null and the form is still built, only with
    // nothing behind it.
    TextController *url = controller ? controller->urlController.data() : nullptr;
    TextController *loginname = controller ? controller->loginnameController.data() : nullptr;
    TextController *password = controller ? controller->passwordController.data() : nullptr;

    SystemTextField::Options urlOptions;
    urlOptions.keyboardType = SystemTextField::KeyboardType::email;
    // The next field does not exist yet at this point. The lambda captures the page and reads the
    // member when Enter is pressed, by which time it is set.
    urlOptions.onSubmitted = [this] {
        if (m_loginname)
            m_loginname->lineEdit()->setFocus();
    };
    m_url = new SystemTextField(l10n.accountingUrl(), url, urlOptions, columnWidget);
    _decoration(m_url, l10n.accountingUrlHint());
    column->addWidget(m_url);
    m_urlError = errorLabel(QStringLiteral("urlError"));
    column->addWidget(m_urlError);

    SystemTextField::Options loginnameOptions;
    loginnameOptions.onSubmitted = [this] {
        if (m_password)
            m_password->lineEdit()->setFocus();
    };
    m_loginname = new SystemTextField(l10n.loginname(), loginname, loginnameOptions, columnWidget);
    _decoration(m_loginname, l10n.loginnameHint());
    column->addWidget(m_loginname);
    m_loginnameError = errorLabel(QStringLiteral("loginnameError"));
    column->addWidget(m_loginnameError);

    // Copied into the callbacks below in place of a raw pointer, since the widgets can outlive the
    // controller.
    const QPointer<LoginPageController> guard = m_controller;
    SystemTextField::Options passwordOptions;
    passwordOptions.obscureText = true;
    passwordOptions.onSubmitted = [guard] {
        if (guard)
            fireAndForget(guard->submit());
    };
    m_password = new SystemTextField(l10n.loginPassword(), password, passwordOptions, columnWidget);
    _decoration(m_password, l10n.passwordHint());
    // The open eye is just a starting icon; render picks the icon and the enabled state from the
    // controller.
    m_eye = m_password->lineEdit()->addAction(eyeIcon(false), QLineEdit::TrailingPosition);
    m_eye->setObjectName(QStringLiteral("passwordEye"));
    connect(m_eye, &QAction::triggered, this, [guard] {
        if (guard)
            guard->togglePassword();
    });
    column->addWidget(m_password);
    m_passwordError = errorLabel(QStringLiteral("passwordError"));
    column->addWidget(m_passwordError);

    m_remember = new QCheckBox(l10n.rememberMe(), columnWidget);
    m_remember->setObjectName(QStringLiteral("rememberMe"));
    connect(m_remember, &QCheckBox::stateChanged, this, [guard](int state) {
        // Only an explicit untick counts as "off".
        if (guard)
            guard->setRememberMe(state != Qt::Unchecked);
    });
    column->addWidget(m_remember);

    m_button = new CustomButton(ButtonType::greenFill, l10n.login(), [guard] {
        if (guard)
            fireAndForget(guard->submit());
    }, std::nullopt, false, std::nullopt, columnWidget);
    m_button->setObjectName(QStringLiteral("loginButton"));
    column->addWidget(m_button);
    column->addStretch();

    // Reading order (mirrored by the layout in right-to-left languages).
    QWidget::setTabOrder(m_url->lineEdit(), m_loginname->lineEdit());
    // The tab chain is built pairwise, so each call must start with the widget that ended the one
    // before.
    QWidget::setTabOrder(m_loginname->lineEdit(), m_password->lineEdit());
    QWidget::setTabOrder(m_password->lineEdit(), m_remember);
    // The chain ends at the inner button, as that is the widget used for the keyboard here and in
    // eventFilter.
    QWidget::setTabOrder(m_remember, m_button->button());
    // Enter on the focused check box or button signs in, as it does in the password field.
    m_remember->installEventFilter(this);
    m_button->button()->installEventFilter(this);

    if (controller)
        connect(controller, &PageController::changed, this, &LoginPage::render);
    // Has to come after all the widgets are created, because render uses them without null checks.
    // It brings in state the controller had before the signal was connected.
    render();

    // The cursor starts in the first field still to fill; the router hands it the focus.
    SystemTextField *first = m_password;
    // Blank means empty after trimming. With an address filled in and no login name the cursor
    // goes to the login name; with both filled it goes to the password, even if that is filled
    // too.
    if (m_url->lineEdit()->text().trimmed().isEmpty())
        first = m_url;
    else if (m_loginname->lineEdit()->text().trimmed().isEmpty())
        first = m_loginname;
    first->lineEdit()->setFocus();
}

bool LoginPage::eventFilter(QObject *watched, QEvent *event)
{
    // The filters are installed at the end of the constructor, so m_button is set whenever this
    // comparison runs.
    if (event->type() == QEvent::KeyPress && (watched == m_remember || watched == m_button->button())) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
        // tested.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_controller) {
            fireAndForget(m_controller->submit());
            // Consumes the key press so that the check box or button does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LoginPage::_decoration(SystemTextField *field, const QString &hint)
{
    QLineEdit *edit = field->lineEdit();
    edit->setPlaceholderText(hint);
    // The placeholder %1 receives the brand blue as #rrggbb, and only the focused border uses it.
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #BFE3F5; "
                                       "border-radius: 10px; padding: 8px 10px; }"
                                       "QLineEdit:focus { border: 1px solid %1; }")
                            .arg(QColor::fromRgba(kBrandBlue).name()));
}

// The label starts as a child of the page and moves to the column's widget when the caller adds it
// to the layout. Being hidden, it takes up no room until render has a message for it.
QLabel *LoginPage::errorLabel(const QString &name)
{
    auto *label = new PlainLabel(this);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: #DC2626;"));
    label->setWordWrap(true);
    label->hide();
    return label;
}

// Can be run any number of times, since it only copies state from the controller and sends nothing
// back.
void LoginPage::render()
{
    LoginPageController *controller = m_controller;
    if (!controller)
        return;
    const auto showError = [](QLabel *label, const QString &text) {
        // An empty message hides the label, so a corrected field loses its error at the next
        // check.
        label->setText(text);
        label->setVisible(!text.isEmpty());
    };
    showError(m_urlError, controller->formKey.urlError);
    showError(m_loginnameError, controller->formKey.loginnameError);
    showError(m_passwordError, controller->formKey.passwordError);

    const bool hidden = controller->passwordHidden();
    m_password->lineEdit()->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    // The icon is the reverse of the masking: hidden text shows the plain eye, readable text the
    // crossed one.
    m_eye->setIcon(eyeIcon(!hidden));
    m_eye->setEnabled(controller->canRevealPassword());

    if (m_remember->isChecked() != controller->rememberMe()) {
        // Without the blocker, setChecked would fire stateChanged and send the controller's own
        // value back to it.
        const QSignalBlocker block(m_remember);
        m_remember->setChecked(controller->rememberMe());
    }
    m_button->setBusy(controller->busy());
}
