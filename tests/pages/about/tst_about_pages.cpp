/*
 * Drives the pages of the about area through the real router and checks what a user would see and
 * what would leave the app. A fake URL launcher records links instead of opening them, and a test
 * server records requests, so a test can compare exact encoded URIs and show that nothing was
 * sent. One app and one root widget live for the whole run, while the routes, controllers,
 * language, snack bar and recorded data are reset around each data row. Most tests call open() to
 * choose a language and navigate, then find widgets by type or object name and click them.
 * Expected URIs are written out as bytes, so a change to an address or subject must be repeated
 * here.
 */
#include "app_language.h"
#include "app_routes.h"
#include "core/navigation/controller_registry.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "presentation/pages/about/about_contact/about_contact_page.h"
#include "presentation/pages/about/about_delete_account/about_delete_account_page.h"
#include "presentation/pages/about/about_privacy/about_privacy_page.h"
#include "presentation/pages/about/about_terms/about_terms_page.h"
#include "presentation/route_names/about_route_names.h"
#include "presentation/pages/about/common/about_blocks.h"
#include "presentation/pages/about/common/about_contact_info.h"
#include "presentation/pages/about/common/about_links.h"
#include "presentation/pages/about/common/norvalt_legal_copy.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/page/custom_app_bar.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "routes/app_pages.h"
#include "test_app.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

namespace {
// The page and legal tests run once per entry. A language added here also needs its zero digit in
// the map of legalTextsFollowTheirForm_data.
const QStringList kLanguages{"en", "fa", "tr", "ar", "ps", "af"};

// The heading k of a section as the page shows it: its number in the digits
// that start at zero, then the section's own words.
QString heading(const QString &title, int k, char16_t zero)
{
    // Works on the plain decimal number digit by digit, so numbers of two digits also convert: k =
    // 13 with zero 0x0660 gives U+0661 U+0663, "١٣".
    QString text = QString::number(k);
    for (QChar &c : text)
        c = QChar(char16_t(zero + c.digitValue()));
    // The words are taken from the ". " onwards, which drops whatever number the text itself
    // carries and leaves digits later in the title as they are.
    return text + title.mid(title.indexOf(QStringLiteral(". ")));
}

// Gives QCOMPARE an operand with a definite type; a bare {} has none to deduce.
QList<QUrl> noUrls()
{
    return {};
}
} // namespace

// Qt Test runs the private slots in declaration order, with init() and cleanup() around each data
// row. A slot ending in _data feeds the slot of the same name without the suffix, so the two must
// be renamed together.
class TstAboutPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void mailUriEncodesAsRfc6068_data();
    void mailUriEncodesAsRfc6068();
    void pageOpensInEveryLanguage_data();
    void pageOpensInEveryLanguage();
    void legalTextsFollowTheirForm_data();
    void legalTextsFollowTheirForm();
    void unknownLanguageReadsEnglishLegalTexts();
    void contactTilesLaunchLinks_data();
    void contactTilesLaunchLinks();
    void contactFormMailsTrimmedFields_data();
    void contactFormMailsTrimmedFields();
    void addressTileCopiesToClipboard();
    void securityPageMailsAndOpensLegalTexts();
    void websiteButtonOpensTheSite();
    void deletionRequestOpensMailAndSendsNothing();
    void miniCardClampsLongTextAtSevenLines();

private:
    // Returns null when navigation fails, ends on another route, or yields a page that is not a
    // Page, so callers verify the result before using it.
    template<typename Page>
    Page *open(const QString &route, const QString &language = QStringLiteral("en"));
    // Dereferences app, so it is valid only after initTestCase has built it and before
    // cleanupTestCase resets it.
    FakeUrlLauncher &launcher() { return *app->plugins.urlLauncher; }

    // Empty until initTestCase runs. Declared before root, it would be destroyed after root if
    // left to the destructor; cleanupTestCase ends it earlier.
    std::unique_ptr<TestApp> app;
    QWidget root;
    Router &router = Router::instance();
};

