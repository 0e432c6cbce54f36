/*
 * Checks the text catalogues of six languages: that they are complete and equal to their JSON
 * tables, that values are put into texts in the right digits, and that a locale name leads to the
 * right catalogue. Most tests get a fresh catalogue by language code and compare its texts with
 * literals, with the tables or with another language's catalogue. The last tests go through
 * LocalizationScope, which switches the current catalogue and signals the change. That current
 * locale and the default QLocale are shared by the whole process, so both return to English after
 * each test row.
 */
#include "kovra_app_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

using Call = std::function<QString(const AppLocalizations &)>;
// Makes the function type known to QVariant, so a test row can carry a lambda in a data column and
// QFETCH can take it out again. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Call)

namespace {

// These are the program's own codes. "af" is the Dari catalogue here, not Afrikaans.
const QStringList kLanguages = {u"af"_s, u"ar"_s, u"en"_s, u"fa"_s, u"ps"_s, u"tr"_s};

// Gives the caller a catalogue of its own. It is destroyed with the returned pointer, so code that
// needs more than one text from it keeps the pointer in a variable.
std::unique_ptr<AppLocalizations> catalogue(const QString &code)
{
    return lookupAppLocalizations(code);
}

// The catalogue is a temporary that ends with the return statement. The text is returned by value
// and outlives it.
QString textOf(const QString &code, const char *key)
{
    return catalogue(code)->text(key);
}

// The keys where Dari takes Afghan wording instead of the Persian text.
struct DariRow
{
    // The key is also used as the row's tag in dariWording_data, where the test reads it back.
    const char *key;
    const char16_t *persian;
    const char16_t *dari;
};
// This list must name exactly the keys whose fa and af texts differ, 56 of them. dariWording
// compares both texts to the character, and dariEqualsPersianElsewhere fails on a difference that
// isn't listed and on a listed key without one. A change to a Dari text may therefore need a row
// added or removed here, together with the count in that test.
const DariRow kDariRows[] = {
    {"aboutPhone", u"تلفن", u"تلفون"},
    {"bkPhone", u"تلفن", u"تلفون"},
    {"ccIdentityIdCode", u"کد ملی / شناسنامه", u"شماره تذکره"},
    {"ccIdentityTel", u"شماره تلفن", u"شماره تلفون"},
    {"ccIdTypeNationalCard", u"کارت ملی", u"تذکره"},
    {"clPhone", u"تلفن", u"تلفون"},
    {"clSearchHint", u"جستجو نام، شماره، تلفن…", u"جستجو نام، شماره، تلفون…"},
    {"clShowDetails", u"نمایش تلفن و کد شناسایی", u"نمایش تلفون و کد شناسایی"},
    {"dcEconomicCode", u"کد اقتصادی / شناسه ملی", u"کد اقتصادی / شماره تذکره"},
    {"dcIdNationalCard", u"کارت ملی", u"تذکره"},
    {"dcPhone", u"تلفن", u"تلفون"},
    {"homeIdCode", u"کد ملی / شناسه", u"شماره تذکره"},
    {"homeRateCenter", u"مرکز نرخ نوروالت", u"مرکز نرخ Norvalt"},
    {"infoUpdated", u"اطلاعات آپدیت شد", u"اطلاعات بهروز شد"},
    {"plBranchBaseAmount", u"مقدار (پایه شعبه)", u"مقدار (پایه نمایندگی)"},
    {"remBenefPhone", u"تلفن گیرنده", u"تلفون گیرنده"},
    {"rptCapitalBaseMissing", u"ارز پایه شعبه تنظیم نشده است", u"ارز پایه نمایندگی تنظیم نشده است"},
    {"rptCapitalHint", u"حسابهای سرمایه (دفترهای ۵۱ تا ۵۴) به ارز پایه شعبه", u"حسابهای سرمایه (دفترهای ۵۱ تا ۵۴) به ارز پایه نمایندگی"},
    {"sysBranch", u"شعبه", u"نمایندگی"},
    {"sysBrAssignHint", u"کاربران انتخابشده به این شعبه تخصیص مییابند و از ورود بعدی در همین شعبه فعالیت میکنند. برای انتقال، آنها را به شعبه دیگر تخصیص دهید.", u"کاربران انتخابشده به این نمایندگی تخصیص مییابند و از ورود بعدی در همین نمایندگی فعالیت میکنند. برای انتقال، آنها را به نمایندگی دیگر تخصیص دهید."},
    {"sysBrAssignSuccess", u"کاربران به شعبه تخصیص یافتند", u"کاربران به نمایندگی تخصیص یافتند"},
    {"sysBrBaseCurrency", u"ارز مرجع", u"ارز پایه"},
    {"sysBrCode", u"کد شعبه", u"کد نمایندگی"},
    {"sysBrCurrentBranch", u"شعبه فعلی", u"نمایندگی فعلی"},
    {"sysBrDetails", u"مشخصات شعبه", u"مشخصات نمایندگی"},
    {"sysBrForceHelpName", u"نام کمکی، تلفن و کد ملی اجباری باشد", u"نام کمکی، تلفن و شماره تذکره اجباری باشد"},
    {"sysBrName", u"نام شعبه", u"نام نمایندگی"},
    {"sysBrSaveFirstForBalance", u"برای ثبت مانده افتتاحیه، ابتدا شعبه را ذخیره کنید", u"برای ثبت مانده افتتاحیه، ابتدا نمایندگی را ذخیره کنید"},
    {"sysBrSaveFirstForUsers", u"برای تخصیص کاربران، ابتدا شعبه را ذخیره کنید", u"برای تخصیص کاربران، ابتدا نمایندگی را ذخیره کنید"},
    {"sysBrSaveSuccess", u"تنظیمات شعبه ذخیره شد", u"تنظیمات نمایندگی ذخیره شد"},
    {"sysCcCascadeHint", u"انتخاب کشور یا استان، فهرستهای بعدی را فیلتر میکند", u"انتخاب کشور یا ولایت، فهرستهای بعدی را فیلتر میکند"},
    {"sysCcNeedProvince", u"ابتدا کشور و استان را انتخاب کنید", u"ابتدا کشور و ولایت را انتخاب کنید"},
    {"sysCcProvinceNameEn", u"نام استان(En)", u"نام ولایت(En)"},
    {"sysCcProvinceNameFa", u"نام استان", u"نام ولایت"},
    {"sysCcSelectCountryAndProvinceFirst", u"ابتدا کشور و استان را انتخاب کنید.", u"ابتدا کشور و ولایت را انتخاب کنید."},
    {"sysCcTapCountry", u"برای مدیریت استانها روی کشور بزنید", u"برای مدیریت ولایتها روی کشور بزنید"},
    {"sysCcTapProvince", u"برای مدیریت شهرها روی استان بزنید", u"برای مدیریت شهرها روی ولایت بزنید"},
    {"sysFiscalNote2", u"قطعی کردن حسابهای مشتریان، صرافان و شعب", u"قطعی کردن حسابهای مشتریان، صرافان و نمایندگیها"},
    {"sysProvinces", u"استانها", u"ولایتها"},
    {"sysRcUpdatedAt", u"زمان بروزرسانی", u"زمان بهروزرسانی"},
    {"sysRefresh", u"بروزرسانی", u"بهروزرسانی"},
    {"sysSectionBranch", u"شعبه", u"نمایندگی"},
    {"sysShiftNeedsPeriods", u"برای انتقال مانده، یک دوره بسته و یک دوره باز لازم میباشد.", u"برای انتقال مانده، یک دوره بسته و یک دوره باز لازم است."},
    {"sysTvRefreshed", u"نرخها بروز شدند", u"نرخها بهروز شدند"},
    {"sysTvUpdatedAt", u"بروز رسانی", u"بهروز رسانی"},
    {"sysUsAlreadyInBranch", u"کاربر در حال حاضر در این شعبه است", u"کاربر در حال حاضر در این نمایندگی است"},
    {"sysUsAlreadyInMainBranch", u"کاربر در حال حاضر در شعبه مرکزی است", u"کاربر در حال حاضر در نمایندگی مرکزی است"},
    {"sysUsAssignToBranch", u"اساین به شعبه", u"اساین به نمایندگی"},
    {"sysUsBranch", u"شعبه", u"نمایندگی"},
    {"sysUsClearFilter", u"نمایش همه شعب", u"نمایش همه نمایندگیها"},
    {"sysUsFilterBranchHint", u"خالی = همه شعب", u"خالی = همه نمایندگیها"},
    {"sysUsFormTitle", u"کاربران شعبه", u"کاربران نمایندگی"},
    {"sysUsListTitle", u"لیست کاربران شعبه", u"لیست کاربران نمایندگی"},
    {"sysUsPleaseSelectBranch", u"لطفاً شعبه مقصد را مشخص کنید", u"لطفاً نمایندگی مقصد را مشخص کنید"},
    {"sysUsTargetBranch", u"شعبه مقصد", u"نمایندگی مقصد"},
    {"sysUsUnassignConfirm", u"کاربر به شعبه مرکزی بازگردانده میشود. ادامه میدهید؟", u"کاربر به نمایندگی مرکزی بازگردانده میشود. ادامه میدهید؟"},
};

// Returns an empty object when the file can't be opened or isn't valid JSON, and leaves it to the
// caller to notice.
QJsonObject table(const QString &code)
{
    // The key tables in the source tree, the generator's own input. The tree is
    // named at run time, so a cached object from another checkout still finds it.
    const QDir root(qEnvironmentVariable("NORVALT_SOURCE_DIR"));
    // The code becomes part of the file name: "fa" reads app/l10n/app_fa.json below the source
    // directory.
    QFile file(root.filePath(u"app/l10n/app_"_s + code + u".json"_s));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Collects the key names by index, from 0 to keyCount() - 1. keyName() gives nullptr outside that
// range.
QStringList allKeys()
{
    QStringList keys;
    for (int i = 0; i < AppLocalizations::keyCount(); ++i)
        keys << QString::fromLatin1(AppLocalizations::keyName(i));
    return keys;
}

} // namespace

class TestLocalizations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void everyKeyInEveryLanguage_data();
    void everyKeyInEveryLanguage();
    void textsMatchTheTables_data();
    void textsMatchTheTables();
    void unknownKeyHasNoText();

