/*
 * Applies content files to the running game as they are saved. Each frame BeginFrame asks the
 * watcher for saved files and passes them to Apply, which offers each to the added handlers and
 * then to the built-in Apply methods until one takes it. A built-in method returns false for a
 * file that is not its concern and throws when the file is its own but bad; Apply turns the
 * exception into Refuse, which logs it and raises the notice. After a success the listeners are
 * told and the reload is logged.
 */
#include "Platform/Authoring/ContentReloader.h"

#include <stdexcept>

#include "Platform/Content/BuildList.h"
#include "Platform/Content/ContentLoader.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/Resources.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Log/Log.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Rendering/Mesh.h"
#include "Platform/Rendering/TextureCache.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Transform.h"
#include "Platform/UI/FontCache.h"
#include "Platform/UI/Text.h"

namespace Engine {
namespace {

// Content names files with '/', so paths take that form before they are compared or logged.
std::string Slashed(const std::filesystem::path& path) {
    return path.generic_string();
}

bool StartsWith(const std::string& text, std::string_view prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

// "Resources/Levels/Level3.json" -> "Levels/Level3"; empty for anything else.
std::string ResourcePathOf(const std::string& relative) {
    constexpr std::string_view prefix = "Resources/", suffix = ".json";
    // The size must exceed 10 + 5 characters: "Resources/.json" has exactly 15 and would leave an
    // empty name.
    if (!StartsWith(relative, prefix) || relative.size() <= prefix.size() + suffix.size() ||
        relative.compare(relative.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    // For "Resources/Levels/Level3.json", 28 characters, this takes 28 - 10 - 5 = 13 from position
    // 10.
    return relative.substr(prefix.size(), relative.size() - prefix.size() - suffix.size());
}

// The loaded assets of type T made from `file` (their field `file`).
template <typename T> std::vector<T*> AssetsMadeFrom(const std::string& file) {
    std::vector<T*> users;
    World::Current().Resources().ForEachAsset([&](const std::string&, DataAsset& asset) {
        // The comparison is by exact spelling, so `file` must be relative to the assets folder
        // with '/' between its parts.
        if (auto* typed = dynamic_cast<T*>(&asset); typed && typed->file == file) users.push_back(typed);
    });
    return users;
}

} // namespace

ContentReloader::ContentReloader() : _watcher(ContentPaths::AssetsRoot()) {
    // A watcher that could not start is no error: the service still exists, and the log says that
    // reloading is off.
    if (!_watcher.Ok())
        Log::Warning("Content reloading is off: {}", _watcher.Problem());
    else
        Log::Info("Watching \"{}\": saved content is applied to the running game", _watcher.Root().string());
}

ContentReloader* ContentReloader::Current() {
    return World::Exists() ? World::Current().FindService<ContentReloader>() : nullptr;
}

// Calling it again returns the running service, so handlers and listeners already added are kept.
// It needs a world, whereas Current answers null without one.
ContentReloader& ContentReloader::Start() {
    if (ContentReloader* running = Current()) return *running;
    return World::Current().AddService<ContentReloader>();
}

void ContentReloader::AddHandler(Handler handler) {
    // Handlers are asked in the order they were added, and before the built-in methods, so one can
    // claim a file that those would otherwise take.
    _handlers.push_back(std::move(handler));
}

int ContentReloader::AddReloaded(std::function<void(const ContentReload&)> listener) {
    _listeners.emplace_back(_nextSubscription, std::move(listener));
    // The number given out is the one stored with the listener; the counter then moves on, so
    // removing an old number cannot hit a newer listener.
    return _nextSubscription++;
}

void ContentReloader::RemoveReloaded(int subscription) {
    std::erase_if(_listeners, [&](const auto& entry) { return entry.first == subscription; });
}

void ContentReloader::BeginFrame() {
    // Emptied before the poll so that files from the last frame are not applied again.
    _saved.clear();
    _watcher.Poll(_saved);
    for (const std::filesystem::path& file : _saved)
        Apply(file.lexically_relative(_watcher.Root()));
}

void ContentReloader::Apply(const std::filesystem::path& relative) {
    const auto started = std::chrono::steady_clock::now();
    ContentReload reload;
    reload.file = relative;
    try {
        bool taken = false;
        std::string what;
        // The assignment inside the condition is intended: the first handler to return true ends
        // the loop, and `what` carries its description to the report.
        for (const Handler& handler : _handlers)
            if ((taken = handler(relative, what))) break;
        if (taken) {
            reload.kind = ReloadKind::Generated;
            reload.what = what;
        } else if (!ApplyResource(relative, reload) && !ApplyScene(relative, reload) &&
                   !ApplyMeshFile(relative, reload) && !ApplyTexture(relative, reload) &&
                   !ApplySound(relative, reload) && !ApplyFont(relative, reload)) {
            // Leaves before the notice is touched, so an unrelated save does not hide a standing
            // problem.
            return; // not content the game has loaded: nothing to do, nothing to say
        }
    } catch (const std::exception& problem) {
        // Handlers end up here too when they throw, so they can refuse a file the same way the
        // built-in methods do.
        Refuse(relative, problem.what());
        return;
    }
    // Only a good reload of the file that caused the notice takes it down; a success with another
    // file leaves it showing.
    if (_problemFile == relative) {
        _problem.clear();
        _problemFile.clear();
        ShowNotice();
    }
    // Listeners hear only of content that was applied; refused and unclaimed files have returned
    // by now.
    for (size_t i = 0; i < _listeners.size(); ++i)
        _listeners[i].second(reload);
    Report(reload, std::chrono::steady_clock::now() - started);
}

bool ContentReloader::ApplyResource(const std::filesystem::path& relative, ContentReload& reload) {
    const std::string path = ResourcePathOf(Slashed(relative));
    ResourceCache& cache = World::Current().Resources();
    // A resource that is not loaded is not claimed: nothing in the cache needs replacing.
    if (path.empty() || !cache.IsLoaded(path)) return false;
    std::string problem;
    if (!cache.Reload(path, &problem)) throw std::runtime_error(problem);
    // Fetched after the reload to tell what the path holds: a scene object means a template,
    // anything else is reported by its type name.
    const Object* object = cache.Load(path, nullptr);
    reload.kind = dynamic_cast<const SceneObject*>(object) ? ReloadKind::Template : ReloadKind::Asset;
    reload.resourcePath = path;
    reload.what = reload.kind == ReloadKind::Template ? "template " + path : object->TypeName() + " " + path;
    return true;
}

bool ContentReloader::ApplyScene(const std::filesystem::path& relative, ContentReload& reload) {
    const std::string file = Slashed(relative);
    Scene& active = World::Current().ActiveScene();
    const BuildList build = BuildList::Load(nullptr);
    const int index = active.BuildIndex();
    // Only the active scene is reloaded. Build list entries have no extension, so ".json" is added
    // before comparing.
    if (index < 0 || index >= static_cast<int>(build.scenes.size()) || build.scenes[index] + ".json" != file)
        return false;
    // Checked whole before the running scene is touched.
    LoadedContent content = ContentLoader::LoadFile(ContentPaths::AssetsRoot() / relative);
    // The content read here serves only as a check, and the first error stands for them all;
    // LoadScene does the actual loading.
    if (!content.Ok()) throw std::runtime_error(content.errors.front());
    SceneManager::Current().LoadScene(index);
    reload.kind = ReloadKind::Scene;
    reload.what = "scene " + active.Name();
    return true;
}

bool ContentReloader::ApplyMeshFile(const std::filesystem::path& relative, ContentReload& reload) {
    const std::string file = Slashed(relative);
    const std::vector<Mesh*> users = AssetsMadeFrom<Mesh>(file);
    if (users.empty()) return false;
    // Read once into a spare mesh: a file that does not read leaves every user as it was.
    Mesh fresh;
    fresh.file = file;
    fresh.OnLoaded();
    // OnLoaded reports no failure to this caller, so a mesh left as a placeholder is the sign that
    // the file did not read.
    if (fresh.IsPlaceholder())
        throw std::runtime_error("the mesh file does not read (the reason is logged above)");
    // The data is copied into the existing meshes, so whatever points at them stays valid;
    // MarkChanged comes last, when all the arrays are in place.
    for (Mesh* mesh : users) {
        mesh->vertices = fresh.vertices;
        mesh->normals = fresh.normals;
        mesh->uv = fresh.uv;
        mesh->colors = fresh.colors;
        mesh->triangles = fresh.triangles;
        mesh->MarkChanged();
    }
    reload.kind = ReloadKind::Mesh;
    reload.what = std::to_string(users.size()) + (users.size() == 1 ? " mesh" : " meshes");
    return true;
}

// Read again into the same texture: every material and sprite showing it has the new image next frame.
bool ContentReloader::ApplyTexture(const std::filesystem::path& relative, ContentReload& reload) {
    const std::string file = Slashed(relative);
    TextureCache& textures = TextureCache::Shared();
    if (!textures.IsLoaded(file)) return false;
    std::string problem;
    // The texture is known to be in use by now, so a failure is thrown rather than returned as
    // false, which would offer the file to the next method.
    if (!textures.Reload(file, &problem)) throw std::runtime_error(problem);
    reload.kind = ReloadKind::Texture;
    reload.what = "texture";
    return true;
}

// Every clip of the file takes the new samples; its next play sounds them (a voice playing the old ones stops).
bool ContentReloader::ApplySound(const std::filesystem::path& relative, ContentReload& reload) {
    const std::string file = Slashed(relative);
    const std::vector<AudioClip*> clips = AssetsMadeFrom<AudioClip>(file);
    if (clips.empty()) return false;
    // Unlike meshes, which share one read, each clip reloads itself, and the first failure ends
    // the loop.
    for (AudioClip* clip : clips)
        if (!clip->Reload()) throw std::runtime_error("the sound file does not read (the reason is logged above)");
    reload.kind = ReloadKind::Sound;
    reload.what = std::to_string(clips.size()) + (clips.size() == 1 ? " sound clip" : " sound clips");
    return true;
}

// Read again into the same font: every label lays itself out anew with it.
bool ContentReloader::ApplyFont(const std::filesystem::path& relative, ContentReload& reload) {
    const std::string file = Slashed(relative);
    // The font cache is a service that may not be there; without it no font can be in use and the
    // file goes unclaimed.
    FontCache* fonts = World::Current().FindService<FontCache>();
    if (!fonts || !fonts->IsLoaded(file)) return false;
    std::string problem;
    if (!fonts->Reload(file, &problem)) throw std::runtime_error(problem);
    reload.kind = ReloadKind::Font;
    reload.what = "font";
    return true;
}

void ContentReloader::Report(const ContentReload& reload, std::chrono::steady_clock::duration took) {
    // Counted in double, so the fraction of a millisecond survives for the log. The time includes
    // the listeners, since Apply measures after they have run.
    const double ms = std::chrono::duration<double, std::milli>(took).count();
    Log::Info("Reloaded {}: {} ({:.1f} ms)", Slashed(reload.file), reload.what, ms);
}

void ContentReloader::Refuse(const std::filesystem::path& relative, const std::string& problem) {
    // There is one slot for a problem: a later refusal replaces the earlier one in the notice,
    // while the log keeps both. Both fields are set before ShowNotice, which reads the text.
    _problem = Slashed(relative) + ": " + problem;
    _problemFile = relative;
    Log::Error("Not reloaded {}: {}; the last good content stays", Slashed(relative), problem);
    ShowNotice();
}

void ContentReloader::ShowNotice() {
    constexpr const char* NoticeTemplate = "Authoring/ContentProblem";
    // The banner is made at the first problem and reused afterwards. Without the template there is
    // only the log, and the next call looks for it again.
    if (!_notice && !_problem.empty() && Resources::Exists(NoticeTemplate)) {
        if (const Ref<SceneObject> banner = Resources::Load<SceneObject>(NoticeTemplate)) {
            _notice = Instantiate(*banner);
            // Without this a scene load, such as the one ApplyScene starts, would take the banner
            // away with the old scene.
            KeepAcrossLoads(*_notice);
        }
    }
    if (!_notice) return;
    // A banner without this child or without a Text on it is still shown, just without the
    // message.
    if (Transform* message = _notice->transform().Find("Banner/Message"))
        if (const Ref<Text> text = message->sceneObject().GetComponent<Text>())
            text->text =
                "Not reloaded: " + _problem + "\nThe last good content stays until the next good save.";
    // An empty problem means nothing is wrong, so Apply hides the banner by clearing the text and
    // calling this again.
    _notice->SetActive(!_problem.empty());
}

} // namespace Engine
