#include "platform/render/GameRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/DisplayPose.h"
#include "platform/render/DrawList.h"
#include "platform/render/Frustum.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/MeshPass.h"
#include "platform/render/ParticlePass.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SceneryLayout.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SkyPass.h"
#include "platform/render/UiPass.h"
#include "platform/render/UpscalePass.h"

namespace eng {

struct GameRenderer::Passes {
    GpuMeshCache meshes;
    MeshPass meshPass;
    ParticlePass particles;
    UiPass ui;
    SceneCollector collector;
    DrawList list;
    RenderTarget scene;         // the 3D pass below the output's resolution
    RenderTarget multisampled;  // the 3D pass while multisampling, resolved by a blit
    UpscalePass upscale;
    SkyPass sky;
};

GameRenderer::GameRenderer() = default;
GameRenderer::~GameRenderer() {
    Shutdown();
}

bool GameRenderer::Init(std::string* error) {
    Shutdown();
    passes_ = std::make_unique<Passes>();
    if (!passes_->meshPass.Init(error) || !passes_->particles.Init(error) ||
        !passes_->ui.Init(error) || !passes_->upscale.Init(error) || !passes_->sky.Init(error)) {
        passes_.reset();
        return false;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    flushMidFrame_ = renderer && std::strstr(renderer, "llvmpipe") != nullptr;
    ready_ = true;
    return true;
}

void GameRenderer::Shutdown() {
    // Every GL object is owned by a pass: they all go here, while the context is
    // current. A program still in use would only be flagged, so none is.
    if (passes_) {
        glUseProgram(0);
        glBindVertexArray(0);
    }
    passes_.reset();
    ready_ = false;
    programsBuilt_ = false;
}

void GameRenderer::Advance(float dt) {
    if (!ready_) return;
    DisplayPose::Advance(dt);
    passes_->particles.Advance(dt);
}

size_t GameRenderer::LiveParticles(const ParticleSystem* effect) const {
    if (!passes_) return 0;
    return effect ? passes_->particles.LiveCount(effect) : passes_->particles.TotalLive();
}

float GameRenderer::SceneScale(int width, int height) const {
    switch (scale_.mode) {
        case RenderScale::Mode::Fixed:
            return scale_.value;
        case RenderScale::Mode::Dynamic:
            return std::clamp(dynamic_.scale(), scale_.DynamicFloor(width, height),
                              scale_.FullScale());
        case RenderScale::Mode::Auto:
            break;
    }
    return RenderScale::AutoFor(width, height);
}

void GameRenderer::ReportFrameTime(double seconds) {
    if (scale_.mode == RenderScale::Mode::Dynamic) dynamic_.Report(seconds);
}

void GameRenderer::Render(int width, int height) {
    stats_ = FrameStats{};
    if (!ready_ || width <= 0 || height <= 0) return;
    Passes& p = *passes_;
    view_ = MainCameraView(float(width) / float(height));
    ShakeView(view_, DisplayPose::cameraJolt());
    if (scale_.mode == RenderScale::Mode::Dynamic)
        dynamic_.SetRange(scale_.FullScale(), scale_.DynamicFloor(width, height));

    // The 3D pass: into a target that is then scaled up and edge-filtered onto
    // the output, or with neither straight into the output.
    GLint output = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);
    const float scale = SceneScale(width, height);
    const int sw = std::clamp(int(std::lround(float(width) * scale)), 1, width);
    const int sh = std::clamp(int(std::lround(float(height) * scale)), 1, height);
    // The pass goes through a texture when it is scaled up or its edges are
    // filtered on the way to the output; else straight into the output.
    const bool smooth =
        edgeFilter_ && (scale_.mode != RenderScale::Mode::Dynamic || dynamic_.smoothing());
    bool viaTexture = sw != width || sh != height || smooth;
#if !defined(__EMSCRIPTEN__)
    // A browser compiles in a process of its own: the web shell hands it every
    // program at start-up and links them all before the first frame.
    if (!programsBuilt_) {
        // Every program the run may draw with, built together before the first
        // draw: the compiler (megabytes of built-in functions) is loaded once
        // and goes before the driver compiles its code for the draws' states,
        // instead of staying through them or coming back for a program first
        // drawn with in the middle of a level.
        p.meshPass.Build();
        p.sky.Build();
        p.particles.Build();
        p.ui.Build();
        if (viaTexture || scale_.mode == RenderScale::Mode::Dynamic) p.upscale.Build(edgeFilter_);
        ShaderProgram::ReleaseCompiler();
        programsBuilt_ = true;
    }
#endif
    if (viaTexture) {
        // At the output's own size (the edge filter's pass) the texture's target
        // draws with the output's depth where the output is a target of ours: a
        // frame whose pass goes through the texture never draws to that depth.
        const GLuint outputDepth =
            sw == width && sh == height ? RenderTarget::DepthOf(GLuint(output), sw, sh) : 0;
        std::string err;
        if ((p.scene.width() != sw || p.scene.height() != sh ||
             p.scene.sharedDepth() != outputDepth) &&
            !p.scene.Create(sw, sh, &err, true, 0, outputDepth))
            viaTexture = false;
    }
    const int pw = viaTexture ? sw : width, ph = viaTexture ? sh : height;
    bool multisample = samples_ > 0;
    if (multisample && (p.multisampled.width() != pw || p.multisampled.height() != ph)) {
        std::string err;
        if (!p.multisampled.Create(pw, ph, &err, false, samples_) || p.multisampled.samples() == 0)
            multisample = false;
    }
    if (multisample) {
        p.multisampled.Bind();
    } else if (viaTexture) {
        p.scene.Bind();
    }
    if (!viaTexture && p.scene.width() > 0) p.scene.Release();
    if (!multisample && p.multisampled.width() > 0) p.multisampled.Release();

    glViewport(0, 0, pw, ph);
    // With a sky, every pixel is the sky's where no opaque mesh is: only the
    // depth needs clearing (a clear is a whole pass over the target).
    const Scenery* scenery = MainScenery();
    glClearColor(view_.background.r, view_.background.g, view_.background.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(scenery ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    p.list.Clear();
    view_.pixelHeight = ph;  // round meshes take the detail their size here needs
    p.collector.Collect(view_, p.list);
    if (scenery) {
        const SceneryCounts counts =
            LayOutScenery(*scenery, view_, Frustum(view_.viewProjection), p.list);
        p.list.props = counts.props;
        p.list.culled += counts.culled;
    }
    // llvmpipe bins the whole frame on this thread and rasterises only at a
    // flush: flushing once the opaque meshes and the sky are in lets its threads
    // fill those while this one goes on with the blended draws and the interface.
    auto afterOpaque = [&] {
        if (scenery)
            p.sky.Draw(view_, glm::vec3(view_.background), glm::vec3(scenery->style.skyTop),
                       scenery->style.groundHeight);
        if (flushMidFrame_) glFlush();
    };
    MeshPassStats ms = p.meshPass.Draw(p.list.meshes, view_, p.meshes, afterOpaque);
    if (scenery) stats_.drawCalls += 1;
    stats_.drawCalls += ms.drawCalls;
    stats_.meshInstances += ms.instances;
    stats_.triangles += ms.triangles;
    stats_.culled = p.list.culled;
    stats_.props = p.list.props;
    stats_.scenePixels = long(pw) * long(ph);
    stats_.sceneWidth = pw;
    stats_.sceneHeight = ph;
    stats_.viaTexture = viaTexture;
    stats_.particles = p.particles.Draw(view_);
    if (stats_.particles > 0) stats_.drawCalls += 1;
    stats_.triangles += long(ParticlePass::kTrianglesPerParticle) * stats_.particles;
    p.meshes.EndFrame();
    p.ui.BeginFrame(view_);
    const int worldQuads = p.ui.DrawWorld(pw, ph);

    if (multisample) {
        // Resolved straight into the output at full scale, else into the target
        // that is then scaled up.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, p.multisampled.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, viaTexture ? p.scene.framebuffer() : GLuint(output));
        glBlitFramebuffer(0, 0, pw, ph, 0, 0, pw, ph, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(output));
        stats_.drawCalls += 1;
    }
    if (viaTexture) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(output));
        glViewport(0, 0, width, height);
        p.upscale.Draw(p.scene.colorTexture(), smooth,
                       glm::vec2(1.0f / float(pw), 1.0f / float(ph)));
        stats_.drawCalls += 1;
        stats_.triangles += 1;
    }
    glDisable(GL_DEPTH_TEST);
    const int screenQuads = p.ui.DrawScreen(width, height);
    stats_.drawCalls += p.ui.drawCalls();
    stats_.uiQuads = worldQuads + screenQuads;
    stats_.triangles += p.ui.triangles();
    // The programs this frame needed are built: the compiler may go until the next one.
    ShaderProgram::ReleaseCompiler();
}

}  // namespace eng
