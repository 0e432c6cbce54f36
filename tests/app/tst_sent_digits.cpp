// What a Persian clerk on either calendar sends the server is written in
// ASCII digits, whatever the pages show: every route opened (its queries and
// searches), every voucher form with its figures, codes and numbers typed in
// Persian digits and saved (its lookups, checks and body, whose figures are
// those typed), and the record forms that hold codes (an ID, a postal code,
// an account number, a phone).

#include "app_language.h"
#include "core/navigation/router.h"
#include "dev_fixtures_window.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/shell_route_names.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "routes/app_pages.h"
#include "test_shard.h"
#include "voucher_form_routes.h"

#include <QAbstractButton>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QLineEdit>
#include <QtTest>

using voucher_forms::FillStep;
using voucher_forms::VoucherFormRoute;

namespace {
// The calendars a Persian clerk may work in, as the calendar page keeps them.
const std::pair<const char *, int> kCalendars[] = {{"Jalali", 0}, {"Gregorian", 1}};

// The first Persian or Arabic-Indic digit of a text, with what stands around it.
QString foreignDigit(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if ((c >= 0x06F0 && c <= 0x06F9) || (c >= 0x0660 && c <= 0x0669))
            return text.mid(qMax<qsizetype>(0, i - 30), 60);
    }
    return {};
}

// Every request sent so far whose path, query or body carries such a digit.
QStringList foreignDigitRequests(const FakeServer &server)
{
    QStringList found;
    for (const RecordedRequest &request : server.requests()) {
        const QString parts[] = {request.path, request.query.toString(QUrl::FullyDecoded),
                                 QString::fromUtf8(request.body)};
        for (const QString &part : parts) {
            if (const QString near = foreignDigit(part); !near.isEmpty()) {
                found << QStringLiteral("%1 %2: \"%3\"").arg(QString::fromLatin1(request.method), request.path, near);
                break;
            }
        }
    }
    return found;
}

// The Persian captions of a field the walk names in English ("Amount *"):
// the Persian text of every key that reads so in English.
QStringList persianCaptions(const QString &english)
{
    const bool required = english.endsWith(QStringLiteral(" *"));
    const QString bare = required ? english.chopped(2) : english;
    const std::unique_ptr<AppLocalizations> en = lookupAppLocalizations(QStringLiteral("en"));
    const std::unique_ptr<AppLocalizations> fa = lookupAppLocalizations(QStringLiteral("fa"));
    QStringList captions;
    for (int i = 0; i < AppLocalizations::keyCount(); ++i) {
        const char *key = AppLocalizations::keyName(i);
        if (en->text(key) != bare)
            continue;
        const QString caption = fa->text(key) + (required ? QStringLiteral(" *") : QString());
        if (!captions.contains(caption))
            captions << caption;
    }
    return captions;
}

// A figure, code or number typed into a voucher form, where its body carries
// it ("saleVoucher.rate", "trans.0.debit") and as what: the walk's English
// text, read as the server reads it.
struct SentFigure
{
    const char *path;
    QJsonValue value;
};

// What each voucher form of the walk must send for what was typed.
const QHash<QString, QList<SentFigure>> &typedFigures()
{
    static const QHash<QString, QList<SentFigure>> figures{
        {QStringLiteral("buy/sell"), {{"saleBuyVoucher.amount", 1234}, {"saleBuyVoucher.rate", 4}}},
        {QStringLiteral("cash buy/sell"), {{"amount", 1234}, {"rate", 4}}},
        {QStringLiteral("double buy/sell"),
         {{"saleVoucher.amount", 1234}, {"saleVoucher.rate", 4}, {"buyVoucher.rate", 5}}},
        {QStringLiteral("send remittance"), {{"saleVoucher.amount", 1234}}},
        {QStringLiteral("receive remittance"), {{"remitId", 42}, {"buyVoucher.amount", 1234}}},
        {QStringLiteral("send remittance to account"), {{"saleVoucher.amount", 1234}}},
        {QStringLiteral("receive cash"), {{"amount", 1234}}},
        {QStringLiteral("pay cash"), {{"amount", 1234}}},
        {QStringLiteral("receive cheque"),
         {{"number", "778"}, {"accountnumber", "IR-55"}, {"branchcode", "012"}, {"amount", 1234}}},
        {QStringLiteral("pay cheque"), {{"amount", 1234}}},
        {QStringLiteral("bank deposit"), {{"bankBranch", 12}, {"bankVoucher", "TX-1"}, {"amount", 1234}}},
        {QStringLiteral("bank pay"), {{"accVoucher", "P-7"}, {"amount", 1234}}},
        {QStringLiteral("bank to bank"),
         {{"saleVoucher.amount", 1234}, {"saleVoucher.rate", 3}, {"saleVoucher.againstBaseRate", 1.5},
          {"accVoucher", "T-9"}}},
        {QStringLiteral("transfer to account"), {{"amount", 1234}}},
        {QStringLiteral("pay for us"), {{"amount", 1234}}},
        {QStringLiteral("bank transfer request"), {{"payBankAcc", "IR-7"}, {"amount", 1234}}},
        {QStringLiteral("payment order"), {{"amount", 1234}}},
        {QStringLiteral("receive order"), {{"amount", 1234}}},
        {QStringLiteral("partner commission"), {{"lines.0.amount", 1234}}},
        {QStringLiteral("journal voucher"), {{"trans.0.debit", 1234}, {"trans.1.credit", 1234}}},
    };
    return figures;
}

