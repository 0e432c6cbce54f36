/*
 * Supplies the Turkish wording of both legal texts, built the same way as the English one: literal
 * bodies go through section(), and the last body of each list is joined with the contact lines
 * from NorvaltLegalCopy::contactBlock(). The sections match the English ones in number and order,
 * 13 for privacy and 15 for the terms, and so do the numbered sub-headings. No code compares the
 * two languages, so a section added, dropped or moved in one has to be carried over to the other
 * by hand.
 */
#include "presentation/pages/about/common/legal_copy_tables.h"

namespace LegalCopyTables {

// Chosen only by the exact code "tr"; a longer form such as "tr_TR" matches no row and reads
// English. Section 8 points to the contact details as "13. bölümdeki", with the number written
// into a Turkish phrase, so renumbering the sections means editing that sentence too. Section 12
// quotes the label "Son güncelleme" inside running text, where it is wording and not a value
// filled in by code. The list is put together anew on each call, and it is the cache in
// NorvaltLegalCopy that keeps this to a single run.
QList<AboutSection> privacyTr()
{
    // Letters such as ş, ğ, ı and İ lie outside Latin-1, so these texts must remain UTF-16
    // literals: the u prefix on titles and bodies and QStringLiteral in the last section both see
    // to that. A QLatin1String, enough for the language codes, could not hold them. The source has
    // to be saved and compiled as UTF-8, or the letters and the bullets would come out wrong.
    // Apostrophes in forms like "Norvalt'a" and the quotes around defined terms stand unescaped,
    // because the bodies are raw literals.
    return {
        section(u"1. Giriş", uR"(
Norvalt'a hoş geldiniz. Gizliliğinize saygı duyuyor ve bizimle paylaştığınız kişisel bilgileri korumayı taahhüt ediyoruz.

Bu Gizlilik Politikası, Norvalt uygulamasını, web sitemizi ve ilgili hizmetleri (birlikte "Hizmetler") kullandığınızda hangi bilgileri topladığımızı, bunları nasıl kullandığımızı ve koruduğumuzu açıklar.

Hizmetleri kullanarak bu politikayı kabul etmiş olursunuz. Kabul etmiyorsanız lütfen Hizmetleri kullanmayın.
)"),
        section(u"2. Topladığımız Bilgiler", uR"(
2.1 Kişisel Bilgiler
• Ad soyad
• E-posta adresi
• Telefon numarası
• Şirket veya kuruluş adı
• Hesap giriş bilgileri
• Destek ekibiyle yazışmalar

2.2 Finansal ve İşlem Verileri
• İşlem kayıtları ve muhasebe kayıtları
• Döviz işlemleri ve para birimi bilgileri
• Hesap bakiyeleri ve finansal raporlama verileri
• Hizmetlere girdiğiniz operasyonel veriler

Bu veriler yalnızca talep ettiğiniz hizmetleri sunmak için işlenir.

2.3 Cihaz ve Teknik Bilgiler
• IP adresi
• Cihaz türü ve işletim sistemi
• Tarayıcı türü ve uygulama sürümü
• Cihaz tanımlayıcıları
• Saat dilimi ve sistem dili

2.4 Kullanım Bilgileri
• Ziyaret edilen sayfalar ve kullanılan özellikler
• Hata raporları
• Uygulama etkileşimleri
• Performans tanılama verileri
)"),
        section(u"3. Bilgilerinizi Nasıl Kullanıyoruz", uR"(
Topladığımız bilgileri şu amaçlarla kullanırız:
• Hizmetleri sunmak ve sürdürmek
• Hesabınızı oluşturmak ve yönetmek
• Finansal ve operasyonel kayıtları işlemek
• Talep ettiğiniz raporları ve analizleri hazırlamak
• Platformu geliştirmek
• Dolandırıcılığı ve güvenlik olaylarını tespit edip incelemek
• Yasal yükümlülüklerimizi yerine getirmek
• Müşteri desteği sağlamak
• Hizmetlerle ilgili önemli güncellemeleri duyurmak

Kişisel bilgilerinizi üçüncü taraflara satmayız.
)"),
        section(u"4. İşlemenin Hukuki Dayanağı (GDPR)", uR"(
Avrupa Ekonomik Alanı'ndaysanız kişisel verilerinizi şu hukuki dayanaklara göre işleriz:
• Sizinle yapılan sözleşmenin ifası
• Yasal yükümlülüklerin yerine getirilmesi
• Meşru menfaatlerimiz
• Gerektiği durumlarda açık rızanız
)"),
        section(u"5. Verilerin Paylaşılması ve Açıklanması", uR"(
5.1 Hizmet Sağlayıcılar
Bulut altyapısı, barındırma, güvenlik izleme ve analiz hizmeti sağlayıcılarıyla çalışırız. Bu sağlayıcılar verileri bizim adımıza işleyebilir ve onları korumakla yükümlüdür.

5.2 Yasal Gereklilikler
Mahkeme kararları ya da devlet makamlarının veya düzenleyici kurumların talepleri gibi yasanın gerektirdiği durumlarda bilgileri açıklayabiliriz.

5.3 İşletme Devirleri
Norvalt bir birleşme, devralma veya varlık satışına taraf olursa, bilgiler bu işlemin bir parçası olarak aktarılabilir.
)"),
        section(u"6. Veri Güvenliği", uR"(
Verilerinizi teknik ve idari önlemlerle koruruz; bunlar arasında şunlar vardır:
• Şifreli iletişim (HTTPS/TLS)
• Güvenli bulut altyapısı
• Erişim denetimi ve kimlik doğrulama
• İzleme ve kayıt tutma
• Sektör standardında veri koruma uygulamaları

Hiçbir sistem mutlak olarak güvenli değildir; bu önlemlerin ötesinde bilgilerin güvenliğini garanti edemeyiz.
)"),
        section(u"7. Verilerin Saklanması", uR"(
Kişisel verileri yalnızca Hizmetleri sunmak, yasal yükümlülükleri yerine getirmek, anlaşmazlıkları çözmek ve sözleşmelerimizi uygulamak için gerektiği sürece saklarız.

Hesabınızın ve verilerinizin silinmesini talep edebilirsiniz. Bu talepler, yasanın öngördüğü saklama sürelerine tabidir.
)"),
        section(u"8. Gizlilik Haklarınız", uR"(
Bulunduğunuz yere bağlı olarak şu haklara sahip olabilirsiniz:
• Kişisel verilerinize erişme
• Yanlış verileri düzeltme
• Verilerinizi sildirme
• İşlemeyi kısıtlama veya işlemeye itiraz etme
• Verilerinizin bir kopyasını alma (veri taşınabilirliği)

Bu haklarınızı kullanmak için 13. bölümdeki iletişim bilgileri aracılığıyla bize ulaşın.
)"),
        section(u"9. Çerezler ve İzleme Teknolojileri", uR"(
Web sitemiz oturumları sürdürmek, işlevsellik sağlamak, kullanımı analiz etmek ve deneyiminizi iyileştirmek için çerezler ve benzer teknolojiler kullanabilir.

Çerezleri tarayıcınızın ayarlarından yönetebilirsiniz.
)"),
        section(u"10. Üçüncü Taraf Hizmetleri", uR"(
Hizmetler, üçüncü taraf bulut barındırma, analiz ve izleme hizmetleriyle entegre olabilir. Bu hizmetler, çalışmaları için gereken sınırlı teknik verileri toplayabilir.
)"),
        section(u"11. Çocukların Gizliliği", uR"(
Hizmetler 18 yaşın altındaki kişilere yönelik değildir. Çocuklardan bilerek veri toplamayız; topladığımızı fark edersek bu verileri sileriz.
)"),
        section(u"12. Bu Gizlilik Politikasındaki Değişiklikler", uR"(
Bu Gizlilik Politikasını zaman zaman değiştirebiliriz. Önemli değişiklikleri Hizmetler aracılığıyla veya "Son güncelleme" tarihini yenileyerek duyururuz.

Lütfen bu politikayı zaman zaman gözden geçirin.
)"),
        section(u"13. Bize Ulaşın", QString(QStringLiteral("Bu Gizlilik Politikası hakkında sorularınız varsa lütfen bize ulaşın:\n\n")
                                           + NorvaltLegalCopy::contactBlock(QStringLiteral("Email: "),
                                                                            QStringLiteral("Website: ")))),
    };
}

// Section 1 carries the date as a typed "Son Güncelleme" line, and section 13 refers back to it
// with "yukarıdaki", so the line has to stay in an earlier section and be changed together with
// the English date. Section 1 also defines the terms "Koşullar" and "Hizmetler", which later
// sections use with Turkish endings, for example "Koşulları", "Hizmetlere" and "Hizmetleri".
// Replacing a defined term therefore takes more than a search for the bare word: each inflected
// form needs its own ending.
QList<AboutSection> termsTr()
{
    // As in the privacy text, only the last body is built at run time. It joins the Turkish
    // sentence, two line breaks and the contact block, and the QString made from them exists just
    // long enough for section() to copy it. The labels passed in are "Email: " and "Website: ",
    // the same as in the English text; contactBlock() does not translate, so other wording for
    // them would have to be given here. The block ends without a line break, and section() would
    // trim one anyway.
    return {
        section(u"1. Koşulların Kabulü", uR"(
Son Güncelleme: 4 Mart 2026

Norvalt'a hoş geldiniz. Bu Hizmet Koşulları ("Koşullar"), Norvalt web sitesini, uygulamalarını ve ilgili hizmetleri ("Hizmetler") kullanımınızı düzenler.

Hizmetleri kullanarak bu Koşullarla bağlı olmayı kabul edersiniz. Kabul etmiyorsanız Hizmetleri kullanamazsınız.
)"),
        section(u"2. Hizmetlerin Tanımı", uR"(
Norvalt; finansal işlemler, muhasebe kayıtları ve çok para birimli işlemler için dijital bir platformdur ve şu alanlarda araçlar sunar:
• Finansal yönetim
• Muhasebe ve raporlama
• İşlem kaydı
• Para birimi yönetimi
• Operasyonel finansal iş akışları

Herhangi bir özelliği istediğimiz zaman değiştirebilir, askıya alabilir veya sonlandırabiliriz.
)"),
        section(u"3. Kullanıcı Hesapları", uR"(
Bir hesap oluşturduğunuzda şunları kabul edersiniz:
• Doğru ve eksiksiz bilgi vermek
• Giriş bilgilerinizi gizli tutmak
• Hesabınızdaki tüm etkinliklerin sorumluluğunu üstlenmek
• Yetkisiz erişimi derhal bize bildirmek

Hesabınızın yetkisiz kullanımından doğan kayıplardan sorumlu değiliz.
)"),
        section(u"4. Kabul Edilebilir Kullanım", uR"(
Şunları yapamazsınız:
• Hizmetlere veya sistemlerine yetkisiz erişim girişiminde bulunmak
• Platformun güvenliğine veya bütünlüğüne müdahale etmek
• Hizmetleri yasa dışı herhangi bir amaçla kullanmak
• Kötü amaçlı kod yaymak
• Platformda tersine mühendislik yapmak veya platformu kopyalamak

Bu kuralları ihlal eden hesaplar askıya alınabilir veya kapatılabilir.
)"),
        section(u"5. Kullanıcı Sorumlulukları", uR"(
Finansal kayıtlar, muhasebe kayıtları, işlem bilgileri ve operasyonel veriler dahil olmak üzere Hizmetlere girdiğiniz verilerden ve bu verilerin hukuka uygunluğundan siz sorumlusunuz.
)"),
        section(u"6. Finansal Sorumluluk Reddi", uR"(
Norvalt yalnızca yazılım araçları sunar. Finansal, hukuki, yatırım veya vergi danışmanlığı vermeyiz; banka, finansal kuruluş veya yatırım danışmanı değiliz.

Verilerinizi ve bunlardan üretilen raporları doğrulamak sizin sorumluluğunuzdadır.
)"),
        section(u"7. Veri Sahipliği", uR"(
Verilerinizin sahibi siz olmaya devam edersiniz. Bize bu verileri yalnızca Hizmetleri sunmak için gerektiği ölçüde işleme, saklama ve görüntüleme amacıyla sınırlı bir lisans verirsiniz.

Kişisel veriler Gizlilik Politikamıza göre ele alınır.
)"),
        section(u"8. Ödemeler ve Abonelikler", uR"(
Bazı özellikler ödeme veya abonelik gerektirebilir:
• Ücretler satın almadan önce açıklanır
• Faturalandırma düzenli olarak yinelenebilir
• İptal, satın alma sırasında gösterilen koşullara tabidir

Ödemeler, kullanılan ödeme kuruluşunun veya uygulama mağazasının politikalarına tabidir.
)"),
        section(u"9. Fikri Mülkiyet", uR"(
Norvalt'ın yazılımı, tasarımı, ticari markaları, logoları ve belgeleri Norvalt'ın ve lisans verenlerinin mülkiyetinde kalır.

Hizmetleri kullanmanız için size sınırlı, münhasır olmayan ve devredilemez bir lisans verilir. Platformu kopyalayamaz, değiştiremez, dağıtamaz veya çoğaltamazsınız.
)"),
        section(u"10. Hizmetin Erişilebilirliği", uR"(
Hizmetlere kesintisiz erişimi garanti etmeyiz. Erişim bakım, teknik sorunlar, güncellemeler veya kontrolümüz dışındaki etkenler nedeniyle kesintiye uğrayabilir.
)"),
        section(u"11. Sorumluluğun Sınırlandırılması", uR"(
Yasanın izin verdiği ölçüde Norvalt; dolaylı veya arızi zararlardan, kâr kaybından, veri kaybından veya iş kesintisinden sorumlu değildir.

Hizmetler "olduğu gibi" ve "mevcut olduğu şekliyle" sunulur.
)"),
        section(u"12. Fesih", uR"(
Bu Koşulları ihlal etmeniz, yasa dışı bir etkinlikten şüphelenilmesi veya platformun kötüye kullanılması durumunda hesabınızı askıya alabilir veya kapatabiliriz.

Hizmetleri kullanmayı istediğiniz zaman bırakabilirsiniz.
)"),
        section(u"13. Bu Koşullardaki Değişiklikler", uR"(
Bu Koşulları değiştirebiliriz. Bu durumda yukarıdaki "Son Güncelleme" tarihini yenileriz.

Bir değişiklikten sonra Hizmetleri kullanmaya devam etmeniz, yeni Koşulları kabul ettiğiniz anlamına gelir.
)"),
        section(u"14. Uygulanacak Hukuk", uR"(
Bu Koşullar yürürlükteki yasalara tabidir. Anlaşmazlıklar yetkili yargı merciine götürülür.
)"),
        section(u"15. İletişim Bilgileri", QString(QStringLiteral("Bu Koşullar hakkında sorularınız varsa lütfen bize ulaşın:\n\n")
                                                  + NorvaltLegalCopy::contactBlock(QStringLiteral("Email: "),
                                                                                   QStringLiteral("Website: ")))),
    };
}

} // namespace LegalCopyTables
