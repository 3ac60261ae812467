// The advertising service the advertising handler talks to. A phone build
// binds an advert network behind it; the desktop provider contacts none.
#pragma once

/// An advertising service: one bottom banner and full-screen adverts.
class AdvertisingProvider {
public:
    virtual ~AdvertisingProvider() = default;
    /// Asks for the bottom banner to be loaded and shown.
    virtual void ShowBanner() = 0;
    /// Removes the banner (nothing when none is shown).
    virtual void RemoveBanner() = 0;
    /// Asks for a full-screen advert to be fetched, so that one is ready later.
    virtual void LoadInterstitial() = 0;
    /// True when a fetched full-screen advert can be shown now.
    virtual bool IsInterstitialReady() = 0;
    /// Shows the ready full-screen advert (only called when it is ready).
    virtual void ShowInterstitial() = 0;
};
