/*
 * Runs the 2D physics world as an engine module and offers its settings and queries as static
 * calls. The constructor publishes the module in a file-wide pointer, and the static calls reach
 * the world through Instance(), which adds a module when none is published; even reading gravity
 * can therefore create one. The member hooks for stepping and object destruction use their own
 * module's world instead of the published one.
 */
#include "engine/physics/Physics2D.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {
namespace {
Physics2D* g_current = nullptr;

// Both indexes must fit the 32 bits of a layer mask, so 31 passes and 32 is logged and refused.
// The message already says that nothing changed, so callers have to return before they touch the
// matrix.
bool ValidLayers(const char* what, int a, int b) {
    if (a >= 0 && a <= 31 && b >= 0 && b <= 31) return true;
    Debug::LogError(std::string("Physics2D.") + what + ": layers must be 0-31 (got " +
                    std::to_string(a) + ", " + std::to_string(b) + "); nothing changed");
    return false;
}
}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const {
    // A miss has a null collider, so it yields null here instead of a dereference.
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Physics2D::Physics2D() : _world(std::make_unique<detail::PhysicsWorld>()) {
    g_current = this;
}

Physics2D::~Physics2D() {
    // Only the published module clears the pointer. If a newer one was constructed meanwhile,
    // destroying the older must not hide it.
    if (g_current == this) g_current = nullptr;
}

Physics2D& Physics2D::Instance() {
    if (g_current) return *g_current;
    auto module = std::make_unique<Physics2D>();
    // Taken before the move, because the engine owns the module afterwards and the local pointer
    // is empty. The constructor has already set g_current, so later calls return at the first
    // line.
    Physics2D* raw = module.get();
    Engine::AddModule(std::move(module));
    return *raw;
}

Physics2D* Physics2D::current() {
    return g_current;
}

Vector2 Physics2D::gravity() {
    return Instance()._world->gravity;
}
void Physics2D::SetGravity(Vector2 g) {
    Instance()._world->gravity = g;
}
bool Physics2D::queriesHitTriggers() {
    return Instance()._world->queriesHitTriggers;
}
void Physics2D::SetQueriesHitTriggers(bool on) {
    Instance()._world->queriesHitTriggers = on;
}
bool Physics2D::queriesStartInColliders() {
    return Instance()._world->queriesStartInColliders;
}
void Physics2D::SetQueriesStartInColliders(bool on) {
    Instance()._world->queriesStartInColliders = on;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayers("IgnoreLayerCollision", layerA, layerB)) return;
    // The matrix stores who collides, the opposite of this parameter: ignore = true is written as
    // false.
    Instance()._world->SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    // Bad indexes answer false without an error line, and before Instance() could add a module.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !Instance()._world->LayersCollide(layerA, layerB);
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer > 31) return 0;
    return Instance()._world->LayerMask(layer);
}

void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
    // The check takes a pair, so the single layer is passed twice; a refused layer 40 is logged as
    // "40, 40".
    if (!ValidLayers("SetLayerCollisionMask", layer, layer)) return;
    Instance()._world->SetLayerMask(layer, mask);
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) {
    return Instance()._world->IsTouching(a, b);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                uint32_t layerMask) {
    auto hits = Instance()._world->RaycastAll(origin, direction, distance, layerMask, true);
    // Calling front() on an empty list is undefined, so a miss becomes a default hit, which tests
    // false.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                uint32_t layerMask) {
    return Instance()._world->RaycastAll(origin, direction, distance, layerMask, false);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    auto found = Instance()._world->OverlapPoint(point, layerMask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask) {
    return Instance()._world->OverlapPoint(point, layerMask, false);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
    auto found = Instance()._world->OverlapCircle(center, radius, layerMask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius,
                                                     uint32_t layerMask) {
    return Instance()._world->OverlapCircle(center, radius, layerMask, false);
}

void Physics2D::SyncTransforms() {
    Instance()._world->Sync();
}

int Physics2D::bodyCount() {
    // Reads the pointer directly so that counting bodies never adds a module; without one the
    // count is 0.
    return g_current ? g_current->_world->bodyCount() : 0;
}

void Physics2D::FixedStep(float dt) {
    _world->Step(dt);
}

void Physics2D::OnObjectDestroyed(GameObject& object) {
    _world->ObjectDestroyed(object);
}

}  // namespace engine