// Each figure the body does not carry as typed: where, and what it carries.
QStringList figuresNotAsTyped(const QJsonObject &body, const QList<SentFigure> &figures)
{
    QStringList wrong;
    if (figures.isEmpty())
        wrong << QStringLiteral("no typed figure listed for this form");
    for (const SentFigure &figure : figures) {
        QJsonValue at(body);
        for (const QString &step : QString::fromLatin1(figure.path).split(QLatin1Char('.'))) {
            bool index = false;
            const int row = step.toInt(&index);
            at = index ? at.toArray().at(row) : at.toObject().value(step);
        }
        const bool same = figure.value.isDouble() ? at.isDouble() && at.toDouble() == figure.value.toDouble()
                                                  : at == figure.value;
        if (!same) {
            wrong << QStringLiteral("%1: sent %2, typed %3")
                         .arg(QString::fromLatin1(figure.path),
                              QString::fromUtf8(QJsonDocument(QJsonArray{at}).toJson(QJsonDocument::Compact)),
                              QString::fromUtf8(QJsonDocument(QJsonArray{figure.value}).toJson(QJsonDocument::Compact)));
        }
    }
    return wrong;
}

// A figure typed on a Persian keyboard.
QString persianDigits(QString text)
{
    for (QChar &c : text) {
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(0x06F0 + (c.unicode() - u'0')));
    }
    return text;
}

// Types the text into the field as a Persian keyboard does, over what it held.
bool typePersian(SystemTextField *field, const QString &text)
{
    QLineEdit *edit = field ? field->lineEdit() : nullptr;
    if (!edit)
        return false;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    return !edit->text().isEmpty();
}

// The pay cheque form's leaf, as the walk picks it; the form takes it once
// the picking has ended, and its button then names it.
bool pickFirstLeaf(QWidget *page)
{
    QAbstractButton *leaf = voucher_forms::namedButton(page, QStringLiteral("ccLeafButton"));
    const QString before = leaf ? leaf->text() : QString();
    return voucher_forms::pickFirstLeaf(page) && QTest::qWaitFor([leaf, before] { return leaf->text() != before; });
}

// The fields a clerk types words into (a subject, a name): their text is the
// clerk's own and goes as typed, whatever its digits.
bool freeText(const QString &caption)
{
    static const QStringList captions{QStringLiteral("Subject *"), QStringLiteral("Beneficiary *"),
                                      QStringLiteral("Remitter *"), QStringLiteral("Account owner name"),
                                      QStringLiteral("Branch name"), QStringLiteral("Full name *"),
                                      QStringLiteral("Account owner *")};
    return captions.contains(caption);
}

// The step a Persian clerk takes for the walk's English one: every figure,
// code and number typed in Persian digits, words as they are.
FillStep inPersian(const FillStep &step)
{
    if (step.kind == FillStep::custom && step.target == QLatin1String("cheque leaf"))
        return voucher_forms::customStep(step.target, pickFirstLeaf);
    if (step.kind != FillStep::choose && step.kind != FillStep::type)
        return step;
    const QStringList captions = persianCaptions(step.target);
    const QString typed = freeText(step.target) ? step.text : persianDigits(step.text);
    return voucher_forms::customStep(step.target, [step, captions, typed](QWidget *page) {
        for (const QString &caption : captions) {
            if (step.kind == FillStep::choose) {
                if (auto *select = voucher_forms::captioned<SystemSearchSelect>(page, caption))
                    return voucher_forms::chooseIn(select, step.row);
            } else if (auto *field = voucher_forms::captioned<SystemTextField>(page, caption)) {
                return typePersian(field, typed);
            }
        }
        return false;
    });
}

