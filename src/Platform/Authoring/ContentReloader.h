#pragma once
// Applies content saved while the game runs (`candy --watch`, development builds): a data asset takes its new
// fields in place, a template is replaced in the resources, the active scene is loaded again, a glTF file
// updates every mesh made from it, and an image, sound or font file is read again into what its users hold. A file with a problem changes nothing: the last good content stays, the
// problem is logged with the file and object path and shown in a banner over the game until the next good
// save. Each reload logs one line: what changed, what was reloaded, how long it took.
//
// Game code adds what only it knows: handlers for its own kinds of files (e.g. a generator's sources) and
// listeners told after each reload (e.g. to instantiate the current level again from its new template).
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Authoring/ContentWatcher.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Runtime/EngineService.h"
#include "Platform/Scene/SceneObject.h"

namespace Engine {

enum class ReloadKind { Asset, Template, Scene, Mesh, Texture, Sound, Font, Generated, Ignored };

struct ContentReload {
    std::filesystem::path file; // relative to the assets folder, '/'-separated
    ReloadKind kind = ReloadKind::Ignored;
    std::string resourcePath; // for assets and templates ("Levels/Level3")
    std::string what;         // what was reloaded, for the log line
};

class ContentReloader : public EngineService {
public:
    // Watches the assets folder of ContentPaths.
    ContentReloader();
    // The current world's reloader, or null when none runs.
    static ContentReloader* Current();
    // Adds the reloader to the current world (once).
    static ContentReloader& Start();

    bool Watching() const { return _watcher.Ok(); }
    // What the last bad save said, until a good save of the same file; empty when all is well.
    const std::string& Problem() const { return _problem; }

    // A handler for files it claims (true when it took the file): `file` is relative to the assets folder.
    // It returns what it did for the log line, or throws std::runtime_error with the problem.
    using Handler = std::function<bool(const std::filesystem::path& file, std::string& what)>;
    void AddHandler(Handler handler);
    // Told after every applied reload, on the game's thread, between frames' game code.
    int AddReloaded(std::function<void(const ContentReload&)> listener);
    void RemoveReloaded(int subscription);

    // Applies one saved file now (the watcher calls this; tests may too).
    void Apply(const std::filesystem::path& relative);

    void BeginFrame() override;

private:
    bool ApplyResource(const std::filesystem::path& relative, ContentReload& reload);
    bool ApplyScene(const std::filesystem::path& relative, ContentReload& reload);
    bool ApplyMeshFile(const std::filesystem::path& relative, ContentReload& reload);
    bool ApplyTexture(const std::filesystem::path& relative, ContentReload& reload);
    bool ApplySound(const std::filesystem::path& relative, ContentReload& reload);
    bool ApplyFont(const std::filesystem::path& relative, ContentReload& reload);
    void Report(const ContentReload& reload, std::chrono::steady_clock::duration took);
    void Refuse(const std::filesystem::path& relative, const std::string& problem);
    // The banner over the game that shows the problem until it is mended (the content's own template,
    // "Authoring/ContentProblem"; without it the log alone says so).
    void ShowNotice();

    ContentWatcher _watcher;
    std::vector<std::filesystem::path> _saved;
    std::vector<Handler> _handlers;
    std::vector<std::pair<int, std::function<void(const ContentReload&)>>> _listeners;
    int _nextSubscription = 1;
    std::string _problem;
    std::filesystem::path _problemFile;
    Ref<SceneObject> _notice;
};

} // namespace Engine