void TstAboutPages::initTestCase()
{
    // The app comes first and is shared by all tests. The routes and the snack bar host are then
    // attached to the same root widget, which stays in place from test to test.
    app = std::make_unique<TestApp>();
    attachAppRoutes(root, QSize(900, 1400));
    SnackBarHost::install(&root);
    root.show();
}

void TstAboutPages::init()
{
    app->server.reset();
    // Signing in comes before the request log is cleared, so requests it may cause are not counted
    // by tests that expect an empty log.
    app->signIn();
    app->server.clearRequests();
    // Tests expect exactly one launched link, so links from an earlier row must be gone.
    launcher().launched.clear();
}

void TstAboutPages::cleanup()
{
    // The pages go before the controllers are released, and the language returns to English so
    // that no row inherits the one before it.
    router.clear();
    ControllerRegistry::instance().releaseAll();
    app_language::use(QStringLiteral("en"));
    // The host sits on root, which outlives the pages, so a message still showing would otherwise
    // carry over to the next test.
    if (SnackBarHost::instance())
        SnackBarHost::instance()->dismiss();
    // processEvents() alone does not deliver deferred deletions. This runs last so that objects
    // queued with deleteLater() by the steps above are really gone before the next row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstAboutPages::cleanupTestCase()
{
    // Ends the app here, while root and the rest of the test object still exist.
    app.reset();
}

template<typename Page>
Page *TstAboutPages::open(const QString &route, const QString &language)
{
    // The language is set before navigating, so the page is built with it from the start.
    app_language::use(language);
    if (!router.offAllNamed(route))
        return nullptr;
    // Lets events posted during navigation be handled before a test looks at the page or clicks in
    // it.
    QCoreApplication::processEvents();
    // The route is compared as well, because navigation can succeed and still end elsewhere.
    // Passing QWidget as Page accepts any page class.
    return router.currentRoute() == route ? qobject_cast<Page *>(router.currentPage()) : nullptr;
}

void TstAboutPages::mailUriEncodesAsRfc6068_data()
{
    // An optional keeps "not given" apart from "given but empty"; the first and last rows depend
    // on that difference.
    QTest::addColumn<std::optional<QString>>("subject");
    QTest::addColumn<std::optional<QString>>("body");
    QTest::addColumn<QByteArray>("uri");

    const std::optional<QString> none;
    QTest::newRow("address only, no question mark") << none << none << QByteArray("mailto:team@example.com");
    QTest::newRow("space is %20, never +")
        << std::optional<QString>(QStringLiteral("Security inquiry")) << none
        << QByteArray("mailto:team@example.com?subject=Security%20inquiry");
    // Left raw, & would end the subject and # would start a fragment, cutting the text short. A
    // literal % becomes %25, so it cannot be read as the start of an escape.
    QTest::newRow("delimiters of a query")
        << std::optional<QString>(QStringLiteral("Q&A? #1 = 50% + more")) << none
        << QByteArray("mailto:team@example.com?subject=Q%26A%3F%20%231%20%3D%2050%25%20%2B%20more");
    // The & between subject and body stays raw because it separates the fields. Each \n becomes
    // one %0A, so the blank line in the text gives two in a row.
    QTest::newRow("line breaks are %0A")
        << std::optional<QString>(QStringLiteral("Hi")) << std::optional<QString>(QStringLiteral("a\nb\n\nc"))
        << QByteArray("mailto:team@example.com?subject=Hi&body=a%0Ab%0A%0Ac");
    // Each Persian letter takes two escaped bytes: the first, U+0633, is %D8%B3.
    QTest::newRow("Persian text as UTF-8")
        << std::optional<QString>(QStringLiteral("سلام دنیا")) << none
        << QByteArray("mailto:team@example.com?subject=%D8%B3%D9%84%D8%A7%D9%85%20%D8%AF%D9%86%DB%8C%D8%A7");
    // With no subject, the body follows the question mark directly. The @ inside the body is
    // escaped, unlike the one in the recipient address.
    QTest::newRow("body without subject")
        << none << std::optional<QString>(QStringLiteral("Name: Ali\nEmail: a@b.c"))
        << QByteArray("mailto:team@example.com?body=Name%3A%20Ali%0AEmail%3A%20a%40b.c");
    // The optional holds a null QString, so it counts as given and leaves "?subject=" with nothing
    // after it.
    QTest::newRow("empty subject is still given")
        << std::optional<QString>(QString()) << none << QByteArray("mailto:team@example.com?subject=");
}

void TstAboutPages::mailUriEncodesAsRfc6068()
{
    QFETCH(std::optional<QString>, subject);
    QFETCH(std::optional<QString>, body);
    QFETCH(QByteArray, uri);

    const QString to = QStringLiteral("team@example.com");
    // Compares the encoded bytes, since a readable form of a QUrl may show escapes such as %20
    // decoded.
    QCOMPARE(AboutLinks::mailUri(to, subject, body).toEncoded(), uri);
    // What reaches the system is that same URI.
    AboutLinks::_mail(to, subject, body);
    QCOMPARE(launcher().launched.size(), 1);
    QCOMPARE(launcher().launched.first().toEncoded(), uri);
}

void TstAboutPages::pageOpensInEveryLanguage_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("heroEn");
    QTest::addColumn<QString>("heroFa");

    // The texts are UTF-8 literals, turned into QString when the rows are added. Entries that
    // leave out the last value get a null badgeFa.
    struct Row
    {
        QString route;
        const char *page, *badge, *heroEn, *heroFa;
        const char *badgeFa = nullptr; // none: the badge reads the same in Persian
    };
    // An empty hero means the hero's title is a localised caption (checked against the app bar).
    const Row rows[] = {
        {AboutRoutes::aboutUs, "AboutUsPage", "NORVALT", "Empowering the Future of Digital Exchanges",
         "توانمندسازی آینده صرافیهای دیجیتال", "نوروالت"},
        {AboutRoutes::website, "AboutWebsitePage", "WWW.EXAMPLE.COM", "", ""},
        {AboutRoutes::contact, "AboutContactPage", "CONTACT", "Get In Touch", "تماس با ما", "تماس"},
        {AboutRoutes::security, "AboutSecurityPage", "TRUST", "", "", "اعتماد"},
        {AboutRoutes::privacy, "AboutPrivacyPage", "LEGAL", "", "", "حقوقی"},
        {AboutRoutes::terms, "AboutTermsPage", "LEGAL", "", "", "حقوقی"},
        {AboutRoutes::deleteAccount, "AboutDeleteAccountPage", "ACCOUNT", "Delete Account", "حذف حساب کاربری",
         "حساب کاربری"},
    };
    // Seven pages in six languages give 42 rows, each named after its route and language so a
    // failure shows the pair.
    for (const Row &row : rows) {
        for (const QString &language : kLanguages) {
            QTest::addRow("%s %s", qPrintable(row.route), qPrintable(language))
                << row.route << language << QString::fromUtf8(row.page)
                << QString::fromUtf8(language == QLatin1String("fa") && row.badgeFa ? row.badgeFa : row.badge)
                << QString::fromUtf8(row.heroEn) << QString::fromUtf8(row.heroFa);
        }
    }
}

