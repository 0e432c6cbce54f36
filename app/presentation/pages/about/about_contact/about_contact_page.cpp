/*
 * Lays out the contact page: a hero block, a message form and one tile per way to reach the
 * publisher. The three TextControllers hold what is typed; on a click the send button reads them,
 * messageBody joins them and AboutLinks::_mail receives the result. The tiles pass a mail, phone
 * or web target to AboutLinks, except the address tile, which copies its text to the clipboard.
 * Texts are read in the constructor, so they are in the language current when the page is built.
 */
#include "presentation/pages/about/about_contact/about_contact_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/about/common/about_blocks.h"
#include "presentation/pages/about/common/about_contact_info.h"
#include "presentation/pages/about/common/about_copy.h"
#include "presentation/pages/about/common/about_links.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

AboutContactPage::AboutContactPage(QWidget *parent)
    : QWidget(parent)
    , _nameCtrl(new TextController(this))
    , _emailCtrl(new TextController(this))
    , _messageCtrl(new TextController(this))
{
    const AppLocalizations &l10n = AppLocalizations::of();
    const bool fa = AboutLinks::_isFa();
    const AboutCopy &copy = AboutCopy::of(fa);
    using Info = AboutContactInfo;

    SystemTextField::Options email;
    email.keyboardType = SystemTextField::KeyboardType::email;
    SystemTextField::Options message;
    message.maxLines = 5;
    // Made without a parent; the section card below adopts it.
    m_send = new CustomButton(ButtonType::greenFill, l10n.aboutSendMessage(), [this] { _send(); });
    m_send->setObjectName(QStringLiteral("sendMessage"));
    QList<QWidget *> items{
        new AboutHeroBlock(copy.contactHeroTitle, copy.contactHeroSubtitle, copy.badgeContact),
        new AboutSectionCard(l10n.aboutSendMessage(),
                             {new SystemTextField(l10n.aboutName(), _nameCtrl),
                              new SystemTextField(l10n.aboutEmail(), _emailCtrl, email),
                              new SystemTextField(l10n.aboutMessage(), _messageCtrl, message), m_send}),
    };

    // The phone link takes the number without spaces while the tile shows it as written: "+1 555
    // 0100" is dialled as "+15550100".
    QString phoneLink = Info::phone;
    phoneLink.remove(u' ');
    // The WhatsApp link wants the number without its plus sign. Only the plus is taken out, so the
    // constant itself must hold no spaces or dashes.
    QString whatsapp = Info::whatsappNumber;
    whatsapp.remove(u'+');
    // The tile's callback captures this copy, so the text put on the clipboard is the one shown.
    const QString address = fa ? Info::officeAddressFa : Info::officeAddressEn;
    // The inner lambda holds its own copy of url, because it runs after this constructor and its
    // local strings are gone.
    const auto launch = [](const QString &url) { return [url] { AboutLinks::_launch(url); }; };
    items << new AboutContactTile(QStringLiteral("mail_outline"), l10n.aboutEmail(), Info::salesEmail,
                                  [] { AboutLinks::_mail(Info::salesEmail); })
          << new AboutContactTile(QStringLiteral("support_agent"), l10n.aboutSupport(), Info::supportEmail,
                                  [] { AboutLinks::_mail(Info::supportEmail); })
          << new AboutContactTile(QStringLiteral("phone_outlined"), l10n.aboutPhone(), Info::phone,
                                  launch(QStringLiteral("tel:") + phoneLink))
          << new AboutContactTile(QStringLiteral("chat_bubble_outline"), QStringLiteral("WhatsApp"), Info::whatsappNumber,
                                  launch(QStringLiteral("https://wa.me/") + whatsapp))
          << new AboutContactTile(QStringLiteral("send_outlined"), QStringLiteral("Telegram"), u'@' + Info::telegramHandle,
                                  launch(QStringLiteral("https://t.me/") + Info::telegramHandle))
          << new AboutContactTile(QStringLiteral("photo_camera_outlined"), QStringLiteral("Instagram"), u'@' + Info::instagramHandle,
                                  launch(QStringLiteral("https://www.instagram.com/") + Info::instagramHandle))
          << new AboutContactTile(QStringLiteral("location_on_outlined"), l10n.aboutAddress(), address,
                                  [this, address] { copyAddress(address); });
    AboutBlocks::framePage(this, l10n.aboutContact(), items, qRound(AppDimens::current().space12));
}

// Gives two captioned lines, an empty line, then the message. For " Ann ", no e-mail and "Hi" the
// lines are "Name: Ann", "Email: ", "" and "Hi": a caption stays even when its field is empty.
QString AboutContactPage::messageBody(const QString &name, const QString &email, const QString &message)
{
    return QStringList{QStringLiteral("Name: ") + name.trimmed(), QStringLiteral("Email: ") + email.trimmed(),
                       QString(), message.trimmed()}
        .join(u'\n');
}

// Subject and captions are fixed English, whatever language the page is shown in.
void AboutContactPage::_send()
{
    AboutLinks::_mail(AboutContactInfo::salesEmail, QStringLiteral("Contact from Norvalt mobile app"),
                      messageBody(_nameCtrl->text(), _emailCtrl->text(), _messageCtrl->text()));
}

void AboutContactPage::copyAddress(const QString &address)
{
    // Turns null if the page is deleted while setText runs, for instance by code that reacts to
    // the clipboard's change signal.
    QPointer<AboutContactPage> page = this;
    QGuiApplication::clipboard()->setText(address);
    // The copy is done when setText returns; a page closed meanwhile shows nothing.
    if (page)
        AboutLinks::_snack(page, AppLocalizations::of().aboutCopied());
}
