/*
 * Decides when adverts may appear and leaves showing them to a replaceable provider. Awake claims
 * the single instance, starts the interstitial clock and subscribes to scene changes, which clear
 * the banner state that RequestBanner sets.
 */
#include "services/AdvertisingHandler.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "services/DesktopAdvertisingProvider.h"

AdvertisingHandler::AdvertisingHandler()
    : _provider(std::make_unique<DesktopAdvertisingProvider>()) {}

// The banner flag and the interstitial time are not copied; they start from their defaults.
AdvertisingHandler::AdvertisingHandler(const AdvertisingHandler& other)
    : ComponentOf(other), _provider(std::make_unique<DesktopAdvertisingProvider>()) {}

AdvertisingHandler::~AdvertisingHandler() = default;

AdvertisingHandler* AdvertisingHandler::Instance() {
    // A handler already due for destruction counts as absent, so a new one can take its place in
    // Awake.
    AdvertisingHandler* h = _instance.get();
    return h && !h->isDestroyRequested() ? h : nullptr;
}

void AdvertisingHandler::SetProvider(std::unique_ptr<AdvertisingProvider> provider) {
    _provider = provider ? std::move(provider) : std::make_unique<DesktopAdvertisingProvider>();
}

void AdvertisingHandler::Awake() {
    if (Instance()) return;  // a second services object goes away with its object
    _instance = this;
    _lastInterstitialTime = engine::Time::unscaledTime();
    engine::SceneManager::activeSceneChanged().Subscribe(
        this, [this](engine::Scene, engine::Scene) { OnSceneChanged(); });
    _provider->LoadInterstitial();
}

void AdvertisingHandler::OnDestroy() {
    // A duplicate that never became the instance must not clear the reference to the live one.
    if (_instance.get() == this) _instance.Reset();
}

void AdvertisingHandler::OnSceneChanged() {
    if (!_bannerRequested) return;
    _bannerRequested = false;
    _provider->RemoveBanner();
}

void AdvertisingHandler::RequestBanner() {
    if (_bannerRequested) return;
    _bannerRequested = true;
    _provider->ShowBanner();
}

bool AdvertisingHandler::RequestInterstitial() {
    if (!_provider->IsInterstitialReady()) {
        _provider->LoadInterstitial();
        return false;
    }
    double now = engine::Time::unscaledTime();
    // After a launch at 10 s, a request at 60 s is refused (50 < 90) and one at 100 s is shown,
    // which moves the next to 190 s. A refused request leaves the clock unchanged.
    if (now - _lastInterstitialTime < MinSecondsBetweenInterstitials) return false;
    _provider->ShowInterstitial();
    _lastInterstitialTime = now;
    return true;
}
