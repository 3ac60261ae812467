#include "services/EmailHandler.h"

#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "services/AppConstants.h"
#include "services/PluginManager.h"

std::string EmailHandler::MyEscapeUrl(std::string_view url) {
    // Form-style encoding first (a typed "+" becomes "%2B"), then the
    // spaces' "+" becomes "%20".
    std::string encoded = engine::Http::UrlEncodeForm(url);
    std::string out;
    out.reserve(encoded.size() + 16);
    for (char c : encoded) {
        if (c == '+')
            out += "%20";
        else
            out.push_back(c);
    }
    return out;
}

std::string EmailHandler::SupportMailLink(std::string_view userMessage) {
    // The subject's spaces are escaped too: a mailto link with bare spaces
    // is not well formed, and mail composers decode "%20" back to a space.
    return "mailto:" + AppConstants::SupportEmail() +
           "?subject=" + MyEscapeUrl(AppConstants::SupportEmailSubject) +
           "&body=" + MyEscapeUrl(userMessage);
}

void EmailHandler::SendEmail(std::string_view userMessage) {
    PluginManager::OpenLink(SupportMailLink(userMessage));
}