    void placeholders_data();
    void placeholders();
    void accountsCountDiffersOnlyInTurkish();
    void rateForCurrencySharedByPersianDariPashto();

    void dariWording_data();
    void dariWording();
    void dariEqualsPersianElsewhere();

    void fixedTexts_data();
    void fixedTexts();
    void translationsAreNotEnglishCopies_data();
    void translationsAreNotEnglishCopies();

    void lookup_data();
    void lookup();
    void lookupGivesNewCatalogues();
    void unsupportedLocaleThrows();

    void currentCatalogueFollowsScope();
    void scopeRejectsUnsupportedLocale();
};

// Resets both pieces of shared state. The scope decides which catalogue is current, the default
// QLocale which digits numbers get; resetting one alone would leave Persian digits in English
// texts or the reverse.
void TestLocalizations::cleanup()
{
    LocalizationScope::instance()->setLocale(u"en"_s);
    QLocale::setDefault(QLocale(KovraAppController::formattingLocaleFor(u"en"_s)));
}

// One row for each language, with the code as tag. textsMatchTheTables_data calls this as well, so
// a column added here appears in both tests.
void TestLocalizations::everyKeyInEveryLanguage_data()
{
    QTest::addColumn<QString>("code");
    for (const QString &code : kLanguages)
        QTest::newRow(qPrintable(code)) << code;
}

