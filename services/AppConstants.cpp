#include "services/AppConstants.h"

#include "engine/platform/Application.h"

const std::string AppConstants::PrivacyPolicy = "https://alphabet-game.example/privacy";
const std::string AppConstants::TermsOfService = "https://alphabet-game.example/terms";
const std::string AppConstants::SupportEmail = "support@alphabet-game.example";

std::string AppConstants::PackageIdentifier() {
    return engine::Application::identifier();
}

std::string AppConstants::StorePageLink() {
    return std::string(PlayStoreLinkPrefix) + PackageIdentifier();
}
