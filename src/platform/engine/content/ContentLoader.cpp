#include "platform/engine/content/ContentLoader.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/engine/content/JsonFieldReader.h"
#include "platform/engine/content/JsonText.h"
#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/world/World.h"

namespace engine {

using json = nlohmann::json;

struct ContentLoader::Impl {
    std::filesystem::path contentDir;
    std::string folderName;
    AssetRegistry assets;
    std::map<std::string, ObjectRef, std::less<>> templates;

    explicit Impl(std::filesystem::path dir) : contentDir(std::move(dir)), assets(contentDir) {
        std::filesystem::path n = contentDir.lexically_normal();
        if (!n.empty() && !n.has_filename()) n = n.parent_path();
        folderName = n.filename().generic_string();
    }

    std::filesystem::path locate(const std::string& file) const {
        std::filesystem::path p(file);
        return p.is_absolute() ? p : contentDir / p;
    }

    std::string display(const std::string& file) const {
        std::filesystem::path p(file);
        if (p.is_absolute() || folderName.empty() || folderName == ".") return p.generic_string();
        return folderName + "/" + p.generic_string();
    }

    bool readText(const std::string& file, std::string& text, std::string& error) const {
        std::ifstream in(locate(file), std::ios::binary);
        if (!in) {
            error = display(file) + ": cannot read the file";
            return false;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        text = std::move(ss).str();
        return true;
    }

    GameObject* liveTemplate(std::string_view name) const {
        auto it = templates.find(name);
        return it == templates.end() ? nullptr : static_cast<GameObject*>(it->second.get());
    }
};

namespace {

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
    FileLoad(ContentLoader::Impl& impl, std::string display, const std::map<std::string, GameObject*, std::less<>>* batch)
        : impl_(impl), display_(std::move(display)), batch_(batch) {}

