#pragma once
// Scenes and templates from the content folder (the file format is described in content/README.md).
//
//     engine::ContentLoader content(contentDir);
//     if (!content.installBuildList(world, error)) { log error; exit }   // templates + content/build.json
//     world.loadNow(0);
//
// A file that does not load leaves nothing behind that the game could run: a scene is not built (the build
// list's builder fails with the message, the world logs it and keeps the current scene), templates are not
// registered. Messages name the file, the object path and the field:
//     content/scenes/MainMenu.json: /Canvas/PlayButton: Button.onClick[0].target: no object at "/Canvas/Missing"
//
// A loader is a cheap handle: copies share the asset registry and the template table, and the builders it
// puts in a build list keep them alive.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/scenes/BuildList.h"

namespace engine {

class GameObject;
class Scene;
class World;

struct BuildListFile {
    struct SceneEntry {
        std::string name;
        std::string file;  // relative to the content folder
    };
    std::vector<SceneEntry> scenes;
    std::vector<std::string> templates;
};

class ContentLoader {
public:
    // The most objects one scene or template file may make: far above any scene of the game, low enough that
    // a hostile or runaway file is refused with a clear error instead of eating memory and time.
    static constexpr std::size_t kMaxObjectsPerFile = 250000;

    // Files are named relative to contentDir; messages show them as "<folder name>/<file>", e.g. "content/...".
    explicit ContentLoader(std::filesystem::path contentDir);

    const std::filesystem::path& contentDir() const;
    AssetRegistry& assets() const;

    // Reads "build.json": loads its templates into world.templateScene(), then replaces world.buildList() with
    // its scenes in order. On failure nothing is replaced and error says why.
    bool installBuildList(World& world, std::string& error) const;
    bool readBuildList(BuildListFile& out, std::string& error) const;

    // Loads template files (relative paths) into world.templateScene(); references between them resolve in
    // any order. All or nothing: on failure no template of these files is registered.
    bool loadTemplates(World& world, const std::vector<std::string>& files, std::string& error) const;
    // A template registered by this loader (or its copies), or null.
    GameObject* findTemplate(std::string_view name) const;
    std::vector<std::string> templateNames() const;

    // Fills a scene that is not running yet from a scene file. On failure the scene holds part of the file and
    // must be dropped (the build list's builders do that).
    bool loadScene(Scene& scene, const std::string& file, std::string& error) const;
    // The same from text in memory; `displayName` stands for the file in messages.
    bool loadSceneText(Scene& scene, std::string_view text, const std::string& displayName, std::string& error) const;
    // Template files from text in memory (tests, tools): pairs of display name and text.
    bool loadTemplateTexts(World& world, const std::vector<std::pair<std::string, std::string>>& files,
                           std::string& error) const;
    // Loads every scene of "build.json" into a scratch scene that never runs, to check the content (tests, CI);
    // templates must be loaded already (installBuildList). False with the first error.
    bool checkAllScenes(World& world, std::string& error) const;

    // A builder for the world's build list.
    SceneBuilder sceneBuilder(std::string file) const;

    // How messages show a content file.
    std::string displayName(const std::string& file) const;

    struct Impl;  // shared state, defined in ContentLoader.cpp

private:
    std::shared_ptr<Impl> impl_;
};

// installBuildList with a loader of its own, kept alive by the build list.
bool installBuildList(World& world, const std::filesystem::path& contentDir, std::string& error);

}  // namespace engine