void TestLocalizations::everyKeyInEveryLanguage()
{
    QFETCH(QString, code);
    // The number of keys is fixed on purpose in two checks: adding or removing a key means
    // changing both.
    QCOMPARE(AppLocalizations::keyCount(), 2005);
    const QStringList keys = allKeys();
    // A set drops duplicates, so the same size as the list shows that no key name occurs twice.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 2005);

    const auto cat = catalogue(code);
    for (const QString &key : keys) {
        // The Latin-1 bytes are a temporary that lives until the end of this statement, long
        // enough for the call that reads the pointer.
        const QString text = cat->text(key.toLatin1().constData());
        // A missing text comes back null and counts as empty after trimming, as does one made of
        // spaces. The message names language and key.
        QVERIFY2(!text.trimmed().isEmpty(), qPrintable(code + u": "_s + key));
    }
}

void TestLocalizations::textsMatchTheTables_data()
{
    everyKeyInEveryLanguage_data();
}

// Every generated text is the table's text to the character (escaping included).
void TestLocalizations::textsMatchTheTables()
{
    QFETCH(QString, code);
    const QJsonObject json = table(code);
    // Without this check a table that wasn't found would skip the loop and show up later as a
    // puzzling key count of 0.
    QVERIFY2(!json.isEmpty(), "key table not found");

    const auto cat = catalogue(code);
    int keys = 0;
    for (auto it = json.begin(); it != json.end(); ++it) {
        // Entries starting with @ are not texts of the catalogue, so they are neither compared nor
        // counted.
        if (it.key().startsWith(u'@'))
            continue;
        ++keys;
        QCOMPARE(cat->text(it.key().toLatin1().constData()), it.value().toString());
    }
    // The loop sees just the table's keys. An equal count shows that the catalogue has no key
    // besides them.
    QCOMPARE(keys, AppLocalizations::keyCount());
    // The method named after a key must give the same text as the lookup by name; one key stands
    // as a sample.
    QCOMPARE(cat->sysBrName(), json.value(u"sysBrName"_s).toString());
}