// A record form's Save as it shows: its frame's, else the shown button
// that reads Save.
QAbstractButton *saveButton(QWidget *page)
{
    if (QAbstractButton *save = FrameShortcuts::buttonOf(page, FrameShortcuts::Action::save))
        return save;
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(page) && button->text() == AppLocalizations::of().homeSave())
            return button;
    }
    return nullptr;
}

// A record form with codes, filled as the walk fills it and saved.
struct RecordCodes
{
    const char *name;
    QString route;
    QList<FillStep> fill;
    // The create its save posts, and a code it carries in Latin digits.
    QString collection;
    QString code;
};

const QList<RecordCodes> &recordForms()
{
    using voucher_forms::chooseRow;
    using voucher_forms::typeText;
    static const QList<RecordCodes> forms{
        {"customer", AccountsRoutes::createCustomer,
         {typeText(QStringLiteral("Full name *"), QStringLiteral("Karim Ahmadi")),
          typeText(QStringLiteral("ID / national code"), QStringLiteral("0012-345")),
          typeText(QStringLiteral("VAT / TRN"), QStringLiteral("TRN-88")),
          typeText(QStringLiteral("Mobile"), QStringLiteral("0912 555 01")),
          typeText(QStringLiteral("Phone"), QStringLiteral("021-5550")),
          typeText(QStringLiteral("Zip code"), QStringLiteral("13579"))},
         QStringLiteral("/customers"), QStringLiteral("0012-345")},
        {"bank account", BanksRoutes::createBank,
         {chooseRow(QStringLiteral("Bank name")), typeText(QStringLiteral("Account number *"), QStringLiteral("IR-1234")),
          typeText(QStringLiteral("Card number"), QStringLiteral("6037-99")),
          typeText(QStringLiteral("Account owner *"), QStringLiteral("Sara")),
          typeText(QStringLiteral("Branch code"), QStringLiteral("17")),
          typeText(QStringLiteral("Phone"), QStringLiteral("021-66"))},
         QStringLiteral("/banks"), QStringLiteral("IR-1234")},
    };
    return forms;
}

// The form's shown button of the action.
QAbstractButton *actionButton(QWidget *page, FrameShortcuts::Action action)
{
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        const QVariant tagged = button->property("frameAction");
        if (tagged.isValid() && tagged.toInt() == int(action) && button->isVisibleTo(page))
            return button;
    }
    return nullptr;
}
} // namespace

class TstSentDigits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_window.open());
        m_window.root().resize(1280, 900);
    }
    void init() { app_language::use(QStringLiteral("fa")); }
    void cleanup()
    {
        m_window.cleanup();
        app_language::reset();
    }
    void cleanupTestCase() { m_window.close(); }

    void routeQueriesAreAscii_data();
    void routeQueriesAreAscii();
    void voucherBodiesAreAscii_data();
    void voucherBodiesAreAscii();
    void recordCodesAreAscii_data();
    void recordCodesAreAscii();

private:
    // Every request sent so far has been answered and what it queued has run.
    bool settle()
    {
        return m_window.app().requestBarrier() && QTest::qWaitFor([] { return !TestApp::requestsInFlight(); })
               && eventBarrier() && m_window.app().requestBarrier();
    }

    DevFixturesWindow m_window;
};

void TstSentDigits::routeQueriesAreAscii_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("calendar");
    const QList<RouteEntry> &pages = AppPages::pages();
    for (int i = 0; i < pages.size(); ++i) {
        // The splash moves on by itself; the web panel is the server's own page.
        const QString &name = pages.at(i).name;
        if (!inTestShard(i) || name == ShellRoutes::splash || name == ShellRoutes::panelWebview)
            continue;
        for (const auto &[calendar, type] : kCalendars)
            QTest::addRow("%s, %s", qPrintable(name), calendar) << name << type;
    }
}

