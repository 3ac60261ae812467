// The constants and settings of the services layer, in one place: the
// preference keys, the name of the panels' close button, and the publisher's
// links (pages, support address, store prefix, package identifier).
//
// The two pages and the support address are settings: "links.json" beside
// the preferences in the persistent-data folder may set any of
//
//     { "privacyPolicy":  "https://...",
//       "termsOfService": "https://...",
//       "supportEmail":   "help@example.org" }
//
// Missing keys (or a missing file) give the defaults: the privacy policy
// and terms of use shipped with the game (file links into its pages
// folder) and the built-in support address. A value that is not a link the
// game may open, or not a plain mail address, is refused with an error line
// and the default is used; so is every value of a damaged file.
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
    /// Name of the links settings file in the persistent-data folder.
    static constexpr std::string_view LinksFile = "links.json";
    /// The built-in support address, used when the settings name none.
    static constexpr std::string_view DefaultSupportEmail = "support@alphabet-game.example";

    /// The privacy-policy page: the setting, else the page shipped with the game.
    static std::string PrivacyPolicy();
    /// The terms-of-service page: the setting, else the page shipped with the game.
    static std::string TermsOfService();
    /// The support e-mail address the settings panel writes to.
    static std::string SupportEmail();
    /// Full path of the links settings file.
    static std::string LinksFilePath();
    /// Subject line of the support e-mail.
    static constexpr std::string_view SupportEmailSubject = "FeedBack - Pimbo Dizo Coloring Pages";

    /// The application's package identifier (the store page of this app).
    static std::string PackageIdentifier();
    /// The store page link of this app: PlayStoreLinkPrefix + PackageIdentifier().
    static std::string StorePageLink();
};
