#pragma once
// Draws one frame of the game: the scene through the main camera (meshes,
// liquid, dirt masks, shadow blob, particles, world-space labels), at the render
// scale's resolution and scaled up to the output when that is smaller, then the
// screen interface on top at the output's own resolution. Needs a current
// OpenGL ES 3.0 context; reads the scene, never changes it.
#include <memory>
#include <string>

#include "platform/render/CameraView.h"
#include "platform/render/RenderScale.h"

namespace eng {

class ParticleSystem;

struct FrameStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int particles = 0;
    int uiQuads = 0;
    long triangles = 0;    // every pass's, instances and both faces counted
    long scenePixels = 0;  // the 3D pass's target, width x height
    int culled = 0;        // meshes left out, outside the view
    int props = 0;         // scenery parts drawn (trees, rocks, hills, clouds, ...)
    // The 3D pass's size, and whether it went through a texture scaled up onto the output.
    int sceneWidth = 0, sceneHeight = 0;
    bool viaTexture = false;
};

class GameRenderer {
  public:
    GameRenderer();
    ~GameRenderer();
    GameRenderer(const GameRenderer&) = delete;
    GameRenderer& operator=(const GameRenderer&) = delete;

    // Builds programs and buffers; false with the reason in *error.
    bool Init(std::string* error);
    // Frees the GPU objects (while the context is still current).
    void Shutdown();

    // Display-only simulation (particles) for one engine frame of `dt` game
    // seconds. Call once per Tick, whether or not the frame is drawn.
    void Advance(float dt);
    // Draws into the bound framebuffer, `width` x `height` pixels.
    void Render(int width, int height);

    void SetRenderScale(const RenderScale& scale) { scale_ = scale; }
    // Multisampling of the 3D pass: 0 (off), else the samples per pixel asked
    // for (the driver may offer fewer). Smooths the edges the scene's own
    // polygons make; the interface is smooth-edged anyway.
    void SetSamples(int samples) { samples_ = samples; }
    int samples() const { return samples_; }
    // An edge filter on the 3D pass as it lands on the output: smooths polygon
    // edges for one full-screen pass (multisampling costs a software GL several
    // times that).
    void SetEdgeFilter(bool on) { edgeFilter_ = on; }
    bool edgeFilter() const { return edgeFilter_; }
    const RenderScale& renderScale() const { return scale_; }
    // The scale the next frame of width x height is drawn at.
    float SceneScale(int width, int height) const;
    // How long the last frame's work took (the game step and the drawing): the
    // dynamic scale follows it. Other modes ignore it.
    void ReportFrameTime(double seconds);

    const FrameStats& lastFrame() const { return stats_; }
    // Display particles alive for one effect (all effects with null).
    size_t LiveParticles(const ParticleSystem* effect = nullptr) const;
    const CameraView& lastView() const { return view_; }

  private:
    struct Passes;
    std::unique_ptr<Passes> passes_;
    FrameStats stats_;
    CameraView view_;
    RenderScale scale_;
    DynamicScale dynamic_;
    int samples_ = 0;
    bool edgeFilter_ = false;
    bool ready_ = false;
    // A software rasteriser (llvmpipe) starts its threads only at a flush; on a
    // GPU that draws in tiles a flush mid-frame would cost a pass, so only there.
    bool flushMidFrame_ = false;
    bool programsBuilt_ = false;  // the first frame's programs, built before its draws
};

}  // namespace eng