void TstAboutPages::pageOpensInEveryLanguage()
{
    QFETCH(QString, route);
    QFETCH(QString, language);
    QFETCH(QString, pageClass);
    QFETCH(QString, badge);
    QFETCH(QString, heroEn);
    QFETCH(QString, heroFa);

    // Opened as a plain QWidget because one test body serves seven page classes; the class name
    // below tells them apart.
    QWidget *page = open<QWidget>(route, language);
    QVERIFY(page);
    // className() names the most derived class that has Q_OBJECT, so a page without that macro
    // would report its base class here.
    QCOMPARE(QString::fromLatin1(page->metaObject()->className()), pageClass);
    auto *hero = page->findChild<AboutHeroBlock *>();
    QVERIFY(hero);
    QCOMPARE(hero->badge(), badge);
    // Descriptive texts are Persian for "fa" only; every other language reads English.
    if (!heroEn.isEmpty())
        QCOMPARE(hero->title(), language == QLatin1String("fa") ? heroFa : heroEn);
    // The page title is a caption of the chosen language.
    auto *bar = page->findChild<CustomAppBar *>();
    QVERIFY(bar);
    const auto titles = bar->findChildren<QLabel *>();
    // Any of the seven captions is accepted: this checks the language of the title, while the
    // class name above settles which page it is. The captions are read after open() has switched
    // the language.
    const bool titled = std::any_of(titles.begin(), titles.end(), [](QLabel *label) {
        const AppLocalizations &l10n = AppLocalizations::of();
        const QStringList captions{l10n.aboutUs(), l10n.aboutWebsite(), l10n.aboutContact(), l10n.aboutSecurity(),
                                   l10n.aboutPrivacy(), l10n.aboutTerms(), l10n.aboutDeleteAccount()};
        return captions.contains(label->text());
    });
    QVERIFY(titled);
    // Opening a page sends nothing to the server.
    QVERIFY(app->server.requests().isEmpty());
}

