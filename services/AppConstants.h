// The constants and settings of the services layer, in one place: the
// preference keys, the name of the panels' close button, and the publisher's
// links (pages, support address, store prefix, package identifier).
#pragma once

#include <string>
#include <string_view>

/// Constants and settings of the services layer.
class AppConstants {
public:
    /// Preference key of the music switch.
    static constexpr std::string_view MusicPref = "music";
    /// Preference key of the sound-effects switch.
    static constexpr std::string_view SoundsPref = "sounds";
    /// Name of the close button inside the settings panel and the parental gate.
    static constexpr std::string_view CloseButton = "CloseButton";
    /// Prefix of a store page link; the package identifier follows.
    static constexpr std::string_view PlayStoreLinkPrefix = "market://details?id=";
    /// The publisher's privacy-policy page (https).
    static const std::string PrivacyPolicy;
    /// The publisher's terms-of-service page (https).
    static const std::string TermsOfService;
    /// The support e-mail address the settings panel writes to.
    static const std::string SupportEmail;
    /// Subject line of the support e-mail.
    static constexpr std::string_view SupportEmailSubject = "FeedBack - Pimbo Dizo Coloring Pages";

    /// The application's package identifier (the store page of this app).
    static std::string PackageIdentifier();
    /// The store page link of this app: PlayStoreLinkPrefix + PackageIdentifier().
    static std::string StorePageLink();
};