// An unknown or empty key gives a null text, not an error and not the key itself. The indexes
// tried are the two next to the valid range, -1 and keyCount().
void TestLocalizations::unknownKeyHasNoText()
{
    const auto cat = catalogue(u"en"_s);
    QVERIFY(cat->text("noSuchKey").isNull());
    QVERIFY(cat->text("").isNull());
    QVERIFY(AppLocalizations::keyName(-1) == nullptr);
    QVERIFY(AppLocalizations::keyName(AppLocalizations::keyCount()) == nullptr);
}

// The texts take different numbers and types of values, so a row carries the whole call as a
// lambda and placeholders() runs it on the catalogue of the row's language.
void TestLocalizations::placeholders_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("expected");

    // The same call serves two languages with different word order: English puts a word first,
    // Turkish the number. The 0 must appear as a digit and not vanish.
    const Call import30 = [](const AppLocalizations &l) { return l.bkImportSuccess(3, 0); };
    QTest::newRow("bkImportSuccess en") << u"en"_s << import30 << u"Imported 3, skipped 0"_s;
    QTest::newRow("bkImportSuccess tr") << u"tr"_s << import30 << u"3 içe aktarıldı, 0 atlandı"_s;

    const Call more12 = [](const AppLocalizations &l) { return l.tbShowMore(12); };
    QTest::newRow("tbShowMore en") << u"en"_s << more12 << u"Show 12 more"_s;
    // In the digits of the language's number locale, as the amounts beside them.
    QTest::newRow("tbShowMore fa") << u"fa"_s << more12 << u"نمایش ۱۲ مورد دیگر"_s;
    QTest::newRow("tbShowMore ps") << u"ps"_s << more12 << u"۱۲ نور ښکاره کړئ"_s;

    // No digit grouping.
    QTest::newRow("1234 en") << u"en"_s << Call([](const AppLocalizations &l) { return l.plRangeTooLarge(1234); })
                             << u"Date range is limited to 1234 days"_s;
    QTest::newRow("1234 fa") << u"fa"_s << Call([](const AppLocalizations &l) { return l.plRangeTooLarge(1234); })
                             << u"بازه تاریخ حداکثر ۱۲۳۴ روز است"_s;
    // Arabic and Persian digits differ in shape for 4, so 1234 tells them apart: ١٢٣٤ here, ۱۲۳۴
    // in the Persian row above.
    QTest::newRow("1234 ar") << u"ar"_s << Call([](const AppLocalizations &l) { return l.plRecordsCount(1234); })
                             << u"١٢٣٤ سجلات"_s;
    // With grouping this would read 1.000.000 in Turkish.
    QTest::newRow("1000000 tr") << u"tr"_s << Call([](const AppLocalizations &l) { return l.stSelectedCount(1000000); })
                                << u"1000000 seçili"_s;
    QTest::newRow("negative") << u"en"_s << Call([](const AppLocalizations &l) { return l.stTotalsSelected(-7); })
                              << u"Totals of -7 selected rows"_s;

    // Two keys with the same meaning but separate Turkish texts, "2 hesap" and "2 hesapları".
    // Calling one in place of the other would go unnoticed in English.
    const Call accountsNw = [](const AppLocalizations &l) { return l.nwAccountsCount(2); };
    const Call accountsTb = [](const AppLocalizations &l) { return l.tbAccountsCount(2); };
    QTest::newRow("nwAccountsCount tr") << u"tr"_s << accountsNw << u"2 hesap"_s;
    QTest::newRow("tbAccountsCount tr") << u"tr"_s << accountsTb << u"2 hesapları"_s;
    QTest::newRow("nwAccountsCount en") << u"en"_s << accountsNw << u"2 accounts"_s;

    QTest::newRow("remRateForCurrency fa") << u"fa"_s
        << Call([](const AppLocalizations &l) { return l.remRateForCurrency(u"دلار"_s); }) << u"نرخ (دلار)"_s;
    QTest::newRow("tbInBase en") << u"en"_s << Call([](const AppLocalizations &l) { return l.tbInBase(u"€"_s); })
                                 << u"In base (€)"_s;
    QTest::newRow("sysUsGroupSaveConfirm tr") << u"tr"_s
        << Call([](const AppLocalizations &l) { return l.sysUsGroupSaveConfirm(u"4"_s); })
        << u"Bu gruptaki 4 üyenin erişim yetkisi güncellenecek ve bir sonraki girişlerinde yürürlüğe girecektir. Devam edilsin mi?"_s;
    // Text values go in unchanged; a brace in a value is not read as a placeholder.
    QTest::newRow("sysMigDone en") << u"en"_s
        << Call([](const AppLocalizations &l) { return l.sysMigDone(u"{rows}"_s, u"1,234"_s); })
        << u"Migration finished: {rows} customers and 1,234 opening-balance rows created"_s;
    // Values passed as text keep their digits: "5" and "9" stay Latin in the Dari sentence, while
    // a number such as the 12 of tbShowMore is written in the language's digits.
    QTest::newRow("sysMigDone af") << u"af"_s
        << Call([](const AppLocalizations &l) { return l.sysMigDone(u"5"_s, u"9"_s); })
        << u"مهاجرت انجام شد: 5 مشتری و 9 ردیف مانده افتتاحیه ثبت گردید"_s;
}