void TstAboutPages::legalTextsFollowTheirForm_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("sections");
    // The zero of the digits the page numbers its headings with: the language's.
    QTest::addColumn<int>("zero");

    // Persian, Dari and Pashto share the digits from U+06F0, while Arabic has its own from U+0660.
    // A language missing here would read as 0 and make every expected heading wrong.
    const QHash<QString, int> zeros{{"en", u'0'},   {"tr", u'0'},   {"fa", 0x06F0},
                                    {"af", 0x06F0}, {"ps", 0x06F0}, {"ar", 0x0660}};
    for (const QString &language : kLanguages) {
        // The section counts, 13 and 15, are the same in every language, so a section added to one
        // text must be added to all six.
        QTest::addRow("privacy %s", qPrintable(language)) << AboutRoutes::privacy << language << 13 << zeros[language];
        QTest::addRow("terms %s", qPrintable(language)) << AboutRoutes::terms << language << 15 << zeros[language];
    }
}

void TstAboutPages::legalTextsFollowTheirForm()
{
    QFETCH(QString, route);
    QFETCH(QString, language);
    QFETCH(int, sections);
    QFETCH(int, zero);

    // One test serves both routes, so the privacy page and the terms page must both derive from
    // AboutLegalPage.
    auto *page = open<AboutLegalPage>(route, language);
    QVERIFY(page);
    const AppLocalizations &l10n = AppLocalizations::of();
    const bool privacy = route.endsWith(QLatin1String("privacy"));
    const QList<AboutSection> &expected = privacy ? NorvaltLegalCopy::privacyFor(language)
                                                  : NorvaltLegalCopy::termsFor(language);
    // A wrong count ends the test here, which keeps the at(k - 1) calls below within the list.
    QCOMPARE(expected.size(), sections);

    auto *hero = page->findChild<AboutHeroBlock *>();
    QCOMPARE(hero->title(), privacy ? l10n.aboutPrivacy() : l10n.aboutTerms());
    // findChildren() follows the order of the child list, so the k-th tile is paired with the k-th
    // section.
    const QList<AboutFaqTile *> tiles = page->findChildren<AboutFaqTile *>();
    QCOMPARE(tiles.size(), sections);
    for (int k = 1; k <= sections; ++k) {
        AboutFaqTile *tile = tiles.at(k - 1);
        const QString title = expected.at(k - 1).title;
        // The text numbers its sections in order.
        QCOMPARE(CalendarPrefs::latinDigits(title.left(title.indexOf(QStringLiteral(". ")))), QString::number(k));
        // The tile shows the language's own digits even if the stored title uses others; the check
        // above therefore compares the stored number in Latin digits.
        QCOMPARE(tile->item().question, heading(title, k, char16_t(zero)));
        QVERIFY(!tile->item().answer.trimmed().isEmpty());
        // Only the first section starts open.
        QCOMPARE(tile->isExpanded(), k == 1);
    }
    // Both texts end with the contact block; its labels are Persian only in the privacy policy of fa and af.
    const bool persianLabels = privacy && (language == QLatin1String("fa") || language == QLatin1String("af"));
    // Three lines: the name, the labelled support address and the labelled site address. For
    // example, the terms in "fa" still end with "Email: " and "Website: ".
    const QString block = QStringLiteral("Norvalt\n") + (persianLabels ? QStringLiteral("ایمیل: ") : QStringLiteral("Email: "))
                          + AboutContactInfo::supportEmail + u'\n'
                          + (persianLabels ? QStringLiteral("وبسایت: ") : QStringLiteral("Website: "))
                          + AboutContactInfo::siteUrl;
    // The block must follow a blank line and be the very end of the text; even a trailing line
    // break would fail.
    QVERIFY(expected.last().body.endsWith(QStringLiteral("\n\n") + block));
    if (!privacy)
        QVERIFY(!expected.first().body.section(u'\n', 0, 0).trimmed().isEmpty()); // the "Last Updated" line

    // The hero's summary is Persian only for "fa", even where the sections are Dari or Pashto.
    QCOMPARE(AboutLinks::_isFa(), language == QLatin1String("fa"));
}

