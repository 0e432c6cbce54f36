/*
 * Holds the English wording of the privacy policy and the terms of service as two functions, each
 * returning a new list of titled sections. Most bodies are raw literals that section() trims and
 * copies into QStrings. The closing section of each list is joined at run time instead, because
 * its contact lines come from NorvaltLegalCopy::contactBlock(). Control therefore runs both ways:
 * the lookup in NorvaltLegalCopy calls these functions, and they call back for the contact lines.
 * The functions keep no state, so holding on to a built list is the caller's job.
 */
#include "presentation/pages/about/common/legal_copy_tables.h"

namespace LegalCopyTables {

// Serves as the fallback too: it sits in the first row of the language table, so a code that
// matches no row ends up with this list. The section numbers are plain text inside the titles, not
// computed from the position in the list. Section 8 also sends the reader to "section 13" for the
// contact details. Adding or removing a section therefore means renumbering the later titles by
// hand and correcting that mention. The sub-headings, 2.1 to 2.4 and 5.1 to 5.3, follow their
// section's number in the same way.
QList<AboutSection> privacyEn()
{
    // Inside a raw literal each source line break and each leading space becomes part of the text.
    // That is why the bodies start at column zero and a paragraph stays on one long line: wrapping
    // it would put a hard break in the middle of a sentence. section() strips only the outer ends,
    // such as the line break right after the opening bracket, and leaves the empty lines between
    // paragraphs alone. Quotation marks need no escape, but a closing bracket directly followed by
    // a double quote would end the literal early.
    return {
        section(u"1. Introduction", uR"(
Welcome to Norvalt. We respect your privacy and are committed to protecting the personal information you share with us.

This Privacy Policy explains how we collect, use and protect information when you use the Norvalt application, our web site and related services (together, the "Services").

By using the Services you accept this Privacy Policy. If you do not accept it, please do not use the Services.
)"),
        section(u"2. Information We Collect", uR"(
2.1 Personal Information
• Full name
• E-mail address
• Phone number
• Company or organisation name
• Account credentials
• Communications with our support team

2.2 Financial and Transaction Data
• Transaction records and accounting entries
• Exchange operations and currency information
• Account balances and financial reporting data
• Operational data that you enter into the Services

This data is processed only to provide the services you request.

2.3 Device and Technical Information
• IP address
• Device type and operating system
• Browser type and app version
• Device identifiers
• Time zone and system language

2.4 Usage Information
• Pages visited and features used
• Error reports
• App interactions
• Performance diagnostics
)"),
        section(u"3. How We Use Your Information", uR"(
We use the information we collect to:
• Provide and maintain the Services
• Create and manage your account
• Process financial and operational records
• Produce the reports and analytics you request
• Improve the platform
• Detect and investigate fraud and security incidents
• Meet our legal obligations
• Give customer support
• Tell you about important updates to the Services

We do not sell your personal information to third parties.
)"),
        section(u"4. Legal Basis for Processing (GDPR)", uR"(
If you are in the European Economic Area, we process your personal data on the following legal grounds:
• Performance of a contract with you
• Compliance with our legal obligations
• Our legitimate interests
• Your consent, where it is required
)"),
        section(u"5. Data Sharing and Disclosure", uR"(
5.1 Service Providers
We work with providers of cloud infrastructure, hosting, security monitoring and analytics. They may process data on our behalf and are bound to protect it.

5.2 Legal Requirements
We may disclose information when the law requires it, for example in response to court orders or requests from government authorities or regulatory bodies.

5.3 Business Transfers
If Norvalt is involved in a merger, an acquisition or a sale of assets, information may be transferred as part of that transaction.
)"),
        section(u"6. Data Security", uR"(
We protect your data with technical and organisational measures, including:
• Encrypted communication (HTTPS/TLS)
• Secure cloud infrastructure
• Access control and authentication
• Monitoring and logging
• Industry-standard data protection practices

No system is absolutely secure, and we cannot guarantee the security of information beyond these measures.
)"),
        section(u"7. Data Retention", uR"(
We keep personal data only as long as it is needed to provide the Services, meet legal obligations, resolve disputes and enforce our agreements.

You may ask us to delete your account and data. Such requests are subject to the retention periods that the law requires.
)"),
        section(u"8. Your Privacy Rights", uR"(
Depending on where you live, you may have the right to:
• Access your personal data
• Correct inaccurate data
• Have your data deleted
• Restrict or object to its processing
• Receive a copy of your data (data portability)

To exercise these rights, contact us using the details in section 13.
)"),
        section(u"9. Cookies and Tracking Technologies", uR"(
Our web site may use cookies and similar technologies to keep sessions, provide functionality, analyse usage and improve your experience.

You can control cookies through the settings of your browser.
)"),
        section(u"10. Third-Party Services", uR"(
The Services may work with third-party cloud hosting, analytics and monitoring services. These services may collect limited technical data needed for their operation.
)"),
        section(u"11. Children's Privacy", uR"(
The Services are not meant for persons under 18 years of age. We do not knowingly collect data from children; if we learn that we have, we remove it.
)"),
        section(u"12. Changes to This Privacy Policy", uR"(
We may change this Privacy Policy from time to time. We will announce significant changes through the Services or by updating the "Last updated" date.

Please review this policy from time to time.
)"),
        section(u"13. Contact Us", QString(QStringLiteral("If you have any questions about this Privacy Policy, please contact us:\n\n")
                                            + NorvaltLegalCopy::contactBlock(QStringLiteral("Email: "),
                                                                             QStringLiteral("Website: ")))),
    };
}

// The date of the terms is typed into the body of section 1 and nothing computes it, so a change
// of wording needs a change of that line as well. Section 13 speaks of the "Last Updated" date
// "above", which holds only while the date stands in an earlier section. Each translation has its
// own copy of the date, so they have to be edited together. The Privacy Policy is mentioned in
// section 7 by name and not by number, so renumbering either text leaves that reference intact.
QList<AboutSection> termsEn()
{
    // The list order is the reading order, and the contact section comes last. Its body is a
    // run-time string, so it is wrapped in QString(...) to give section() a real string to view,
    // even where Qt is set up to make + return a string builder. That temporary lives until the
    // whole return expression is done, and section() has copied the text by then. The two line
    // breaks after the sentence leave one empty line, so the body reads as the sentence, a gap,
    // the name, the "Email: " line and the "Website: " line.
    return {
        section(u"1. Acceptance of Terms", uR"(
Last Updated: March 4, 2026

Welcome to Norvalt. These Terms of Service (the "Terms") govern your use of the Norvalt web site, applications and related services (the "Services").

By using the Services you agree to be bound by these Terms. If you do not accept them, you may not use the Services.
)"),
        section(u"2. Description of Services", uR"(
Norvalt is a digital platform for financial operations, accounting records and multi-currency transactions. It offers tools for:
• Financial management
• Accounting and reporting
• Transaction recording
• Currency management
• Operational financial workflows

We may change, suspend or end any feature at any time.
)"),
        section(u"3. User Accounts", uR"(
When you create an account, you agree to:
• Give accurate and complete information
• Keep your login credentials confidential
• Take responsibility for all activity under your account
• Tell us at once about any unauthorised access

We are not liable for losses caused by unauthorised use of your account.
)"),
        section(u"4. Acceptable Use", uR"(
You may not:
• Attempt to gain unauthorised access to the Services or their systems
• Interfere with the security or integrity of the platform
• Use the Services for any illegal purpose
• Distribute malicious code
• Reverse engineer or copy the platform

Accounts that break these rules may be suspended or closed.
)"),
        section(u"5. User Responsibilities", uR"(
You are responsible for the data you enter into the Services, including financial records, accounting entries, transaction information and operational data, and for making sure that it is lawful.
)"),
        section(u"6. Financial Disclaimer", uR"(
Norvalt provides software tools only. We do not give financial, legal, investment or tax advice, and we are not a bank, a financial institution or an investment advisor.

You are responsible for verifying your data and the reports produced from it.
)"),
        section(u"7. Data Ownership", uR"(
You keep ownership of your data. You grant us a limited licence to process, store and display it only as needed to provide the Services.

Personal data is handled as described in our Privacy Policy.
)"),
        section(u"8. Payments and Subscriptions", uR"(
Some features may require a payment or a subscription:
• Fees are disclosed before purchase
• Billing may recur
• Cancellation follows the terms shown at purchase

Payments are subject to the policies of the payment processor or app marketplace used.
)"),
        section(u"9. Intellectual Property", uR"(
The software, design, trademarks, logos and documentation of Norvalt remain the property of Norvalt and its licensors.

You receive a limited, non-exclusive, non-transferable licence to use the Services. You may not copy, modify, distribute or reproduce the platform.
)"),
        section(u"10. Service Availability", uR"(
We do not guarantee uninterrupted access to the Services. Access may be interrupted by maintenance, technical issues, updates or factors outside our control.
)"),
        section(u"11. Limitation of Liability", uR"(
To the extent the law allows, Norvalt is not liable for indirect or incidental damages, lost profits, lost data or business interruption.

The Services are provided "as is" and "as available".
)"),
        section(u"12. Termination", uR"(
We may suspend or close your account if you break these Terms, if illegal activity is suspected or if the platform is misused.

You may stop using the Services at any time.
)"),
        section(u"13. Changes to These Terms", uR"(
We may change these Terms. When we do, we will revise the "Last Updated" date above.

If you continue to use the Services after a change, you accept the new Terms.
)"),
        section(u"14. Governing Law", uR"(
These Terms are governed by the applicable laws. Disputes will be brought before the appropriate jurisdiction.
)"),
        section(u"15. Contact Information", QString(QStringLiteral("If you have any questions about these Terms, please contact us:\n\n")
                                                     + NorvaltLegalCopy::contactBlock(QStringLiteral("Email: "),
                                                                                      QStringLiteral("Website: ")))),
    };
}

} // namespace LegalCopyTables
