// The desktop advertising service: no advert network exists, so it is never
// ready and writes one information line for each thing it is asked.
#pragma once

#include "services/AdvertisingProvider.h"

/// Advertising without a network: logs each request, never shows anything.
class DesktopAdvertisingProvider final : public AdvertisingProvider {
public:
    /// Logs the banner request.
    void ShowBanner() override;
    /// Logs the removal.
    void RemoveBanner() override;
    /// Logs the fetch request.
    void LoadInterstitial() override;
    /// Always false: nothing is ever fetched.
    bool IsInterstitialReady() override { return false; }
    /// Logs the request (never called by the handler, as nothing is ready).
    void ShowInterstitial() override;
};
