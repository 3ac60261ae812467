#include "services/EmailHandler.h"

#include "engine/Application.h"
#include "services/AppConstants.h"

namespace {

bool KeptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

// application/x-www-form-urlencoded byte serialisation.
std::string FormUrlEncode(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (KeptAsIs(c)) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(Hex[c >> 4]);
            out.push_back(Hex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace

std::string EmailHandler::MyEscapeUrl(std::string_view url) {
    std::string encoded = FormUrlEncode(url);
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
    return "mailto:" + AppConstants::SupportEmail +
           "?subject=" + MyEscapeUrl(AppConstants::SupportEmailSubject) +
           "&body=" + MyEscapeUrl(userMessage);
}

void EmailHandler::SendEmail(std::string_view userMessage) {
    engine::Application::OpenURL(SupportMailLink(userMessage));
}
