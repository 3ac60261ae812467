// The support e-mail: a mailto link to the support address with the subject
// and the user's message, handed to the platform's mail composer through the
// engine's link opener.
#pragma once

#include <string>
#include <string_view>

/// Composes the support e-mail link. Static operations only.
class EmailHandler {
public:
    /// The link: "mailto:" + support address + "?subject=" + subject +
    /// "&body=" + the message, subject and message escaped so the link is
    /// well formed whatever they hold.
    static std::string SupportMailLink(std::string_view userMessage);
    /// Opens SupportMailLink(userMessage) through engine::Application::OpenURL.
    static void SendEmail(std::string_view userMessage);
    /// Form-style URL encoding (UTF-8 bytes percent-encoded with capital hex,
    /// letters, digits and "*-._" kept, a space becoming "+"), then every "+"
    /// replaced by "%20": "a b+c" gives "a%20b%2Bc".
    static std::string MyEscapeUrl(std::string_view url);
};