void TestLocalizations::placeholders()
{
    QFETCH(QString, code);
    QFETCH(Call, call);
    QFETCH(QString, expected);
    // The number locale the program sets with the language, not the machine's.
    QLocale::setDefault(QLocale(KovraAppController::formattingLocaleFor(code)));
    // The digits are chosen while the call runs, so the default locale has to be set before this
    // line. The temporary catalogue lives until the call has returned its text.
    QCOMPARE(call(*catalogue(code)), expected);
}

void TestLocalizations::accountsCountDiffersOnlyInTurkish()
{
    for (const QString &code : kLanguages) {
        const auto cat = catalogue(code);
        // Both sides are truth values: the two texts must be equal in five languages and differ in
        // Turkish, so the test also fails if Turkish loses its separate wording.
        QCOMPARE(cat->nwAccountsCount(5) == cat->tbAccountsCount(5), code != u"tr"_s);
    }
}

void TestLocalizations::rateForCurrencySharedByPersianDariPashto()
{
    // The Persian text is first pinned to a literal. Otherwise three catalogues sharing the same
    // wrong text would pass.
    const QString expected = catalogue(u"fa"_s)->remRateForCurrency(u"USD"_s);
    QCOMPARE(expected, u"نرخ (USD)"_s);
    QCOMPARE(catalogue(u"af"_s)->remRateForCurrency(u"USD"_s), expected);
    QCOMPARE(catalogue(u"ps"_s)->remRateForCurrency(u"USD"_s), expected);
}

