/*
 * Connects the engine layer to the registries and hooks that the rest of the program reads. One
 * call binds each component type to the name that stands for it in loaded data, then hands the
 * analytics settings a function that reads their file, and last installs the services. The file
 * reader reports through its error list and returned text, and treats an absent file as normal.
 */
#include "platform/frame/PlatformComponents.h"

#include <filesystem>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadContext.h"
#include "platform/assets/Registry.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBank.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/media/LiquidVolume.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/PaintSphere.h"
#include "platform/media/PaintableTexture.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/ParticleSystemRenderer.h"
#include "platform/media/Theme.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsSettings.h"
#include "platform/services/Haptics.h"
#include "platform/services/Pause.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UIRect.h"

namespace eng {

namespace {

// The analytics identifiers' file from the asset root, when it is there.
std::string ReadAnalyticsConfig(std::vector<std::string>& errors) {
    // An absent file, or a path that CheckPath objects to, gives empty text and leaves errors
    // untouched, so a program without this file starts without a complaint.
    const char* file = AnalyticsSettings::kConfigAsset;
    std::string text;
    const AssetDatabase& db = AssetDatabase::Get();
    // CheckPath comes first, so the disk is asked only about a path it had no objection to.
    if (db.CheckPath(file).empty() && std::filesystem::exists(db.FullPath(file))) {
        LoadContext ctx(file);
        // The context collects what goes wrong during the read; its list replaces the caller's
        // only when ReadText fails.
        if (!AssetDatabase::Get().ReadText(file, text, ctx)) errors = ctx.errors();
    }
    return text;
}

}  // namespace

// A new component type needs its header above and a line here. The string is what the loader
// matches, apart from the C++ class name: renaming a class can leave it alone, while changing it
// makes data that uses the old name fail to load.
void RegisterPlatformComponents() {
    // Media
    RegisterComponent<Animation>("Animation");
    RegisterComponent<Animator>("Animator");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<LiquidVolume>("LiquidVolume");
    RegisterComponent<MeshFilter>("MeshFilter");
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<PaintSphere>("PaintSphere");
    RegisterComponent<PaintableTexture>("PaintableTexture");
    RegisterComponent<ParticleSystem>("ParticleSystem");
    RegisterComponent<ParticleSystemRenderer>("ParticleSystemRenderer");
    // Physics
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<MeshCollider>("MeshCollider");
    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<SphereCollider>("SphereCollider");
    // UI
    RegisterComponent<Button>("Button");
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<Image>("Image");
    RegisterComponent<Slider>("Slider");
    RegisterComponent<Text>("Text");
    RegisterComponent<UIRect>("UIRect");
    // Services: their parts of the state dump, their folders' checks.
    AnalyticsSettings::SetConfigReader(ReadAnalyticsConfig);
    // Runs after the config reader is set, so the reader is already in place during this call.
    Analytics::Install();
    Audio::Install();
    Haptics::Install();
    Pause::Install();
    SoundBank::Install();
    Theme::Install();
    TextTable::Install();
}

}  // namespace eng
