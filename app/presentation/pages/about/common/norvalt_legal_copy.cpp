/*
 * Answers a language code with a legal text. The code becomes a row index in a table of function
 * pointers, and that index picks a cached list, filled by the row's function when first asked for.
 * Callers get references into static arrays, so the lists outlive the call. The contact lines are
 * put together without touching the cache, so a table can ask for them while it is being built.
 */
#include "presentation/pages/about/common/norvalt_legal_copy.h"

#include "presentation/pages/about/common/about_contact_info.h"
#include "presentation/pages/about/common/legal_copy_tables.h"

#include <array>
#include <iterator>

namespace {
using Table = QList<AboutSection> (*)();

struct LanguageTables
{
    const char *code;
    Table privacy;
    Table terms;
};

// Looked up in this order; anything else reads English.
const LanguageTables kLanguages[] = {
    {"en", LegalCopyTables::privacyEn, LegalCopyTables::termsEn},
    {"fa", LegalCopyTables::privacyFa, LegalCopyTables::termsFa},
    {"tr", LegalCopyTables::privacyTr, LegalCopyTables::termsTr},
    {"ar", LegalCopyTables::privacyAr, LegalCopyTables::termsAr},
    {"af", LegalCopyTables::privacyAf, LegalCopyTables::termsAf},
    {"ps", LegalCopyTables::privacyPs, LegalCopyTables::termsPs},
};

// Sizes the cache arrays from the table, so a new language row gets its cache slot without another
// edit.
constexpr int kLanguageCount = int(std::size(kLanguages));

// The match is exact and case-sensitive: "tr" gives 2, while "TR", "tr_TR" and an empty code give
// 0.
int indexOf(const QString &code)
{
    for (int i = 0; i < kLanguageCount; ++i) {
        if (code == QLatin1String(kLanguages[i].code))
            return i;
    }
    // Row 0 must stay the English one, because this fallback relies on its position and not on its
    // code.
    return 0;
}

// Each table is built once, on its first read.
const QList<AboutSection> &cached(int index, bool privacy)
{
    static std::array<QList<AboutSection>, kLanguageCount> privacyTexts;
    static std::array<QList<AboutSection>, kLanguageCount> termsTexts;
    static std::array<bool, kLanguageCount> privacyReady{};
    static std::array<bool, kLanguageCount> termsReady{};
    auto &texts = privacy ? privacyTexts : termsTexts;
    auto &ready = privacy ? privacyReady : termsReady;
    // A separate flag marks a built table, so even an empty list would count as built.
    if (!ready[index]) {
        texts[index] = privacy ? kLanguages[index].privacy() : kLanguages[index].terms();
        // Set only after the list is stored: if building throws, the next call tries again.
        ready[index] = true;
    }
    return texts[index];
}
} // namespace

const QList<AboutSection> &NorvaltLegalCopy::privacyFor(const QString &languageCode)
{
    return cached(indexOf(languageCode), true);
}

const QList<AboutSection> &NorvaltLegalCopy::termsFor(const QString &languageCode)
{
    return cached(indexOf(languageCode), false);
}

// The labels must bring their own colon and space, as nothing is put between a label and its
// value.
QString NorvaltLegalCopy::contactBlock(const QString &emailLabel, const QString &websiteLabel)
{
    return QStringLiteral("Norvalt\n") + emailLabel + AboutContactInfo::supportEmail + u'\n' + websiteLabel
           + AboutContactInfo::siteUrl;
}