void TstAboutPages::unknownLanguageReadsEnglishLegalTexts()
{
    // Compares addresses, not contents: an unknown code must return the same stored list as "en",
    // so both functions have to return references to lasting objects.
    QCOMPARE(&NorvaltLegalCopy::privacyFor(QStringLiteral("de")), &NorvaltLegalCopy::privacyFor(QStringLiteral("en")));
    QCOMPARE(&NorvaltLegalCopy::termsFor(QStringLiteral("de")), &NorvaltLegalCopy::termsFor(QStringLiteral("en")));
    // Equal addresses do not show which language was chosen; these literal texts pin it to
    // English.
    QCOMPARE(NorvaltLegalCopy::privacyFor(QStringLiteral("en")).first().title, QStringLiteral("1. Introduction"));
    QCOMPARE(NorvaltLegalCopy::termsFor(QStringLiteral("en")).first().body.section(u'\n', 0, 0),
             QStringLiteral("Last Updated: March 4, 2026"));
    // Dari has its own texts, not the Persian ones.
    QVERIFY(NorvaltLegalCopy::privacyFor(QStringLiteral("af")).at(1).body
            != NorvaltLegalCopy::privacyFor(QStringLiteral("fa")).at(1).body);
}

void TstAboutPages::contactTilesLaunchLinks_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("uri");
    QTest::addColumn<QString>("glyph");

    // The shown value comes from the shared constant, but the URI is spelled out. Qt Test converts
    // the plain literal for the glyph to QString, matching the column type.
    QTest::newRow("sales mail") << QStringLiteral("Email") << AboutContactInfo::salesEmail
                                << QByteArray("mailto:sales@example.com") << "mail_outline";
    QTest::newRow("support mail") << QStringLiteral("Support") << AboutContactInfo::supportEmail
                                  << QByteArray("mailto:support@example.com") << "support_agent";
    QTest::newRow("phone without spaces, + kept") << QStringLiteral("Phone") << AboutContactInfo::phone
                                                  << QByteArray("tel:+15550100199") << "phone_outlined";
    // Takes only the digits of the number, whereas the tel: link above keeps its plus sign.
    QTest::newRow("chat link without +") << QStringLiteral("WhatsApp") << AboutContactInfo::whatsappNumber
                                         << QByteArray("https://wa.me/15550100198") << "chat_bubble_outline";
    QTest::newRow("telegram") << QStringLiteral("Telegram") << QStringLiteral("@norvalt_example")
                              << QByteArray("https://t.me/norvalt_example") << "send_outlined";
    QTest::newRow("instagram") << QStringLiteral("Instagram") << QStringLiteral("@norvalt.example")
                               << QByteArray("https://www.instagram.com/norvalt.example")
                               << "photo_camera_outlined";
}

void TstAboutPages::contactTilesLaunchLinks()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QByteArray, uri);
    QFETCH(QString, glyph);

    auto *page = open<AboutContactPage>(AboutRoutes::contact);
    QVERIFY(page);
    const QList<AboutContactTile *> tiles = page->findChildren<AboutContactTile *>();
    // The six link tiles of the data rows plus the address tile, which copies its text instead of
    // opening a link.
    QCOMPARE(tiles.size(), 7);
    // The tile is found by its English label, which works because open() uses "en" by default.
    auto it = std::find_if(tiles.begin(), tiles.end(), [&](AboutContactTile *t) { return t->label() == label; });
    QVERIFY(it != tiles.end());
    QCOMPARE((*it)->value(), value);
    QCOMPARE((*it)->glyph(), glyph);
    // A matching name is not enough: the icon set must also know the glyph.
    QVERIFY(AppIcons::hasGlyph(glyph));
    QTest::mouseClick(*it, Qt::LeftButton);
    QCOMPARE(launcher().launched.size(), 1);
    QCOMPARE(launcher().launched.first().toEncoded(), uri);
}

