/*
 * Builds a fresh scene for each colouring test and turns render-camera points into buffer pixels
 * and colours. A test makes a picture with AddPicture, adjusts the shared brush and calls StampAt,
 * which queues points in the input controller and has the rendering controller draw them at once.
 * ReadBuffer or BufferAt then gives the result to compare. Pictures are added after SetUp, because
 * stamping relies on the pointer and controllers made there.
 */
#include "ColouringWorld.h"

#include <cmath>

#include "colouring/ColouringResources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace colouring_tests {

bool Near(Color a, Color b, float t) {
    // Alpha counts like the other channels, so clear red (1, 0, 0, 0) is not near clear black (0,
    // 0, 0, 0), though neither can be seen.
    return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t &&
           std::fabs(a.a - b.a) <= t;
}

void ColouringWorld::SetUp() {
    HarnessTest::SetUp();
    if (!Renderer::instance()) Engine::AddModule(std::make_unique<Renderer>());
    ASSERT_TRUE(Renderer::instance()->ok()) << "no headless graphics device";

    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    mainCamera = &cam.AddComponent<Camera>();
    mainCamera->SetOrthographicSize(5);

    GameObject& b = GameObject::Create("Brush");
    // Inactive until its texture, materials and colour are set, so the brush is never active half
    // configured.
    b.SetActive(false);
    brush = &b.AddComponent<colouring::BrushController>();
    // A solid square stamp one world unit wide (100 pixels at 100 per unit).
    brush->brushTexture = Sprite::Create(Texture2D::Create(100, 100, Color::white()));
    brush->brushTexture->SetName("Square");
    brush->brushMat = Material::Create(std::string(Shaders::Brush));
    brush->patternhMat = Material::Create(std::string(Shaders::Pattern));
    brush->brushColor = {1, 0, 0, 1};
    brush->brushScale = 20;
    b.SetActive(true);

    GameObject& r = GameObject::Create("RenderCamera");
    r.transform().SetPosition({0, 0, -10});
    renderCamera = &r.AddComponent<Camera>();
    renderCamera->SetOrthographicSize(RenderSize);
    // With an empty culling mask and no clearing, this camera draws no scene objects and wipes
    // nothing; its size and aspect define the view that points are measured in.
    renderCamera->SetCullingMask(0);
    renderCamera->SetClearFlags(CameraClearFlags::Nothing);
    renderCamera->SetDepth(-10);
    input = &r.AddComponent<colouring::InputController>();
    rendering = &r.AddComponent<colouring::RenderingController>();

    history = &GameObject::Create("History").AddComponent<colouring::HistoryController>();
    pointer = std::make_unique<testing_harness::Pointer>(harness());
    Step();
}

void ColouringWorld::TearDown() {
    // The pointer was made from the harness, so it goes before the harness is torn down.
    pointer.reset();
    HarnessTest::TearDown();
}

colouring::Paintable& ColouringWorld::AddPicture(const PictureSettings& settings) {
    GameObject& go = GameObject::Create(settings.name);
    // The paintable's settings are filled in while the object is inactive, so they are in place
    // when it is switched on.
    go.SetActive(false);
    go.SetLayer(settings.layer);
    go.transform().SetPosition(settings.position);
    auto texture = Texture2D::Create(settings.width, settings.height, Color::white());
    auto sprite = Sprite::Create(texture);
    sprite->SetName(settings.name);
    go.AddComponent<SpriteRenderer>(sprite);
    auto& p = go.AddComponent<colouring::Paintable>();
    p.texScale = settings.texScale;
    p.transparent = settings.transparent;
    p.initColor = settings.initColor;
    go.SetActive(true);
    return p;
}

std::shared_ptr<Texture2D> ColouringWorld::ReadBuffer(const colouring::Paintable& p) {
    // The buffer's pixels are in memory: a copy of them.
    const Texture2D& b = *p.Buffer();
    return Texture2D::FromPixels(b.width(), b.height(), b.GetPixels32());
}

Vector2 ColouringWorld::BufferPixelOf(const colouring::Paintable& p, Vector2 at) const {
    // The whole camera view maps onto the whole buffer, whatever the picture's position. In a
    // buffer 256 pixels high, y = 2 gives (2 / 10 + 0.5) x 256 = 179.2.
    const float halfH = RenderSize, halfW = RenderSize * renderCamera->aspect();
    return {(at.x / (2 * halfW) + 0.5f) * static_cast<float>(p.Buffer()->width()),
            (at.y / (2 * halfH) + 0.5f) * static_cast<float>(p.Buffer()->height())};
}

Color ColouringWorld::BufferAt(const colouring::Paintable& p, Vector2 at) {
    const Vector2 px = BufferPixelOf(p, at);
    // The cast drops the fraction, so 179.2 reads row 179. Each call copies the entire buffer;
    // loops over many pixels should hold one ReadBuffer result instead.
    return ReadBuffer(p)->GetPixel(static_cast<int>(px.x), static_cast<int>(px.y));
}

void ColouringWorld::StampAt(colouring::Paintable& p, std::initializer_list<Vector2> points) {
    // A tap on the picture makes it the points' surface; its own stamp is
    // cleared away again before the points are drawn.
    pointer->Tap(p.transform().position());
    p.ClearBuffer();
    // Empties the queue so that only the caller's points are stamped, not any left by the tap.
    input->Points().clear();
    for (Vector2 v : points) input->Points().push_back({v.x, v.y, RenderSize});
    // The queue belongs to the last surface pressed; draw it now.
    rendering->DrawQueued();
}

}  // namespace colouring_tests
