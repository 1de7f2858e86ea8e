#include "tests/render/RenderFixture.hpp"

#include "engine/core/Log.hpp"

namespace sky::rendertest {

OffscreenContext& SharedContext() {
    // Never destroyed: tearing SDL down from a static destructor races the
    // driver's own exit handlers.
    static auto* context = new OffscreenContext(1280, 720);
    return *context;
}

void RenderFixture::SetUp() {
    if (!SharedContext().ok()) GTEST_SKIP() << "no OpenGL 3.3 context through SDL's offscreen driver: " << SharedContext().error();
    RenderSettings::Reset();
    world = std::make_unique<TestWorld>();
    renderer = &world->engine().System<GlRenderer>();
    Resize(kWidth, kHeight);
}

void RenderFixture::TearDown() {
    world.reset();  // the renderer frees its GL objects while the context is current
    RenderSettings::Reset();
}

void RenderFixture::Resize(int w, int h) {
    width = w;
    height = h;
    Screen::SetSize(w, h);
    renderer->SetDrawableSize(w, h);
}

Pixels RenderFixture::Render(double dt) {
    world->Frame(dt);
    return Read();
}

Pixels RenderFixture::Read() const {
    Pixels p;
    p.width = width;
    p.height = height;
    EXPECT_TRUE(Screenshot::ReadPixels(width, height, p.rgba));
    return p;
}

Camera* RenderFixture::MakeCamera(Vector3 position, Vector3 target, Color background) {
    Entity* e = Entity::Create("Camera");
    e->tag = "MainCamera";
    e->transform().SetPosition(position);
    e->transform().LookAt(target);
    auto* c = e->AddComponent<Camera>();
    c->clearFlags = Camera::ClearFlags::SolidColor;
    c->backgroundColor = background;
    return c;
}

MeshRenderer* RenderFixture::MakeRenderer(const std::string& name, Mesh mesh, std::shared_ptr<Material> material,
                                          Vector3 position) {
    Entity* e = Entity::Create(name);
    e->transform().SetPosition(position);
    auto* r = e->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(std::move(mesh));
    r->sharedMaterial = std::move(material);
    return r;
}

void RenderFixture::Unlit() {
    RenderSettings::ambientLight = Color::black();
    RenderSettings::sun = Handle<Light>();
}

}  // namespace sky::rendertest

#if defined(__SANITIZE_ADDRESS__)
// The leak check runs at exit while the software rasteriser's threads are
// still winding down, and its scan of their stacks can crash after every test
// has passed. Leaks in our own code are caught by every other test program;
// here only the driver's threads would be scanned.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
#endif