void TstAboutPages::contactFormMailsTrimmedFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("body");

    // Decoded, this is "Name: ", "Email: " and an empty line. The labels and their trailing spaces
    // stay even when the fields are empty.
    QTest::newRow("empty form still opens a mail") << QString() << QString() << QString()
                                                   << QByteArray("Name%3A%20%0AEmail%3A%20%0A%0A");
    // Only the outer white space goes: the message loses its first and last line breaks but keeps
    // the one before "Thanks".
    QTest::newRow("fields are trimmed") << QStringLiteral("  Sara K  ") << QStringLiteral(" sara@example.org ")
                                        << QStringLiteral("\n Rates & fees?\nThanks \n")
                                        << QByteArray("Name%3A%20Sara%20K%0AEmail%3A%20sara%40example.org%0A%0A"
                                                      "Rates%20%26%20fees%3F%0AThanks");
}

void TstAboutPages::contactFormMailsTrimmedFields()
{
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, message);
    QFETCH(QByteArray, body);

    auto *page = open<AboutContactPage>(AboutRoutes::contact);
    QVERIFY(page);
    const QList<SystemTextField *> fields = page->findChildren<SystemTextField *>();
    // The fields are used by position: name, then email, then message.
    QCOMPARE(fields.size(), 3);
    QTest::keyClicks(fields.at(0)->lineEdit(), name);
    QTest::keyClicks(fields.at(1)->lineEdit(), email);
    // The message contains line breaks, so it is set whole through its controller instead of being
    // typed into a line edit.
    page->messageController()->setText(message);
    // The controller holds the typed text with its outer spaces, so trimming must happen while the
    // mail is built and not in the field.
    QCOMPARE(page->nameController()->text(), name);

    QTest::mouseClick(page->sendButton()->button(), Qt::LeftButton);
    QCOMPARE(launcher().launched.size(), 1);
    // The recipient and subject are fixed; the data row supplies only the body, already
    // percent-encoded.
    QCOMPARE(launcher().launched.first().toEncoded(),
             QByteArray("mailto:sales@example.com?subject=Contact%20from%20Norvalt%20mobile%20app&body=") + body);
    // The form keeps what was typed.
    QCOMPARE(page->nameController()->text(), name);
    QVERIFY(app->server.requests().isEmpty());
}

void TstAboutPages::addressTileCopiesToClipboard()
{
    // Both languages run inside one test, so init() and cleanup() do not run between them. The
    // snack bar and clipboard are therefore reset by hand, or leftovers from the first pass could
    // satisfy the second.
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("fa")}) {
        auto *page = open<AboutContactPage>(AboutRoutes::contact, language);
        QVERIFY(page);
        SnackBarHost::instance()->dismiss();
        QGuiApplication::clipboard()->clear();
        const QList<AboutContactTile *> tiles = page->findChildren<AboutContactTile *>();
        // The address is expected as the last tile; the label check confirms that it is the right
        // one.
        AboutContactTile *address = tiles.last();
        QCOMPARE(address->label(), AppLocalizations::of().aboutAddress());
        const QString expected = language == QLatin1String("fa") ? AboutContactInfo::officeAddressFa
                                                                 : AboutContactInfo::officeAddressEn;
        QCOMPARE(address->value(), expected);
        QTest::mouseClick(address, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(SnackBarHost::instance()->currentMessage(), AppLocalizations::of().aboutCopied());
        // Copying must not open a link as well.
        QCOMPARE(launcher().launched, noUrls());
    }
}