    const std::string& display() const { return display_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    const std::string& error() const { return error_; }

    // First pass for a document's list of root objects.
    bool createRoots(const json& doc, const char* listKey, Scene& scene) {
        if (!doc.is_object()) return fail("", "expected an object with \"" + std::string(listKey) + "\"" +
                                                  ", found " + JsonText::describe(doc));
        for (auto& [key, v] : doc.items())
            if (key != listKey) return fail("", "unknown key \"" + key + "\" (expected \"" + listKey + "\")");
        auto it = doc.find(listKey);
        if (it == doc.end()) return true;
        if (!it->is_array())
            return fail("", "\"" + std::string(listKey) + "\" must be an array, found " + JsonText::describe(*it));
        for (std::size_t i = 0; i < it->size(); ++i) {
            GameObject* go = createObject((*it)[i], scene, nullptr, listKey, i);
            if (!go) return false;
            roots_.push_back(go);
        }
        return true;
    }

    // Second pass.
    bool resolve() {
        for (auto& p : pending_) {
            JsonFieldReader reader(JsonFieldReader::Pass::References, this);
            std::string message;
            if (!reader.read(*p.component, *p.fields, message)) return fail(p.component->gameObject()->path(), message);
        }
        return true;
    }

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
    struct Pending {
        Component* component;
        const json* fields;
    };
    struct PathEntry {
        GameObject* object = nullptr;
        int count = 0;
    };

    bool fail(const std::string& where, const std::string& message) {
        if (error_.empty()) error_ = display_ + ": " + (where.empty() ? "" : where + ": ") + message;
        return false;
    }

    GameObject* createObject(const json& j, Scene& scene, GameObject* parent, std::string_view listKey,
                             std::size_t index) {
        std::string slot = std::string(listKey) + "[" + std::to_string(index) + "]";
        std::string parentPath = parent ? parent->path() : std::string();
        auto at = [&] { return parentPath.empty() ? slot : parentPath + ": " + slot; };
        if (!j.is_object()) {
            fail(at(), "expected an object, found " + JsonText::describe(j));
            return nullptr;
        }
        auto nameIt = j.find("name");
        if (nameIt == j.end()) {
            fail(at(), "an object needs a \"name\"");
            return nullptr;
        }
        if (!nameIt->is_string() || nameIt->get_ref<const std::string&>().empty()) {
            fail(at(), "\"name\" must be a non-empty string, found " + JsonText::describe(*nameIt));
            return nullptr;
        }
        const std::string& name = nameIt->get_ref<const std::string&>();
        if (name.find('/') != std::string::npos) {
            fail(at(), "the name " + JsonText::describe(*nameIt) + " contains \"/\", which separates paths");
            return nullptr;
        }
        const std::string path = parentPath + "/" + name;
        for (auto& [key, v] : j.items()) {
            bool known = false;
            for (const char* k : kObjectKeys) known = known || key == k;
            if (!known) {
                fail(path, "unknown key \"" + key + "\" (keys: " +
                               keyList({"name", "tag", "active", "transform", "components", "children"}) + ")");
                return nullptr;
            }
        }

        GameObject* go = scene.createObject(name);
        if (parent) go->setParent(parent, false);

        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
                fail(path, "tag: expected a non-empty string, found " + JsonText::describe(*it));
                return nullptr;
            }
            go->setTag(it->get<std::string>());
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) {
                fail(path, "active: expected true or false, found " + JsonText::describe(*it));
                return nullptr;
            }
            go->setActive(it->get<bool>());
        }
        if (auto it = j.find("transform"); it != j.end() && !readTransform(*it, *go, path)) return nullptr;

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                fail(path, "components: expected an array, found " + JsonText::describe(*it));
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!createComponent((*it)[i], *go, path, i)) return nullptr;
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                fail(path, "children: expected an array, found " + JsonText::describe(*it));
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!createObject((*it)[i], scene, go, "children", i)) return nullptr;
        }
        return go;
    }

    bool readTransform(const json& j, GameObject& go, const std::string& path) {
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

    bool createComponent(const json& j, GameObject& go, const std::string& path, std::size_t index) {
        std::string slot = "components[" + std::to_string(index) + "]";
        if (!j.is_object()) return fail(path, slot + ": expected an object, found " + JsonText::describe(j));
        for (auto& [key, v] : j.items())
            if (key != "type" && key != "fields")
                return fail(path, slot + ": unknown key \"" + key + "\" (keys: type, fields)");
        auto typeIt = j.find("type");
        if (typeIt == j.end()) return fail(path, slot + ": a component needs a \"type\"");
        if (!typeIt->is_string())
            return fail(path, slot + ": \"type\" must be a string, found " + JsonText::describe(*typeIt));
        const std::string& type = typeIt->get_ref<const std::string&>();
        const ClassInfo* cls = ClassInfo::find(type);
        if (!cls) return fail(path, slot + ": unknown component type \"" + type + "\"");
        if (!cls->create) return fail(path, slot + ": component type \"" + type + "\" cannot be created");
        Component* c = go.addComponent(*cls);
        if (!c) return fail(path, slot + ": component type \"" + type + "\" cannot be created");
        auto fieldsIt = j.find("fields");
        if (fieldsIt == j.end()) return true;
        if (!fieldsIt->is_object())
            return fail(path, type + ": \"fields\" must be an object, found " + JsonText::describe(*fieldsIt));
        JsonFieldReader reader(JsonFieldReader::Pass::Values, nullptr);
        std::string message;
        if (!reader.read(*c, *fieldsIt, message)) return fail(path, message);
        pending_.push_back({c, &*fieldsIt});
        return true;
    }

    void buildPaths() {
        pathsBuilt_ = true;
        std::vector<std::pair<GameObject*, std::string>> stack;
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.emplace_back(*it, "/" + (*it)->name());
        while (!stack.empty()) {
            auto [g, path] = std::move(stack.back());
            stack.pop_back();
            for (auto c = g->children().rbegin(); c != g->children().rend(); ++c)
                stack.emplace_back(*c, path + "/" + (*c)->name());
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

bool ContentLoader::loadSceneText(Scene& scene, std::string_view text, const std::string& displayName,
                                  std::string& error) const {
    if (scene.running()) {
        error = displayName + ": cannot load into a scene that is already running";
        return false;
    }
    json doc;
    std::string message;
    if (!JsonText::parse(text, doc, message)) {
        error = displayName + ": " + message;
        return false;
    }
    FileLoad load(*impl_, displayName, nullptr);
    if (!load.createRoots(doc, "objects", scene) || !load.resolve()) {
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
    ContentLoader self = *this;
    return [self, file = std::move(file)](Scene& scene, std::string& error) { return self.loadScene(scene, file, error); };
}

bool ContentLoader::loadTemplateTexts(World& world, const std::vector<std::pair<std::string, std::string>>& files,
                                      std::string& error) const {
    Scene& store = world.templateScene();
    std::map<std::string, GameObject*, std::less<>> batch;
    std::vector<json> docs(files.size());
    std::vector<std::unique_ptr<FileLoad>> loads;
    auto discard = [&] {
        for (auto& l : loads)
            for (GameObject* root : l->roots()) world.destroy(root);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& [display, text] = files[i];
        std::string message;
        if (!JsonText::parse(text, docs[i], message)) {
            error = display + ": " + message;
            discard();
            return false;
        }
        loads.push_back(std::make_unique<FileLoad>(*impl_, display, &batch));
        FileLoad& load = *loads.back();
        bool ok = load.createRoots(docs[i], "templates", store);
        if (ok) {
            for (GameObject* root : load.roots()) {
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
    for (auto& l : loads)
        if (!l->resolve()) {
            error = l->error();
            discard();
            return false;
        }
    for (auto& [name, root] : batch) impl_->templates[name] = ObjectRef(root);
    return true;
}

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

std::vector<std::string> ContentLoader::templateNames() const {
    std::vector<std::string> out;
    for (auto& [name, ref] : impl_->templates)
        if (ref) out.push_back(name);
    return out;
}

bool ContentLoader::readBuildList(BuildListFile& out, std::string& error) const {
    const std::string file = "build.json";
    const std::string display = impl_->display(file);
    std::string text;
    if (!impl_->readText(file, text, error)) return false;
    json doc;
    std::string message;
    if (!JsonText::parse(text, doc, message)) {
        error = display + ": " + message;
        return false;
    }
    auto fail = [&](const std::string& where, const std::string& m) {
        error = display + ": " + (where.empty() ? "" : where + ": ") + m;
        return false;
    };
    if (!doc.is_object()) return fail("", "expected an object with \"scenes\", found " + JsonText::describe(doc));
    for (auto& [key, v] : doc.items())
        if (key != "scenes" && key != "templates") return fail("", "unknown key \"" + key + "\" (keys: scenes, templates)");
    auto fileExists = [&](const std::string& f) {
        std::error_code ec;
        return std::filesystem::is_regular_file(impl_->locate(f), ec);
    };
    BuildListFile result;
    if (auto it = doc.find("templates"); it != doc.end()) {
        if (!it->is_array()) return fail("templates", "expected an array of file names, found " + JsonText::describe(*it));
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& f = (*it)[i];
            std::string where = "templates[" + std::to_string(i) + "]";
            if (!f.is_string()) return fail(where, "expected a file name, found " + JsonText::describe(f));
            if (!fileExists(f.get<std::string>())) return fail(where, "no file " + JsonText::describe(f));
            result.templates.push_back(f.get<std::string>());
        }
    }
    auto scenes = doc.find("scenes");
    if (scenes == doc.end()) return fail("", "a build list needs \"scenes\"");
    if (!scenes->is_array()) return fail("scenes", "expected an array, found " + JsonText::describe(*scenes));
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const json& s = (*scenes)[i];
        std::string where = "scenes[" + std::to_string(i) + "]";
        if (!s.is_object()) return fail(where, "expected {\"name\": ..., \"file\": ...}, found " + JsonText::describe(s));
        for (auto& [key, v] : s.items())
            if (key != "name" && key != "file") return fail(where, "unknown key \"" + key + "\" (keys: name, file)");
        auto name = s.find("name");
        auto f = s.find("file");
        if (name == s.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            return fail(where, "a scene needs a non-empty \"name\"");
        if (f == s.end() || !f->is_string()) return fail(where, "a scene needs a \"file\"");
        for (auto& e : result.scenes)
            if (e.name == name->get_ref<const std::string&>())
                return fail(where, "the scene name " + JsonText::describe(*name) + " is listed twice");
        if (!fileExists(f->get<std::string>())) return fail(where, "no file " + JsonText::describe(*f));
        result.scenes.push_back({name->get<std::string>(), f->get<std::string>()});
    }
    out = std::move(result);
    return true;
}

bool ContentLoader::installBuildList(World& world, std::string& error) const {
    BuildListFile list;
    if (!readBuildList(list, error)) return false;
    // Installing again (a restarted session) replaces the templates this loader put there before.
    std::map<std::string, ObjectRef, std::less<>> previous = std::move(impl_->templates);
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

bool installBuildList(World& world, const std::filesystem::path& contentDir, std::string& error) {
    return ContentLoader(contentDir).installBuildList(world, error);
}

}  // namespace engine