void TestLocalizations::dariWording_data()
{
    QTest::addColumn<QString>("persian");
    QTest::addColumn<QString>("dari");
    // The tag is more than a label here: dariWording() looks the texts up by it, so it has to be
    // the bare key.
    for (const DariRow &row : kDariRows)
        QTest::newRow(row.key) << QString::fromUtf16(row.persian) << QString::fromUtf16(row.dari);
}

void TestLocalizations::dariWording()
{
    QFETCH(QString, persian);
    QFETCH(QString, dari);
    const char *key = QTest::currentDataTag();
    QCOMPARE(textOf(u"fa"_s, key), persian);
    QCOMPARE(textOf(u"af"_s, key), dari);
}

// Builds the set of keys whose Persian and Dari texts differ and compares it with the keys of
// kDariRows. Two sample texts are checked first, so that a mix-up of the two catalogues shows
// plainly.
void TestLocalizations::dariEqualsPersianElsewhere()
{
    const auto fa = catalogue(u"fa"_s);
    const auto af = catalogue(u"af"_s);
    QCOMPARE(af->sysBrName(), u"نام نمایندگی"_s);
    QCOMPARE(fa->sysBrName(), u"نام شعبه"_s);

    QSet<QString> differing;
    for (const QString &key : allKeys()) {
        // Kept in a variable because the pointer into it is used for two lookups.
        const QByteArray name = key.toLatin1();
        if (fa->text(name.constData()) != af->text(name.constData()))
            differing << key;
    }
    QSet<QString> expected;
    for (const DariRow &row : kDariRows)
        expected << QString::fromLatin1(row.key);
    // Counted on the set, so a key entered twice in kDariRows would make it smaller than 56 and
    // fail here.
    QCOMPARE(expected.size(), 56);
    // Set equality works both ways: it catches a Dari text changed without a row and a row whose
    // difference has gone.
    QCOMPARE(differing, expected);
}

void TestLocalizations::fixedTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("expected");

    // A language's name is written in that language whatever the current one is, so a user can
    // find it in a foreign interface. Six names in six catalogues make 36 rows.
    const QList<std::pair<const char *, QString>> endonyms = {
        {"sysLangEnglish", u"English"_s}, {"sysLangPersian", u"فارسی"_s},
        {"sysLangArabic", u"العربية"_s},  {"sysLangPashto", u"پښتو"_s},
        {"sysLangTurkish", u"Türkçe"_s},  {"sysLangAfghan", u"دری"_s},
    };
    for (const QString &code : kLanguages) {
        for (const auto &[key, text] : endonyms)
            QTest::addRow("%s %s", key, qPrintable(code)) << code << QByteArray(key) << text;
    }

    // Each entry holds a language code, the homeRateCenter text and the sysNorvaltRateCenter text,
    // which makes 12 rows. The two keys must stay separate: English differs in capitals, "Rate
    // Center" against "rate center", while in Arabic both read the same.
    const QList<std::tuple<const char *, QString, QString>> brand = {
        {"en", u"Norvalt Rate Center"_s, u"Norvalt rate center"_s},
        {"fa", u"مرکز نرخ نوروالت"_s, u"مرکز نرخهای Norvalt"_s},
        {"af", u"مرکز نرخ Norvalt"_s, u"مرکز نرخهای Norvalt"_s},
        {"ar", u"مركز أسعار Norvalt"_s, u"مركز أسعار Norvalt"_s},
        {"ps", u"د نوروالت د نرخ مرکز"_s, u"د نوروالت نرخ مرکز"_s},
        {"tr", u"Norvalt Kur Merkezi"_s, u"Norvalt kur merkezi"_s},
    };
    for (const auto &[code, home, system] : brand) {
        QTest::addRow("homeRateCenter %s", code) << QString::fromLatin1(code) << QByteArray("homeRateCenter") << home;
        QTest::addRow("sysNorvaltRateCenter %s", code)
            << QString::fromLatin1(code) << QByteArray("sysNorvaltRateCenter") << system;
    }
}

void TestLocalizations::fixedTexts()
{
    QFETCH(QString, code);
    QFETCH(QByteArray, key);
    QFETCH(QString, expected);
    QCOMPARE(textOf(code, key.constData()), expected);
}

