#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A question of the about-us page, or a section of a legal text shown the same way.
struct AboutFaqItem
{
    QString question;
    QString answer;
};

// The descriptive texts of the about pages. They exist in English and
// Persian only; every other language reads the English ones.
struct AboutCopy
{
    // The product summary under the about-us page, the website card and the legal heroes.
    QString summary;
    // The security statement: the security page's banner and the fourth answer.
    QString securityStatement;

    // The four chips, in the about-us order.
    QString chipAccuracy;
    QString chipAvailability;
    QString chipMultiAsset;
    QString chipSecurity;

    // The small badges over the heroes.
    QString badgeBrand;
    QString badgeContact;
    QString badgeAccount;
    QString badgeLegal;
    QString badgeTrust;

    QString usHeroTitle;
    QString usHeroSubtitle;
    QString storyTitle;
    QStringList story;
    QString missionTitle;
    QString mission;
    QString visionTitle;
    QString vision;
    QList<AboutFaqItem> faq;

    QString contactHeroTitle;
    QString contactHeroSubtitle;

    QString privacySentence;

    QString deleteHeroTitle;
    QString deleteHeroSubtitle;
    QString deleteWarning;
    QString deletedTitle;
    QString deletedIntro;
    QStringList deletedItems;
    QString retainedTitle;
    QString retainedIntro;
    QStringList retainedItems;
    QString retainedOutro;
    QString protectedTitle;
    QString protectedIntro;
    QStringList protectedItems;
    QString protectedOutro;
    // %1 is the security address, %2 the support address.
    QString deleteRequestBody;

    static const AboutCopy &english();
    static const AboutCopy &persian();
    // Persian when persian is true, else English.
    static const AboutCopy &of(bool persian);
};
