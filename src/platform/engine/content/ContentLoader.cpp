/*
 * Builds scenes and templates out of JSON files and fills a world's build list from build.json. A
 * scene or template file goes through a FileLoad in two passes: createRoots() makes the objects
 * and reads plain values, then resolve() fills in the references, which may point forward because
 * the objects exist by then. Templates are published together, once all files of the call have
 * resolved. Copies of a loader share one Impl with its assets and templates, so the scene builders
 * given to the world go on working after the loader is gone.
 */
#include "platform/engine/content/ContentLoader.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/engine/content/JsonFieldReader.h"
#include "platform/engine/content/JsonDocument.h"
#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/world/World.h"

namespace engine {

// State shared by the copies of a loader. `templates` holds handles and not the objects
// themselves, which live in the world's template scene, so an entry can outlast its object.
struct ContentLoader::Impl {
    std::filesystem::path contentDir;
    std::string folderName;
    AssetRegistry assets;
    std::map<std::string, ObjectRef, std::less<>> templates;

    // `assets` is built from the member and not from `dir`, which has been moved from by then.
    // This relies on contentDir being declared before `assets`.
    explicit Impl(std::filesystem::path dir) : contentDir(std::move(dir)), assets(contentDir) {
        std::filesystem::path n = contentDir.lexically_normal();
        // A trailing slash leaves the path without a file name: "game/content/" is cut to
        // "game/content", so that the folder name comes out as "content".
        if (!n.empty() && !n.has_filename()) n = n.parent_path();
        folderName = n.filename().generic_string();
    }

    std::filesystem::path locate(const std::string& file) const {
        std::filesystem::path p(file);
        return p.is_absolute() ? p : contentDir / p;
    }

    // The name used in messages: under "game/content", the file "a.json" shows as
    // "content/a.json". An absolute path shows as it is.
    std::string display(const std::string& file) const {
        std::filesystem::path p(file);
        if (p.is_absolute() || folderName.empty() || folderName == ".") return p.generic_string();
        return folderName + "/" + p.generic_string();
    }