// A page's start-up and its first searches, with the record a page of one
// account opens on.
void TstSentDigits::routeQueriesAreAscii()
{
    QFETCH(QString, route);
    QFETCH(int, calendar);
    const QString failed = m_window.reset();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    app_language::useCalendar(calendar);
    const QVariantMap arguments{{QStringLiteral("accountId"), 3101},
                                {QStringLiteral("accountName"), QStringLiteral("Ali Rezaei")}};
    QVERIFY(Router::instance().toNamed(route, arguments));
    QVERIFY(settle());
    const QStringList found = foreignDigitRequests(m_window.app().server);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

void TstSentDigits::voucherBodiesAreAscii_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("calendar");
    for (qsizetype i = 0; i < voucher_forms::all().size(); ++i) {
        for (const auto &[calendar, type] : kCalendars)
            QTest::addRow("%s, %s", voucher_forms::all().at(i).name, calendar) << int(i) << type;
    }
}

// Filled as a Persian clerk fills it, and saved: the body carries each typed
// figure as typed, in ASCII digits.
void TstSentDigits::voucherBodiesAreAscii()
{
    QFETCH(int, form);
    QFETCH(int, calendar);
    const VoucherFormRoute &voucher = voucher_forms::all().at(form);
    const QString failed = m_window.reset(voucher.serve);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    app_language::useCalendar(calendar);
    FakeServer &server = m_window.app().server;
    QVERIFY(Router::instance().offAllNamed(voucher.route));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    // Built once its lookups are in: Save is shown.
    QTRY_VERIFY(actionButton(page, FrameShortcuts::Action::save));
    QVERIFY(settle());
    QList<FillStep> steps;
    for (const FillStep &step : voucher.fill)
        steps << inPersian(step);
    const QString notFilled = voucher_forms::fill(page, steps);
    QVERIFY2(notFilled.isEmpty(), qPrintable(notFilled));
    const QString create = api(voucher.collection);
    QAbstractButton *save = actionButton(page, FrameShortcuts::Action::save);
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(server.count("POST", create), 1);
    QVERIFY(settle());
    const QStringList found = foreignDigitRequests(server);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    const QJsonObject body = server.requests("POST", create).first().json().toObject();
    const QStringList wrong = figuresNotAsTyped(body, typedFigures().value(QString::fromLatin1(voucher.name)));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    // The date shown on the voucher goes in the clerk's calendar.
    for (const QString &shown : {QStringLiteral("dateShow"), QStringLiteral("valueDateShow")}) {
        if (!body.contains(shown))
            continue;
        const QString text = body.value(shown).toString();
        if (calendar == 0) {
            static const QRegularExpression jalali(QStringLiteral("^1[34]\\d\\d/\\d\\d/\\d\\d$"));
            QVERIFY2(jalali.match(text).hasMatch(), qPrintable(shown + QStringLiteral(": ") + text));
        } else {
            const QString sent = shown == QLatin1String("dateShow") ? QStringLiteral("date") : QStringLiteral("valueDate");
            QCOMPARE(text, body.value(sent).toString());
        }
    }
}

void TstSentDigits::recordCodesAreAscii_data()
{
    QTest::addColumn<int>("form");
    for (qsizetype i = 0; i < recordForms().size(); ++i)
        QTest::newRow(recordForms().at(i).name) << int(i);
}

// Codes typed in Persian digits, saved with the form's key.
void TstSentDigits::recordCodesAreAscii()
{
    QFETCH(int, form);
    const RecordCodes &record = recordForms().at(form);
    const QString failed = m_window.reset();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    FakeServer &server = m_window.app().server;
    QVERIFY(Router::instance().offAllNamed(record.route));
    QWidget *page = Router::instance().currentPage();
    QVERIFY(page);
    QVERIFY(settle());
    QList<FillStep> steps;
    for (const FillStep &step : record.fill)
        steps << inPersian(step);
    const QString notFilled = voucher_forms::fill(page, steps);
    QVERIFY2(notFilled.isEmpty(), qPrintable(notFilled));
    QAbstractButton *save = saveButton(page);
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(server.count("POST", api(record.collection)), 1);
    QVERIFY(server.requests("POST", api(record.collection)).last().body.contains(record.code.toLatin1()));
    QVERIFY(settle());
    const QStringList found = foreignDigitRequests(server);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

QTEST_MAIN(TstSentDigits)
#include "tst_sent_digits.moc"
