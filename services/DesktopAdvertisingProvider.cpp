/*
 * Turns each advert request into one log line and does nothing else: no state is kept, so asking
 * for or removing a banner twice simply logs twice.
 */
#include "services/DesktopAdvertisingProvider.h"

#include "engine/core/Debug.h"

void DesktopAdvertisingProvider::ShowBanner() {
    engine::Debug::Log("Advertising: banner requested (no advert network on this platform)");
}

void DesktopAdvertisingProvider::RemoveBanner() {
    engine::Debug::Log("Advertising: banner removed");
}

void DesktopAdvertisingProvider::LoadInterstitial() {
    engine::Debug::Log(
        "Advertising: full-screen advert requested (no advert network on this platform)");
}

void DesktopAdvertisingProvider::ShowInterstitial() {
    engine::Debug::Log("Advertising: full-screen advert shown");
}
