#include "platform/render/GameRenderer.h"

#include "platform/render/DrawList.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/MeshPass.h"
#include "platform/render/ParticlePass.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/UiPass.h"

namespace eng {

struct GameRenderer::Passes {
    GpuMeshCache meshes;
    MeshPass meshPass;
    ParticlePass particles;
    UiPass ui;
    SceneCollector collector;
    DrawList list;
};

GameRenderer::GameRenderer() = default;
GameRenderer::~GameRenderer() { Shutdown(); }

bool GameRenderer::Init(std::string* error) {
    Shutdown();
    passes_ = std::make_unique<Passes>();
    if (!passes_->meshPass.Init(error) || !passes_->particles.Init(error) || !passes_->ui.Init(error) || !passes_->collector.Init()) {
        passes_.reset();
        return false;
    }
    ready_ = true;
    return true;
}

void GameRenderer::Shutdown() {
    if (!passes_) return;
    passes_->meshPass.Release();
    passes_->particles.Release();
    passes_->ui.Release();
    passes_->collector.Release();
    passes_->meshes.Clear();
    passes_.reset();
    ready_ = false;
}

void GameRenderer::Advance(float dt) {
    if (!ready_) return;
    passes_->particles.Advance(dt);
}

size_t GameRenderer::LiveParticles(const ParticleSystem* effect) const {
    if (!passes_) return 0;
    return effect ? passes_->particles.LiveCount(effect) : passes_->particles.TotalLive();
}

void GameRenderer::Render(int width, int height) {
    stats_ = FrameStats{};
    if (!ready_ || width <= 0 || height <= 0) return;
    Passes& p = *passes_;
    view_ = MainCameraView(float(width) / float(height));

    glViewport(0, 0, width, height);
    glClearColor(view_.background.r, view_.background.g, view_.background.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    p.list.Clear();
    p.collector.Collect(view_, p.list);
    MeshPassStats ms = p.meshPass.Draw(p.list.meshes, view_, p.meshes);
    stats_.drawCalls += ms.drawCalls;
    stats_.meshInstances += ms.instances;
    stats_.triangles += ms.triangles;
    stats_.scenePixels = long(width) * long(height);
    stats_.particles = p.particles.Draw(view_);
    if (stats_.particles > 0) stats_.drawCalls += 1;
    stats_.triangles += 2L * stats_.particles;
    p.meshes.EndFrame();
    glDisable(GL_DEPTH_TEST);
    stats_.uiQuads = p.ui.Draw(width, height, view_);
    if (stats_.uiQuads > 0) stats_.drawCalls += 1;
    stats_.triangles += p.ui.lastTriangles();
}

}  // namespace eng
