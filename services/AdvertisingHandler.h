// Adverts around the screens. The selection screen asks for the bottom
// banner once it has been revealed; the banner is removed on every scene
// change. The game screen asks for a full-screen advert when it opens, and
// the selection screen when it opens after a game (except on the visits that
// ask for a store rating instead). A full-screen advert is shown only when
// the service has one ready and at least 90 s have passed since the previous
// one and since launch; a request that finds none ready asks for one.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/AdvertisingProvider.h"

/// The advertising handler of the services object (one live instance).
class AdvertisingHandler final : public engine::ComponentOf<AdvertisingHandler> {
public:
    /// Shortest time between two full-screen adverts, and from launch to the first, seconds.
    static constexpr float MinSecondsBetweenInterstitials = 90.0f;

    AdvertisingHandler();
    /// A copy uses the desktop provider until SetProvider is called.
    AdvertisingHandler(const AdvertisingHandler& other);
    /// Releases the provider.
    ~AdvertisingHandler() override;

    /// The live handler, or null when none exists.
    static AdvertisingHandler* Instance();

    /// Replaces the advertising service (a phone build's network; tests). Null: desktop.
    void SetProvider(std::unique_ptr<AdvertisingProvider> provider);
    /// The service in use (never null).
    AdvertisingProvider& provider() const { return *_provider; }

    /// Shows the bottom banner unless this scene already asked for one.
    void RequestBanner();
    /// Shows a full-screen advert when one is ready and the 90 s have
    /// passed; returns whether one was shown.
    bool RequestInterstitial();
    /// True while a banner asked for in this scene has not been removed.
    bool isBannerRequested() const { return _bannerRequested; }

    /// Becomes the instance, notes the launch time, follows scene changes.
    void Awake() override;
    /// Stops being the instance.
    void OnDestroy() override;

private:
    void OnSceneChanged();

    std::unique_ptr<AdvertisingProvider> _provider;
    double _lastInterstitialTime = 0;  // unscaled seconds; launch until the first advert
    bool _bannerRequested = false;
    static inline engine::Ref<AdvertisingHandler> _instance;
};