    bool readText(const std::string& file, std::string& text, std::string& error) const {
        std::ifstream in(locate(file), std::ios::binary);
        if (!in) {
            // A content folder that is not there is named in full: its last name alone hides the mistake.
            std::error_code ec;
            if (!std::filesystem::path(file).is_absolute() && !std::filesystem::is_directory(contentDir, ec)) {
                std::filesystem::path folder = contentDir.lexically_normal();
                if (!folder.has_filename()) folder = folder.parent_path();
                error = (folder / file).lexically_normal().generic_string() + ": cannot read the file (no folder " +
                        folder.generic_string() + ")";
            } else {
                error = display(file) + ": cannot read the file";
            }
            return false;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        text = std::move(ss).str();
        return true;
    }

    // The cast holds because the map is filled only with GameObject roots. A template whose object
    // is gone gives null, just like an unknown name.
    GameObject* liveTemplate(std::string_view name) const {
        auto it = templates.find(name);
        return it == templates.end() ? nullptr : static_cast<GameObject*>(it->second.get());
    }
};

namespace {

// createObject() checks keys against this list and spells the same keys out again in its message,
// so a new key has to go in both places and needs code that reads it.
const char* const kObjectKeys[] = {"name", "tag", "active", "transform", "components", "children"};

std::string keyList(std::initializer_list<const char*> keys) {
    std::string s;
    for (const char* k : keys) s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

// One file being loaded: creates its objects (first pass), then resolves the references of their components
// once every object of the file (and of its batch, for templates) exists.
class FileLoad final : public ReferenceResolver {
public:
    // `batch` is null for a scene. Otherwise the map is still being filled while the loads are
    // made, and it has to outlive resolve(), as does the JSON document.
    FileLoad(ContentLoader::Impl& impl, std::string display, const std::map<std::string, GameObject*, std::less<>>* batch)
        : impl_(impl), display_(std::move(display)), batch_(batch) {}

    const std::string& display() const { return display_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    const std::string& error() const { return error_; }

    // First pass for a document's list of root objects.
    bool createRoots(const JsonNode& doc, const char* listKey, Scene& scene) {
        if (!doc.isObject()) return fail("", "expected an object with \"" + std::string(listKey) + "\"" +
                                                  ", found " + doc.describe());
        for (auto& [key, v] : doc.members())
            if (key != listKey) return fail("", "unknown key \"" + std::string(key) + "\" (expected \"" + listKey + "\")");
        const JsonNode* it = doc.find(listKey);
        // A document without the list is valid and creates nothing.
        if (!it) return true;
        if (!it->isArray())
            return fail("", "\"" + std::string(listKey) + "\" must be an array, found " + it->describe());
        for (std::size_t i = 0; i < it->size(); ++i)
            if (!createObject((*it)[i], scene, nullptr, std::string(), listKey, i)) return false;
        return true;
    }

    // Second pass.
    bool resolve() {
        // Reads the same fields as createComponent() did, this time for the references.
        for (auto& p : pending_) {
            JsonFieldReader reader(JsonFieldReader::Pass::References, this);
            std::string message;
            if (!reader.read(*p.component, *p.fields, message)) return fail(p.component->gameObject()->path(), message);
        }
        return true;
    }

    // Paths run from a root of this file, as in "/Door/Handle", so objects that came into the
    // scene another way are not found. Two objects may share a path, but then it cannot be used in
    // a reference.
    GameObject* objectAt(std::string_view path, std::string& error) override {
        if (!pathsBuilt_) buildPaths();
        auto it = paths_.find(std::string(path));
        if (it == paths_.end()) {
            error = "no object at \"" + std::string(path) + "\"";
            return nullptr;
        }
        if (it->second.count > 1) {
            error = std::to_string(it->second.count) + " objects at \"" + std::string(path) +
                    "\"; a referenced path must name one object";
            return nullptr;
        }
        return it->second.object;
    }

    // The batch comes first because its templates are not in impl_.templates yet. This lets
    // templates refer to each other whatever the order of their files.
    GameObject* templateNamed(std::string_view name, std::string& error) override {
        if (batch_)
            if (auto it = batch_->find(name); it != batch_->end()) return it->second;
        if (GameObject* t = impl_.liveTemplate(name)) return t;
        error = "no template named \"" + std::string(name) + "\"";
        return nullptr;
    }

    Object* asset(std::string_view kind, std::string_view path, std::string& error) override {
        return impl_.assets.get(kind, path, error);
    }

private:
    // A component that still needs its second pass. `fields` points into the parsed document,
    // which the caller has to keep until then.
    struct Pending {
        Component* component;
        const JsonNode* fields;
    };
    struct PathEntry {
        GameObject* object = nullptr;
        int count = 0;
    };
    std::size_t created_ = 0;

    // Keeps the first message only, so callers further up can return without writing over the
    // detail. The constant false lets a check end in `return fail(...)`.
    bool fail(const std::string& where, const std::string& message) {
        if (error_.empty()) error_ = display_ + ": " + (where.empty() ? "" : where + ": ") + message;
        return false;
    }

    // Makes one object and, by recursion, those below it. Its name, the object count and its keys
    // are checked before it is created; after a later failure the object stays, and is reached
    // through its root in roots(). Null means failure, with the reason in error_.
    GameObject* createObject(const JsonNode& j, Scene& scene, GameObject* parent, const std::string& parentPath,
                             std::string_view listKey, std::size_t index) {
        // Gives the place by position for errors raised before the object's own name is known:
        // "objects[2]" for a root, "/Door: children[0]" for a child.
        auto at = [&] {
            std::string slot = std::string(listKey) + "[" + std::to_string(index) + "]";
            return parentPath.empty() ? slot : parentPath + ": " + slot;
        };
        if (!j.isObject()) {
            fail(at(), "expected an object, found " + j.describe());
            return nullptr;
        }
        const JsonNode* nameIt = j.find("name");
        if (!nameIt) {
            fail(at(), "an object needs a \"name\"");
            return nullptr;
        }
        if (!nameIt->isString() || nameIt->string().empty()) {
            fail(at(), "\"name\" must be a non-empty string, found " + nameIt->describe());
            return nullptr;
        }
        const std::string name(nameIt->string());
        // If names could hold a slash, a root "A/B" and a child "B" of a root "A" would both be
        // "/A/B".
        if (name.find('/') != std::string::npos) {
            fail(at(), "the name " + nameIt->describe() + " contains \"/\", which separates paths");
            return nullptr;
        }
        // A NUL would cut the name short wherever it is passed on as C text (logs, paths, the driver).
        if (name.find('\0') != std::string::npos) {
            fail(at(), "the name " + nameIt->describe() + " contains a NUL character");
            return nullptr;
        }
        // Children count as well as roots, over the whole file, and the load stops before the
        // object beyond the limit is made.
        if (++created_ > ContentLoader::kMaxObjectsPerFile) {
            fail("", "more than " + std::to_string(ContentLoader::kMaxObjectsPerFile) +
                         " objects; a scene or template file may hold at most that many");
            return nullptr;
        }
        const std::string path = parentPath + "/" + name;
        // An unknown key is an error, so a misspelt one such as "childern" is reported and not
        // silently skipped.
        for (auto& [key, v] : j.members()) {
            bool known = false;
            for (const char* k : kObjectKeys) known = known || key == k;
            if (!known) {
                fail(path, "unknown key \"" + std::string(key) + "\" (keys: " +
                               keyList({"name", "tag", "active", "transform", "components", "children"}) + ")");
                return nullptr;
            }
        }

        GameObject* go = scene.createObject(name);
        if (parent)
            go->setParent(parent, false);
        else
            roots_.push_back(go);  // at once, so a failure further down can still take it away

        if (const JsonNode* it = j.find("tag"); it) {
            if (!it->isString() || it->string().empty()) {
                fail(path, "tag: expected a non-empty string, found " + it->describe());
                return nullptr;
            }
            go->setTag(std::string(it->string()));
        }
        if (const JsonNode* it = j.find("active"); it) {
            if (!it->isBool()) {
                fail(path, "active: expected true or false, found " + it->describe());
                return nullptr;
            }
            go->setActive(it->boolean());
        }
        if (const JsonNode* it = j.find("transform"); it && !readTransform(*it, *go, path)) return nullptr;

        if (const JsonNode* it = j.find("components"); it) {
            if (!it->isArray()) {
                fail(path, "components: expected an array, found " + it->describe());
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!createComponent((*it)[i], *go, path, i)) return nullptr;
        }
        if (const JsonNode* it = j.find("children"); it) {
            if (!it->isArray()) {
                fail(path, "children: expected an array, found " + it->describe());
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!createObject((*it)[i], scene, go, path, "children", i)) return nullptr;
        }
        return go;
    }

    // The locals start from the current values, so a part the reader leaves untouched is written
    // back as it was. The transform changes only after the whole node has been read without error.
    bool readTransform(const JsonNode& j, GameObject& go, const std::string& path) {
        Transform& t = go.transform();
        Vec3 position = t.localPosition();
        Quat rotation = t.localRotation();
        Vec3 scale = t.localScale();
        JsonFieldReader reader(JsonFieldReader::Pass::Values, nullptr);
        std::string message;
        bool ok = reader.read(
            "transform",
            [&](FieldVisitor& v) {
                v.field("position", position);
                v.field("rotation", rotation);
                v.field("scale", scale);
            },
            j, message);
        if (!ok) return fail(path, message);
        t.setLocalPosition(position);
        t.setLocalRotation(rotation);
        t.setLocalScale(scale);
        return true;
    }

    // Adds the component and reads its plain values. References wait in pending_, since the
    // objects they name may come later in the file. A component without "fields" keeps its
    // defaults and needs no second pass.
    bool createComponent(const JsonNode& j, GameObject& go, const std::string& path, std::size_t index) {
        auto slotOf = [index] { return "components[" + std::to_string(index) + "]"; };
        if (!j.isObject()) return fail(path, slotOf() + ": expected an object, found " + j.describe());
        for (auto& [key, v] : j.members())
            if (key != "type" && key != "fields")
                return fail(path, slotOf() + ": unknown key \"" + std::string(key) + "\" (keys: type, fields)");
        const JsonNode* typeIt = j.find("type");
        if (!typeIt) return fail(path, slotOf() + ": a component needs a \"type\"");
        if (!typeIt->isString())
            return fail(path, slotOf() + ": \"type\" must be a string, found " + typeIt->describe());
        const std::string_view type = typeIt->string();
        const ClassInfo* cls = ClassInfo::find(type);
        if (!cls) return fail(path, slotOf() + ": unknown component type \"" + std::string(type) + "\"");
        // A registered class may lack a create function; it is refused here, before addComponent()
        // is called.
        if (!cls->create) return fail(path, slotOf() + ": component type \"" + std::string(type) + "\" cannot be created");
        Component* c = go.addComponent(*cls);
        if (!c) return fail(path, slotOf() + ": component type \"" + std::string(type) + "\" cannot be created");
        const JsonNode* fieldsIt = j.find("fields");
        if (!fieldsIt) return true;
        if (!fieldsIt->isObject())
            return fail(path, std::string(type) + ": \"fields\" must be an object, found " + fieldsIt->describe());
        JsonFieldReader reader(JsonFieldReader::Pass::Values, nullptr);
        std::string message;
        if (!reader.read(*c, *fieldsIt, message)) return fail(path, message);
        pending_.push_back({c, &*fieldsIt});
        return true;
    }

    // Walks the tree with its own stack in place of recursion; pushing in reverse makes objects
    // come off in document order. It runs once, at the first lookup, so by then the objects of the
    // file must exist under their final names.
    void buildPaths() {
        pathsBuilt_ = true;
        std::vector<std::pair<GameObject*, std::string>> stack;
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.emplace_back(*it, "/" + (*it)->name());
        while (!stack.empty()) {
            // Taken out by value, because the pop on the next line destroys the entry.
            auto [g, path] = std::move(stack.back());
            stack.pop_back();
            for (auto c = g->children().rbegin(); c != g->children().rend(); ++c)
                stack.emplace_back(*c, path + "/" + (*c)->name());
            // The string is moved away here, so the children have to build their paths from it
            // first.
            PathEntry& e = paths_[std::move(path)];
            if (e.count++ == 0) e.object = g;
        }
    }

    ContentLoader::Impl& impl_;
    std::string display_;
    const std::map<std::string, GameObject*, std::less<>>* batch_;
    std::vector<GameObject*> roots_;
    std::vector<Pending> pending_;
    std::unordered_map<std::string, PathEntry> paths_;
    bool pathsBuilt_ = false;
    std::string error_;
};

}  // namespace

ContentLoader::ContentLoader(std::filesystem::path contentDir)
    : impl_(std::make_shared<Impl>(std::move(contentDir))) {}

const std::filesystem::path& ContentLoader::contentDir() const { return impl_->contentDir; }
AssetRegistry& ContentLoader::assets() const { return impl_->assets; }
std::string ContentLoader::displayName(const std::string& file) const { return impl_->display(file); }

// On failure `scene` keeps the objects made so far; this method takes none of them back.
bool ContentLoader::loadSceneText(Scene& scene, std::string_view text, const std::string& displayName,
                                  std::string& error) const {
    if (scene.running()) {
        error = displayName + ": cannot load into a scene that is already running";
        return false;
    }
    JsonDocument doc;
    std::string message;
    if (!doc.parse(text, message)) {
        error = displayName + ": " + message;
        return false;
    }
    // Declared after `doc`, because it holds pointers to that document's nodes until resolve() is
    // done. With no batch, a scene sees only templates that are already published.
    FileLoad load(*impl_, displayName, nullptr);
    if (!load.createRoots(doc.root(), "objects", scene) || !load.resolve()) {
        error = load.error();
        return false;
    }
    return true;
}

bool ContentLoader::loadScene(Scene& scene, const std::string& file, std::string& error) const {
    std::string text;
    if (!impl_->readText(file, text, error)) return false;
    return loadSceneText(scene, text, impl_->display(file), error);
}

SceneBuilder ContentLoader::sceneBuilder(std::string file) const {
    // The copy shares this loader's Impl, so the builder may outlive the loader. The file is read
    // when the builder runs, not now, so a missing or broken file shows up only then.
    ContentLoader self = *this;
    return [self, file = std::move(file)](Scene& scene, std::string& error) { return self.loadScene(scene, file, error); };
}

// All or nothing: first the files are parsed and their objects made, then the references are
// resolved, and only then are the names published. A failure at any step destroys the roots this
// call has made. `files` pairs a display name with the text.
bool ContentLoader::loadTemplateTexts(World& world, const std::vector<std::pair<std::string, std::string>>& files,
                                      std::string& error) const {
    Scene& store = world.templateScene();
    std::map<std::string, GameObject*, std::less<>> batch;
    // Sized once and not grown afterwards, because the loads keep pointers to nodes inside these
    // documents.
    std::vector<JsonDocument> docs(files.size());
    std::vector<std::unique_ptr<FileLoad>> loads;
    auto discard = [&] {
        for (auto& l : loads)
            for (GameObject* root : l->roots()) world.destroy(root);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& [display, text] = files[i];
        std::string message;
        if (!docs[i].parse(text, message)) {
            error = display + ": " + message;
            discard();
            return false;
        }
        // Stored before its first pass runs, so that discard() also finds the roots of a load that
        // fails halfway.
        loads.push_back(std::make_unique<FileLoad>(*impl_, display, &batch));
        FileLoad& load = *loads.back();
        bool ok = load.createRoots(docs[i].root(), "templates", store);
        if (ok) {
            for (GameObject* root : load.roots()) {
                // A name must be new both in this batch and among the live templates, so listing
                // one file twice fails here. A name whose object is gone may be used again.
                if (batch.count(root->name()) || impl_->liveTemplate(root->name())) {
                    error = display + ": /" + root->name() + ": a template named \"" + root->name() +
                            "\" is already loaded";
                    discard();
                    return false;
                }
                batch[root->name()] = root;
            }
        }
        if (!ok) {
            error = load.error();
            discard();
            return false;
        }
    }
    // Starts only after the loop above has gone through all files, when `batch` is complete.
    for (auto& l : loads)
        if (!l->resolve()) {
            error = l->error();
            discard();
            return false;
        }
    for (auto& [name, root] : batch) impl_->templates[name] = ObjectRef(root);
    return true;
}

// Reads the files before any object is made, so an unreadable one leaves the world untouched.
bool ContentLoader::loadTemplates(World& world, const std::vector<std::string>& files, std::string& error) const {
    std::vector<std::pair<std::string, std::string>> texts;
    for (auto& f : files) {
        std::string text;
        if (!impl_->readText(f, text, error)) return false;
        texts.emplace_back(impl_->display(f), std::move(text));
    }
    return loadTemplateTexts(world, texts, error);
}

GameObject* ContentLoader::findTemplate(std::string_view name) const { return impl_->liveTemplate(name); }

// The names come out sorted, as the map keeps them, without those whose object is gone.
std::vector<std::string> ContentLoader::templateNames() const {
    std::vector<std::string> out;
    for (auto& [name, ref] : impl_->templates)
        if (ref) out.push_back(name);
    return out;
}

// Checks the whole list first and fills `out` only at the end, so a failure leaves it unchanged.
// "templates" may be missing; "scenes" may not, though an empty array passes.
bool ContentLoader::readBuildList(BuildListFile& out, std::string& error) const {
    const std::string file = "build.json";
    const std::string display = impl_->display(file);
    std::string text;
    if (!impl_->readText(file, text, error)) return false;
    JsonDocument document;
    std::string message;
    if (!document.parse(text, message)) {
        error = display + ": " + message;
        return false;
    }
    const JsonNode& doc = document.root();
    auto fail = [&](const std::string& where, const std::string& m) {
        error = display + ": " + (where.empty() ? "" : where + ": ") + m;
        return false;
    };
    if (!doc.isObject()) return fail("", "expected an object with \"scenes\", found " + doc.describe());
    for (auto& [key, v] : doc.members())
        if (key != "scenes" && key != "templates") return fail("", "unknown key \"" + std::string(key) + "\" (keys: scenes, templates)");
    // normalisePath() refuses absolute paths and those that leave the content folder, so
    // "../x.json" is reported as no file even when it exists. With the error code, a disk error
    // counts as false and does not throw.
    auto fileExists = [&](const std::string& f) {
        std::error_code ec;
        return !AssetRegistry::normalisePath(f).empty() && std::filesystem::is_regular_file(impl_->locate(f), ec);
    };
    BuildListFile result;
    if (const JsonNode* it = doc.find("templates"); it) {
        if (!it->isArray()) return fail("templates", "expected an array of file names, found " + it->describe());
        for (std::size_t i = 0; i < it->size(); ++i) {
            const JsonNode& f = (*it)[i];
            std::string where = "templates[" + std::to_string(i) + "]";
            if (!f.isString()) return fail(where, "expected a file name, found " + f.describe());
            if (!fileExists(std::string(f.string()))) return fail(where, "no file " + f.describe());
            result.templates.emplace_back(f.string());
        }
    }
    const JsonNode* scenes = doc.find("scenes");
    if (!scenes) return fail("", "a build list needs \"scenes\"");
    if (!scenes->isArray()) return fail("scenes", "expected an array, found " + scenes->describe());
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const JsonNode& s = (*scenes)[i];
        std::string where = "scenes[" + std::to_string(i) + "]";
        if (!s.isObject()) return fail(where, "expected {\"name\": ..., \"file\": ...}, found " + s.describe());
        for (auto& [key, v] : s.members())
            if (key != "name" && key != "file") return fail(where, "unknown key \"" + std::string(key) + "\" (keys: name, file)");
        auto name = s.find("name");
        auto f = s.find("file");
        if (!name || !name->isString() || name->string().empty())
            return fail(where, "a scene needs a non-empty \"name\"");
        if (!f || !f->isString()) return fail(where, "a scene needs a \"file\"");
        // The comparison is exact, so "Menu" and "menu" count as two scenes.
        for (auto& e : result.scenes)
            if (e.name == name->string())
                return fail(where, "the scene name " + name->describe() + " is listed twice");
        if (!fileExists(std::string(f->string()))) return fail(where, "no file " + f->describe());
        // Copied into strings of their own, because `document` ends with this method.
        result.scenes.push_back({std::string(name->string()), std::string(f->string())});
    }
    out = std::move(result);
    return true;
}

// The order limits what a failure can change: a bad build.json is found before anything is
// touched, and the world's build list is replaced last, so the old scenes stay listed if a
// template fails to load.
bool ContentLoader::installBuildList(World& world, std::string& error) const {
    BuildListFile list;
    if (!readBuildList(list, error)) return false;
    // Installing again (a restarted session) replaces the templates this loader put there before.
    std::map<std::string, ObjectRef, std::less<>> previous = std::move(impl_->templates);
    // A moved-from map has no promised content, so it is emptied explicitly. With the old names
    // gone, reloaded templates do not clash with the previous ones, whose objects are destroyed
    // only after the new set has loaded.
    impl_->templates.clear();
    if (!loadTemplates(world, list.templates, error)) {
        impl_->templates = std::move(previous);
        return false;
    }
    for (auto& [name, ref] : previous)
        if (ref) world.destroy(ref.get());
    BuildList& build = world.buildList();
    build.clear();
    for (auto& s : list.scenes) build.add(s.name, sceneBuilder(s.file));
    return true;
}

// Loads each listed scene into a scratch Scene that lasts for one round, and stops at the first
// failure. Templates are not loaded here, so those the scenes refer to must have been published
// through this loader beforehand.
bool ContentLoader::checkAllScenes(World& world, std::string& error) const {
    BuildListFile list;
    if (!readBuildList(list, error)) return false;
    for (std::size_t i = 0; i < list.scenes.size(); ++i) {
        Scene scratch(world, list.scenes[i].name, static_cast<int>(i));
        if (!loadScene(scratch, list.scenes[i].file, error)) return false;
    }
    return true;
}

// The temporary loader ends with this call, but the scene builders in the world's build list hold
// its Impl, and with it the assets and template names, for as long as they are kept.
bool installBuildList(World& world, const std::filesystem::path& contentDir, std::string& error) {
    return ContentLoader(contentDir).installBuildList(world, error);
}

}  // namespace engine