void TestLocalizations::translationsAreNotEnglishCopies_data()
{
    QTest::addColumn<QString>("code");
    // English is left out, as compared with itself every text would be a copy.
    for (const QString &code : {u"fa"_s, u"ar"_s, u"ps"_s, u"tr"_s, u"af"_s})
        QTest::newRow(qPrintable(code)) << code;
}

// Only language names, codes and Latin abbreviations (SWIFT, IBAN, VAT, PDF, ...) may read as in English.
void TestLocalizations::translationsAreNotEnglishCopies()
{
    // Collects the keys whose text equals the English one. Up to 30 are tolerated, and the failure
    // message lists them.
    QFETCH(QString, code);
    const auto en = catalogue(u"en"_s);
    const auto cat = catalogue(code);
    QStringList same;
    for (const QString &key : allKeys()) {
        const QByteArray name = key.toLatin1();
        if (cat->text(name.constData()) == en->text(name.constData()))
            same << key;
    }
    QVERIFY2(same.size() <= 30, qPrintable(same.join(u", "_s)));
    // These two ordinary words are checked by name, because an untranslated one could hide below
    // the limit of 30.
    QVERIFY(!same.contains(u"login"_s));
    QVERIFY(!same.contains(u"sysBrName"_s));
}

void TestLocalizations::lookup_data()
{
    QTest::addColumn<QString>("locale");
    // The catalogue code expected for the locale; an empty one means the locale is not supported.
    QTest::addColumn<QString>("served");

    QTest::newRow("en") << u"en"_s << u"en"_s;
    QTest::newRow("en_US") << u"en_US"_s << u"en"_s;
    QTest::newRow("fa") << u"fa"_s << u"fa"_s;
    // The region is ignored, so fa_AF gives Persian and not Dari, which is reached by the code
    // "af". Underscore and hyphen both separate the region.
    QTest::newRow("fa_AF") << u"fa_AF"_s << u"fa"_s;
    QTest::newRow("fa-AF") << u"fa-AF"_s << u"fa"_s;
    QTest::newRow("fa_IR") << u"fa_IR"_s << u"fa"_s;
    QTest::newRow("af") << u"af"_s << u"af"_s;
    QTest::newRow("ar") << u"ar"_s << u"ar"_s;
    QTest::newRow("ar_AE") << u"ar_AE"_s << u"ar"_s;
    QTest::newRow("ps") << u"ps"_s << u"ps"_s;
    QTest::newRow("tr") << u"tr"_s << u"tr"_s;
    QTest::newRow("tr_TR") << u"tr_TR"_s << u"tr"_s;
    QTest::newRow("de") << u"de"_s << QString();
    QTest::newRow("de_DE") << u"de_DE"_s << QString();
    QTest::newRow("he") << u"he"_s << QString();
    // An empty locale name is refused like an unknown one and doesn't fall back to English.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("garbage") << u"zz_ZZ"_s << QString();
}

void TestLocalizations::lookup()
{
    QFETCH(QString, locale);
    QFETCH(QString, served);

    // isSupported() must give the same answer as the lookup itself: true where a catalogue comes
    // back, false where it throws.
    QCOMPARE(AppLocalizations::isSupported(locale), !served.isEmpty());
    if (served.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(LocalizationError, lookupAppLocalizations(locale));
        return;
    }
    const auto cat = lookupAppLocalizations(locale);
    QVERIFY(cat);
    // The catalogue reports its own code and not the name asked for: "ar_AE" gives "ar".
    QCOMPARE(cat->localeName(), served);
    QCOMPARE(cat->sysBrName(), table(served).value(u"sysBrName"_s).toString());
}

