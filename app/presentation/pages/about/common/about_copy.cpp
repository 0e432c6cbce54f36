/*
 * Supplies the descriptive texts of the about and legal pages as one complete record per language.
 * Each builder fills a local AboutCopy field by field, and the matching accessor keeps the result
 * in a function-local static, so a record is built on the first request for its language and then
 * shared by const reference. A page such as AboutLegalPage picks its record through of(), which
 * maps a single flag to one of the two. The builders run in the same field order and have to be
 * kept in step by hand.
 */
#include "presentation/pages/about/common/about_copy.h"

namespace {
// Starts from a default AboutCopy, whose strings and lists are all empty, and replaces each one. A
// field added to the struct needs a line here and another in buildPersian; without it the code
// still compiles and the text is blank in that language. The lines may be reordered, except that
// securityStatement has to come before faq.
AboutCopy buildEnglish()
{
    AboutCopy c;
    // The pieces of a long text are adjacent literals, joined with nothing between them, so each
    // piece but the last ends in its own space: "manage crypto, " and "fiat and gold" become
    // "manage crypto, fiat and gold". AboutLegalPage also puts this text under the title of a
    // legal page, so it has to make sense on its own there.
    c.summary = QStringLiteral(
        "Norvalt is the all-in-one accounting platform for modern exchanges. Businesses use it to manage crypto, "
        "fiat and gold assets with bank-grade security and real-time financial insight.");
    // Set ahead of faq, which copies the value as it is at that moment; assigned after it, the
    // security answer would be empty.
    c.securityStatement = QStringLiteral(
        "Your data is protected with bank-grade encryption, automated daily backups and strict privacy protocols, "
        "so your records stay confidential and recoverable.");

    // The chip texts are complete as written, number and sign included, so each language carries
    // its own digits.
    c.chipAccuracy = QStringLiteral("100% Accuracy");
    c.chipAvailability = QStringLiteral("24/7 System Availability");
    c.chipMultiAsset = QStringLiteral("Multi-Asset Support");
    c.chipSecurity = QStringLiteral("Bank-Grade Security");

    c.usHeroTitle = QStringLiteral("Empowering the Future of Digital Exchanges");
    c.usHeroSubtitle = QStringLiteral(
        "Bridging the gap between traditional finance and the crypto economy with intelligent accounting solutions.");
    c.storyTitle = QStringLiteral("Our Story");
    // One list entry per paragraph. The pieces inside a QStringLiteral are joined into one string,
    // while the commas between the calls keep the three paragraphs apart.
    c.story = {
        QStringLiteral("Norvalt was born from a simple realisation: traditional accounting software could not keep up "
                       "with the speed and complexity of cryptocurrency exchanges."),
        QStringLiteral("A team of fintech experts and software engineers set out to build a platform that speaks both "
                       "languages: the precision of double-entry bookkeeping and the dynamism of blockchain technology."),
        QStringLiteral("Today Norvalt is an independent technology company focused on the challenges that matter most "
                       "to exchange owners: automation, accuracy and security. We aim to be the financial backbone of "
                       "your business."),
    };
    c.missionTitle = QStringLiteral("Our Mission");
    c.mission = QStringLiteral(
        "To end financial chaos in exchanges with a secure, all-in-one platform that ensures zero accounting errors "
        "and seamless asset management.");
    c.visionTitle = QStringLiteral("Our Vision");
    c.vision = QStringLiteral(
        "To become the global standard operating system for digital finance businesses, trusted by exchanges across "
        "the Middle East and beyond.");
    // Each inner brace pair fills an AboutFaqItem in declaration order, question then answer. Both
    // are plain strings, so a swapped pair would compile and show the answer as the question. The
    // fourth entry reuses securityStatement, which keeps that answer and the statement identical
    // when the wording changes.
    c.faq = {
        {QStringLiteral("Is Norvalt only for Crypto exchanges?"),
         QStringLiteral("No. Norvalt is a multi-asset accounting platform: fiat (cash and bank), gold, oil and "
                        "cryptocurrency operations are managed together in one dashboard.")},
        {QStringLiteral("How difficult is it to migrate my data from Excel or other software?"),
         QStringLiteral("It takes less than 5 minutes. A 4-step migration wizard imports your users and financial "
                        "records without losing any data.")},
        {QStringLiteral("Can I define different access levels for my employees?"),
         QStringLiteral("Yes. Role-based access control lets you give owners, accountants, cashiers and branch "
                        "managers exactly the permissions they need.")},
        {QStringLiteral("Is my financial data secure?"), c.securityStatement},
        {QStringLiteral("Do I need to install software on my computer?"),
         QStringLiteral("No. Norvalt is a cloud platform that you can reach securely from any device, anywhere.")},
    };

    c.contactHeroTitle = QStringLiteral("Get In Touch");
    c.contactHeroSubtitle = QStringLiteral("Have questions? We'd love to hear from you.");

    c.privacySentence = QStringLiteral(
        "Full details on collection, use, and protection of data are in the Norvalt Privacy Policy.");

    c.deleteHeroTitle = QStringLiteral("Delete Account");
    c.deleteHeroSubtitle = QStringLiteral(
        "Deleting your account permanently disables your access to the platform. You will no longer be able to sign "
        "in or use the services.");
    c.deleteWarning = QStringLiteral(
        "Account deletion is permanent and cannot be undone. Please ensure that you have exported any data you wish "
        "to keep.");
    c.deletedTitle = QStringLiteral("What will be deleted");
    // An open clause that each entry of deletedItems completes, which is why those entries begin
    // with a verb: "we will:" and then "Disable your account". Rewording this line means checking
    // them all.
    c.deletedIntro = QStringLiteral("Once your request is approved and processed, we will:");
    c.deletedItems = {
        QStringLiteral("Disable your account and remove your access"),
        QStringLiteral("Delete or anonymise your personal profile data where possible"),
        QStringLiteral("Remove your active sessions and tokens"),
    };
    c.retainedTitle = QStringLiteral("Data we may retain");
    c.retainedIntro = QStringLiteral(
        "Certain records may be kept for a limited period where laws, contractual obligations or legitimate "
        "security needs require it:");
    // Noun phrases this time, because the intro is already a full clause about "certain records"
    // and the entries only name them.
    c.retainedItems = {
        QStringLiteral("Financial and accounting records entered or generated through the platform"),
        QStringLiteral("Transaction histories and audit trails"),
        QStringLiteral("Security and access logs"),
        QStringLiteral("Compliance records, where applicable"),
    };
    // Kept out of retainedItems so that it reads as a closing paragraph and not as a fifth entry.
    c.retainedOutro = QStringLiteral(
        "A deletion request cannot override legal retention requirements. Retention periods depend on legal, "
        "regulatory or operational requirements.");
    c.protectedTitle = QStringLiteral("How retained data is protected");
    c.protectedIntro = QStringLiteral("Retained data is stored securely, and access to it is restricted to:");
    c.protectedItems = {
        QStringLiteral("Legal and compliance purposes"),
        QStringLiteral("Fraud prevention and security"),
        QStringLiteral("System integrity and dispute resolution"),
        QStringLiteral("Restricted internal access"),
    };
    c.protectedOutro = QStringLiteral("When the retention period ends, the data is deleted or anonymised.");
    // The placeholders stay in the stored text. Whoever shows it has to fill them with
    // QString::arg, which returns a new string and leaves the shared record as it is. Chained
    // arg() calls replace the lowest number first, so the first value lands at %1 and the second
    // at %2.
    c.deleteRequestBody = QStringLiteral(
        "To request deletion, e-mail %1 or %2 with your full name, the e-mail address of your account and your "
        "organisation. Our team will review the request and confirm the process with you by e-mail.");
    // The capitals are part of the text. Persian script has no letter case, so the badges of the
    // other builder are ordinary words.
    c.badgeBrand = QStringLiteral("NORVALT");
    c.badgeContact = QStringLiteral("CONTACT");
    c.badgeAccount = QStringLiteral("ACCOUNT");
    c.badgeLegal = QStringLiteral("LEGAL");
    c.badgeTrust = QStringLiteral("TRUST");
    return c;
}

// Mirrors buildEnglish entry for entry: three story paragraphs, five questions, then three
// deleted, four retained and four protected items. No field falls back to English, so a line
// missing here leaves a blank on the Persian pages. The compiler has to read the file in the
// encoding it is saved in, or these literals come out garbled.
AboutCopy buildPersian()
{
    AboutCopy c;
    // Many words here contain a zero-width non-joiner, which stops two letters from connecting
    // without showing a space. An editor that strips invisible characters would change how the
    // words look.
    c.summary = QStringLiteral(
        "نوروالت پلتفرم حسابداری یکپارچه برای صرافی‌های امروزی است. کسب‌وکارها با آن دارایی‌های رمزارزی، ارزهای "
        "رایج و طلا را با امنیتی در سطح بانکی و دیدی لحظه‌ای به وضعیت مالی خود مدیریت می‌کنند.");
    c.securityStatement = QStringLiteral(
        "داده‌های شما با رمزنگاری در سطح بانکی، پشتیبان‌گیری خودکار روزانه و قواعد سخت‌گیرانهٔ حریم خصوصی محافظت "
        "می‌شوند تا سوابقتان محرمانه و قابل بازیابی بمانند.");

    // The number is typed in Persian digits, as nothing in the builders or accessors converts
    // digits.
    c.chipAccuracy = QStringLiteral("دقت ۱۰۰٪");
    c.chipAvailability = QStringLiteral("دسترسپذیری شبانهروزی");
    c.chipMultiAsset = QStringLiteral("پشتیبانی چنددارایی");
    c.chipSecurity = QStringLiteral("امنیت در سطح بانکی");

    c.usHeroTitle = QStringLiteral("توانمندسازی آینده صرافیهای دیجیتال");
    c.usHeroSubtitle = QStringLiteral(
        "پلی میان مالی سنتی و اقتصاد رمزارزها، با راهکارهای هوشمند حسابداری.");
    c.storyTitle = QStringLiteral("داستان ما");
    c.story = {
        QStringLiteral("نوروالت از یک دریافت ساده زاده شد: نرم‌افزارهای حسابداری سنتی نمی‌توانستند با سرعت و پیچیدگی "
                       "صرافی‌های رمزارز همگام شوند."),
        QStringLiteral("گروهی از متخصصان فناوری مالی و مهندسان نرم‌افزار دست به کار شدند تا پلتفرمی بسازند که هر دو "
                       "زبان را بداند: دقت حسابداری دوطرفه و پویایی فناوری بلاکچین."),
        QStringLiteral("امروز نوروالت یک شرکت فناوری مستقل است که بر مهم‌ترین چالش‌های صاحبان صرافی تمرکز دارد: "
                       "خودکارسازی، دقت و امنیت. هدف ما این است که ستون فقرات مالی کسب‌وکار شما باشیم."),
    };
    c.missionTitle = QStringLiteral("ماموریت ما");
    c.mission = QStringLiteral(
        "پایان دادن به آشفتگی مالی در صرافی‌ها با پلتفرمی امن و یکپارچه که خطای حسابداری را به صفر می‌رساند و "
        "مدیریت دارایی‌ها را روان می‌کند.");
    c.visionTitle = QStringLiteral("چشمانداز ما");
    c.vision = QStringLiteral(
        "تبدیل شدن به سیستم‌عامل استاندارد جهانی برای کسب‌وکارهای مالی دیجیتال؛ مورد اعتماد صرافی‌ها در خاورمیانه "
        "و فراتر از آن.");
    // The fourth answer comes from this builder's own record, so it is the Persian statement, and
    // it depends on the same order of assignments as in buildEnglish.
    c.faq = {
        {QStringLiteral("آیا نوروالت فقط برای صرافی‌های رمزارز است؟"),
         QStringLiteral("خیر. نوروالت یک پلتفرم حسابداری چنددارایی است: عملیات ارزهای رایج (نقد و بانک)، طلا، نفت "
                        "و رمزارز همه در یک داشبورد مدیریت می‌شوند.")},
        {QStringLiteral("انتقال داده‌هایم از اکسل یا نرم‌افزارهای دیگر چقدر دشوار است؟"),
         QStringLiteral("کمتر از ۵ دقیقه طول می‌کشد. راهنمای انتقال چهارمرحله‌ای کاربران و سوابق مالی شما را بدون "
                        "از دست رفتن داده وارد می‌کند.")},
        {QStringLiteral("آیا می‌توانم برای کارمندانم سطوح دسترسی متفاوت تعریف کنم؟"),
         QStringLiteral("بله. کنترل دسترسی مبتنی بر نقش به شما امکان می‌دهد به مالکان، حسابداران، صندوق‌داران و "
                        "مدیران شعبه دقیقاً همان مجوزهایی را بدهید که نیاز دارند.")},
        {QStringLiteral("آیا داده‌های مالی من امن است؟"), c.securityStatement},
        {QStringLiteral("آیا باید نرم‌افزاری روی رایانه‌ام نصب کنم؟"),
         QStringLiteral("خیر. نوروالت یک پلتفرم ابری است که از هر دستگاه و هر جا به‌صورت امن در دسترس است.")},
    };

    c.contactHeroTitle = QStringLiteral("تماس با ما");
    c.contactHeroSubtitle = QStringLiteral("سؤالی دارید؟ خوشحال میشویم از شما بشنویم.");

    c.privacySentence = QStringLiteral(
        "جزئیات کامل گردآوری، استفاده و حفاظت از داده‌ها در سیاست حفظ حریم خصوصی نوروالت آمده است.");

    c.deleteHeroTitle = QStringLiteral("حذف حساب کاربری");
    c.deleteHeroSubtitle = QStringLiteral(
        "حذف حساب، دسترسی شما به پلتفرم را برای همیشه غیرفعال می‌کند. پس از آن دیگر نمی‌توانید وارد شوید یا از "
        "خدمات استفاده کنید.");
    c.deleteWarning = QStringLiteral(
        "حذف حساب دائمی است و بازگشت‌پذیر نیست. لطفاً پیش از آن، هر داده‌ای را که می‌خواهید نگه دارید خروجی بگیرید.");
    c.deletedTitle = QStringLiteral("چه چیزهایی حذف میشوند");
    // Stops after the subject "we"; each entry of deletedItems brings its verb in the first person
    // plural, at the end where Persian puts it.
    c.deletedIntro = QStringLiteral("پس از تأیید و پردازش درخواست شما، ما:");
    c.deletedItems = {
        QStringLiteral("حساب شما را غیرفعال کرده و دسترسی‌تان را برمی‌داریم"),
        QStringLiteral("داده‌های نمایهٔ شخصی شما را تا جای ممکن حذف یا بی‌نام می‌کنیم"),
        QStringLiteral("نشست‌ها و توکن‌های فعال شما را حذف می‌کنیم"),
    };
    c.retainedTitle = QStringLiteral("دادههایی که ممکن است نگه داشته شوند");
    c.retainedIntro = QStringLiteral(
        "برخی سوابق ممکن است در جایی که قانون، تعهدات قراردادی یا نیازهای مشروع امنیتی ایجاب کند، برای مدتی محدود "
        "نگه داشته شوند:");
    c.retainedItems = {
        QStringLiteral("سوابق مالی و حسابداری که در پلتفرم ثبت یا تولید شده‌اند"),
        QStringLiteral("تاریخچهٔ تراکنش‌ها و ردپای حسابرسی"),
        QStringLiteral("گزارش‌های امنیتی و ورود"),
        QStringLiteral("سوابق انطباق با مقررات، در صورت لزوم"),
    };
    c.retainedOutro = QStringLiteral(
        "درخواست حذف نمی‌تواند الزامات قانونی نگهداری را کنار بگذارد. مدت نگهداری به الزامات قانونی، مقرراتی یا "
        "عملیاتی بستگی دارد.");
    c.protectedTitle = QStringLiteral("حفاظت از دادههای نگهداریشده");
    c.protectedIntro = QStringLiteral("داده‌های نگهداری‌شده به‌صورت امن ذخیره می‌شوند و دسترسی به آن‌ها محدود است به:");
    c.protectedItems = {
        QStringLiteral("اهداف قانونی و انطباق با مقررات"),
        QStringLiteral("پیشگیری از تقلب و امنیت"),
        QStringLiteral("یکپارچگی سامانه و حل اختلاف"),
        QStringLiteral("دسترسی محدود داخلی"),
    };
    c.protectedOutro = QStringLiteral("با پایان دورهٔ نگهداری، داده‌ها حذف یا بی‌نام می‌شوند.");
    // Uses the same two placeholders as the English text, so the same arg() calls can fill either
    // language. The numbers, not the position in the sentence, decide which address goes where, so
    // a reworded sentence may mention them in another order.
    c.deleteRequestBody = QStringLiteral(
        "برای درخواست حذف، به %1 یا %2 ایمیل بزنید و نام کامل، ایمیل حساب و نام سازمان خود را بنویسید. تیم ما "
        "درخواست را بررسی می‌کند و روند کار را از طریق ایمیل با شما تأیید می‌کند.");
    c.badgeBrand = QStringLiteral("نوروالت");
    c.badgeContact = QStringLiteral("تماس");
    c.badgeAccount = QStringLiteral("حساب کاربری");
    c.badgeLegal = QStringLiteral("حقوقی");
    c.badgeTrust = QStringLiteral("اعتماد");
    return c;
}
} // namespace

// The static is initialised by the first call, which C++ makes thread-safe, and lives until the
// program's statics are destroyed. Callers may therefore keep the reference instead of copying the
// record.
const AboutCopy &AboutCopy::english()
{
    static const AboutCopy copy = buildEnglish();
    return copy;
}

// Has a static of its own, so the Persian texts are not built until someone asks for them. A
// reference taken earlier from english() stays English after a change of language; the caller has
// to ask again.
const AboutCopy &AboutCopy::persian()
{
    static const AboutCopy copy = buildPersian();
    return copy;
}

// Both branches yield a const AboutCopy lvalue, so the result refers to the chosen static without
// a copy, and the other language's builder is not run.
const AboutCopy &AboutCopy::of(bool persian)
{
    // The parameter hides the static method of the same name, so that call needs the AboutCopy::
    // qualifier; english() has no such clash.
    return persian ? AboutCopy::persian() : english();
}
