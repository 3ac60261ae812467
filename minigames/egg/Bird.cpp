#include "minigames/egg/Bird.h"

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "minigames/egg/Manager.h"
#include "minigames/egg/Scroll.h"
#include "minigames/shared/GameSounds.h"
#include "services/PluginManager.h"

namespace egg {

void Bird::Start() {
    PluginManager* facade = PluginManager::Instance();
    if (facade && facade->IsBgmEnabled()) {
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        source.volume = 0.3f;
        source.loop = true;
        source.playOnAwake = false;
        source.SetClip(minigames::NamedClip("taptheeggs_birdchirping"));
        _audioSource = source;
    }
    manager = gameObject().GetComponentInParent<Manager>();
    StartRoutine(Fly());
}

engine::Routine Bird::Fly() {
    if (engine::AudioSource* source = _audioSource.get()) source->Play();
    co_await engine::WaitForSeconds(0.5f);

    engine::Transform& t = transform();
    t.SetLocalScale({0.5f, 0.5f, 0.5f});
    const engine::Vector3 from = t.position();
    t.SetPosition({from.x, from.y, -2.0f});
    _perchX = xPos;
    engine::Tweens::Move(t, {xPos, yPos, -2.0f}, 1.0f);
    xPos -= PerchSpacing;
    co_await engine::WaitForSeconds(1.1f);

    if (engine::AudioSource* source = _audioSource.get()) source->Stop();
    // Falling: the collider comes on only now, so the bird touches nothing
    // on its way up (it passes the scroll) and makes one contact, with the
    // scroll, on its way down.
    for (engine::Collider2D* c : gameObject().GetComponents<engine::Collider2D>())
        c->SetEnabled(true);
    if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>()) body->SetGravityScale(2.0f);
    _falling = true;
    ++counter;
    if (counter == BirdsPerRound) {
        counter = 0;
        xPos = FirstPerchX;
    }
}

void Bird::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (_landed || !collision.collider()) return;
    engine::GameObject& other = collision.collider()->gameObject();
    if (!other.GetComponentInParent<Scroll>()) return;
    // Sits on the scroll from now on and rides up with it; a body that stays
    // simulated would be pushed off as the scroll rises and touch it again.
    _landed = true;
    if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>()) {
        body->SetVelocity({0, 0});
        body->SetSimulated(false);
    }
    transform().SetParent(&other.transform(), true);
}

}  // namespace egg