// Two lookups of the same language give two objects, here by way of fa_AF and fa. The casts show
// that Dari has its own class, which is not derived from the Persian one although most of their
// texts are equal.
void TestLocalizations::lookupGivesNewCatalogues()
{
    const auto a = lookupAppLocalizations(u"fa_AF"_s);
    const auto b = lookupAppLocalizations(u"fa"_s);
    QVERIFY(a.get() != b.get());
    QVERIFY(dynamic_cast<const AppLocalizationsFa *>(a.get()));
    QVERIFY(dynamic_cast<const AppLocalizationsAf *>(lookupAppLocalizations(u"af"_s).get()));
    QVERIFY(!dynamic_cast<const AppLocalizationsFa *>(lookupAppLocalizations(u"af"_s).get()));
}

void TestLocalizations::unsupportedLocaleThrows()
{
    // Catching std::invalid_argument checks that callers needn't know LocalizationError to handle
    // this. The message has to quote the locale asked for and to contain the words "delegate" and
    // "generation".
    try {
        lookupAppLocalizations(u"de"_s);
        QFAIL("no error for an unsupported locale");
    } catch (const std::invalid_argument &e) {
        const QString message = QString::fromStdString(e.what());
        QVERIFY2(message.contains(u"unsupported locale \"de\""_s), qPrintable(message));
        QVERIFY2(message.contains(u"delegate"_s), qPrintable(message));
        QVERIFY2(message.contains(u"generation"_s), qPrintable(message));
    }
}

// Follows one scope through several switches and counts its signals. It starts from English, the
// state cleanup() leaves behind.
void TestLocalizations::currentCatalogueFollowsScope()
{
    LocalizationScope *scope = LocalizationScope::instance();
    QCOMPARE(scope->currentLocale(), u"en"_s);
    QCOMPARE(AppLocalizations::of().localeName(), u"en"_s);
    QCOMPARE(AppLocalizations::of().sysBrName(), u"Branch name"_s);

    QSignalSpy spy(scope, &LocalizationScope::localeChanged);
    QVERIFY(scope->setLocale(u"fa"_s));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), u"fa"_s);
    QCOMPARE(scope->currentLocale(), u"fa"_s);
    QCOMPARE(AppLocalizations::of().sysBrName(), u"نام شعبه"_s);

    // Setting the locale that is already set succeeds but sends no signal, so the count stays at
    // 1.
    QVERIFY(scope->setLocale(u"fa"_s));
    QCOMPARE(spy.count(), 1);

    // A reference is held across the next switch on purpose: the catalogue it names must not be
    // destroyed or overwritten when another becomes current.
    const AppLocalizations &persian = AppLocalizations::of();
    QVERIFY(scope->setLocale(u"af"_s));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(AppLocalizations::of().sysBrName(), u"نام نمایندگی"_s);
    // A catalogue handed out earlier stays usable after a switch.
    QCOMPARE(persian.sysBrName(), u"نام شعبه"_s);

    // Setting the scope's own locale again restores it after a direct switch.
    AppLocalizations::setCurrentLocale(u"tr"_s);
    // The direct call made "tr" current while the scope still stood at "af". Setting "af" again
    // must reach the catalogue even though the scope's own locale doesn't change, and so it sends
    // no signal: the count stays at 2.
    QVERIFY(scope->setLocale(u"af"_s));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(AppLocalizations::of().localeName(), u"af"_s);
}

void TestLocalizations::scopeRejectsUnsupportedLocale()
{
    LocalizationScope *scope = LocalizationScope::instance();
    QVERIFY(scope->setLocale(u"tr"_s));
    // Created after the switch to Turkish, so that switch isn't counted and the refused one must
    // leave the count at 0.
    QSignalSpy spy(scope, &LocalizationScope::localeChanged);

    // Has to come before the call that warns. It also makes the warning a requirement: QtTest
    // fails the test if the message never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"no catalogue for locale"_s));
    QVERIFY(!scope->setLocale(u"de"_s));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(scope->currentLocale(), u"tr"_s);
    QCOMPARE(AppLocalizations::of().localeName(), u"tr"_s);

    // The scope reports an unsupported locale by returning false, while the direct call throws. In
    // both cases Turkish stays current.
    QVERIFY_THROWS_EXCEPTION(LocalizationError, AppLocalizations::setCurrentLocale(u"de"_s));
    QCOMPARE(AppLocalizations::of().localeName(), u"tr"_s);
}

// No widgets are used here, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestLocalizations)
#include "tst_localizations.moc"