void TstAboutPages::securityPageMailsAndOpensLegalTexts()
{
    QWidget *page = open<QWidget>(AboutRoutes::security);
    QVERIFY(page);
    auto *tile = page->findChild<AboutContactTile *>();
    QCOMPARE(tile->value(), AboutContactInfo::securityEmail);
    QTest::mouseClick(tile, Qt::LeftButton);
    QCOMPARE(launcher().launched.size(), 1);
    QCOMPARE(launcher().launched.first().toEncoded(),
             QByteArray("mailto:security@example.com?subject=Security%20inquiry"));

    // The buttons are found by object name, so renaming them in the page breaks this lookup.
    QTest::mouseClick(page->findChild<CustomButton *>(QStringLiteral("visitTerms"))->button(), Qt::LeftButton);
    QCOMPARE(router.currentRoute(), AboutRoutes::terms);
    // The page pointer is used again after going back, so opening the terms must keep the security
    // page alive beneath them.
    QVERIFY(router.back());
    QTest::mouseClick(page->findChild<CustomButton *>(QStringLiteral("visitPrivacy"))->button(), Qt::LeftButton);
    QCOMPARE(router.currentRoute(), AboutRoutes::privacy);
}

void TstAboutPages::websiteButtonOpensTheSite()
{
    QWidget *page = open<QWidget>(AboutRoutes::website);
    QVERIFY(page);
    auto *card = page->findChild<AboutSectionCard *>();
    QCOMPARE(card->title(), QStringLiteral("www.example.com"));
    QTest::mouseClick(page->findChild<CustomButton *>(QStringLiteral("openWebsite"))->button(), Qt::LeftButton);
    // Comparing the whole list checks the address and that it was opened exactly once.
    QCOMPARE(launcher().launched, QList<QUrl>{QUrl(AboutContactInfo::siteUrl)});
}

void TstAboutPages::deletionRequestOpensMailAndSendsNothing()
{
    auto *page = open<AboutDeleteAccountPage>(AboutRoutes::deleteAccount);
    QVERIFY(page);
    QTest::mouseClick(page->requestButton()->button(), Qt::LeftButton);
    QCOMPARE(launcher().launched.size(), 1);
    QCOMPARE(launcher().launched.first().toEncoded(),
             QByteArray("mailto:security@example.com?subject=Account%20deletion%20request"));
    // The request only opens a mail: the user stays on the same route and on the same page object.
    QCOMPARE(router.currentRoute(), AboutRoutes::deleteAccount);
    QCOMPARE(router.currentPage(), page);
    // The barrier comes before the check for an empty log, since a look straight after the click
    // could miss a request still on its way.
    QVERIFY(app->requestBarrier());
    QVERIFY(app->server.requests().isEmpty());
}

void TstAboutPages::miniCardClampsLongTextAtSevenLines()
{
    const QString shortText = QStringLiteral("Short mission.");
    // Forty words joined by spaces make 279 characters. Seven lines would need about 40 characters
    // each, more than a card 160 pixels wide holds at an ordinary font size.
    const QString longText = QStringList(40, QStringLiteral("ledger")).join(u' ');
    // The cards have no parent, so each is its own window and is destroyed when the test returns.
    AboutMiniCard shortCard(QStringLiteral("Mission"), shortText);
    AboutMiniCard longCard(QStringLiteral("Vision"), longText);
    for (AboutMiniCard *card : {&shortCard, &longCard}) {
        card->resize(160, AboutMiniCard::kHeight);
        card->show();
        // The height must be the same for both cards, however long the text is.
        QCOMPARE(card->height(), AboutMiniCard::kHeight);
    }
    // The text is wrapped to the real width, so the clamping is read only once the window is up
    // and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&longCard));
    QVERIFY(!shortCard.body()->isClamped());
    QVERIFY(longCard.body()->isClamped());
    const int lineHeight = longCard.body()->fontMetrics().lineSpacing();
    // The label must ask for exactly the height of its allowed lines, not for that of the full
    // text.
    QCOMPARE(longCard.body()->heightForWidth(longCard.body()->width()), AboutMiniCard::kMaxLines * lineHeight);
}

// Creates the application object before the test object, which the QWidget member root needs. The
// moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstAboutPages)
#include "tst_about_pages.moc"
