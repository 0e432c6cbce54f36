#pragma once

#include <QList>
#include <QString>

// One numbered section of a legal text. The body is plain text: paragraphs
// split by an empty line, bullet lines starting with "• ", and numbered
// sub-headings on lines of their own.
struct AboutSection
{
    QString title;
    QString body;
};

// The privacy policy (13 sections) and the terms of service (15 sections) in
// each language of the client.
class NorvaltLegalCopy
{
public:
    // A code without its own version gets the English text; the same list on every call.
    static const QList<AboutSection> &privacyFor(const QString &languageCode);
    static const QList<AboutSection> &termsFor(const QString &languageCode);

    // The three lines that close both texts.
    static QString contactBlock(const QString &emailLabel, const QString &websiteLabel);
};
