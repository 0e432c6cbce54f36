#pragma once

#include "presentation/pages/about/common/norvalt_legal_copy.h"

#include <QStringView>

// The texts of each language, one source file per language.
namespace LegalCopyTables {
// A section from literals; the body's surrounding blank lines are dropped.
inline AboutSection section(QStringView title, QStringView body)
{
    return AboutSection{title.toString(), body.trimmed().toString()};
}

QList<AboutSection> privacyEn();
QList<AboutSection> termsEn();
QList<AboutSection> privacyFa();
QList<AboutSection> termsFa();
QList<AboutSection> privacyTr();
QList<AboutSection> termsTr();
QList<AboutSection> privacyAr();
QList<AboutSection> termsAr();
QList<AboutSection> privacyAf();
QList<AboutSection> termsAf();
QList<AboutSection> privacyPs();
QList<AboutSection> termsPs();
} // namespace LegalCopyTables
