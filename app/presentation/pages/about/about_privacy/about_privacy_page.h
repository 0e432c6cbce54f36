#pragma once

#include "presentation/pages/about/common/about_legal_page.h"

// The privacy policy in the client's language.
class AboutPrivacyPage : public AboutLegalPage
{
    Q_OBJECT
public:
    explicit AboutPrivacyPage(QWidget *parent = nullptr);
};
