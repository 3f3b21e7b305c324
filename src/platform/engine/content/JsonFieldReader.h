#pragma once
// Reads component fields from a scene file, driven by the component's own field list (visitFields).
// Loading runs it twice per component: first for values (numbers, strings, vectors, enums, list sizes, nested
// structs), then, once every object of the file exists, for references (objects, components, templates,
// assets) and button bindings. Errors name the field as "Type.field[2].sub".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content/JsonDocument.h"
#include "platform/engine/core/Fields.h"

namespace engine {

class Component;
class GameObject;
class Object;

// What reference values in one file resolve against.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // The one object at an absolute path ("/Canvas/Play") of the file; null with a message otherwise.
    virtual GameObject* objectAt(std::string_view path, std::string& error) = 0;
    virtual GameObject* templateNamed(std::string_view name, std::string& error) = 0;
    virtual Object* asset(std::string_view kind, std::string_view path, std::string& error) = 0;
};

class JsonFieldReader final : public FieldVisitor {
public:
    enum class Pass { Values, References };

    JsonFieldReader(Pass pass, ReferenceResolver* resolver);

    // Reads `fields` (an object: field name -> value) into the component; false with error set.
    bool read(Component& component, const JsonNode& fields, std::string& error);
    // Same for anything with a field list (a static class, a struct): `typeName` starts the field path.
    bool read(std::string_view typeName, const std::function<void(FieldVisitor&)>& visitFields,
              const JsonNode& fields, std::string& error);

    // An object as messages name it: the object "/path", Type on "/path", Type "name", nothing.
    static std::string describeObject(const Object* o);
    // Resolves one reference value (null, "/path", {"object": ...}, {"template": ...}, {"<kind>": "path"})
    // against the resolver and checks it fits the target; false with a message otherwise.
    static bool resolveReference(const JsonNode& value, const RefTarget& target, ReferenceResolver& resolver,
                                 ObjectRef& out, std::string& error);

    void visit(std::string_view name, bool& v) override;
    void visit(std::string_view name, int& v) override;
    void visit(std::string_view name, float& v) override;
    void visit(std::string_view name, double& v) override;
    void visit(std::string_view name, std::string& v) override;
    void visit(std::string_view name, Vec2& v) override;
    void visit(std::string_view name, Vec3& v) override;
    void visit(std::string_view name, Quat& v) override;
    void visit(std::string_view name, Color& v) override;
    void visitEnum(std::string_view name, int& v, const EnumInfo& info) override;
    void visitRef(std::string_view name, ObjectRef& ref, const RefTarget& target) override;
    void visitList(std::string_view name, ListAccess& list) override;
    void visitStruct(std::string_view name, StructAccess& s) override;

private:
    struct Segment {
        std::string_view name;
        long index;  // >= 0: a list element
    };

    struct Entered {
        const JsonNode* value;  // null when the file leaves the field out (it keeps its default)
        bool pushed;
    };
    // The value for the field being visited; pushes its path segment until leave().
    Entered enter(std::string_view name);
    void leave(const Entered& e);
    void fail(std::string message);
    bool visitObject(const JsonNode& fields, const std::function<void(FieldVisitor&)>& visitFields);
    void checkUnknownKeys(const JsonNode& fields, const std::function<void(FieldVisitor&)>& visitFields);
    void readBinding(const JsonNode& value, StructAccess& s);

    Pass pass_;
    ReferenceResolver* resolver_;
    std::string_view typeName_;
    const JsonNode* object_ = nullptr;  // the object whose keys are the fields now visited
    std::size_t matched_ = 0;
    const JsonNode* element_ = nullptr;  // set while a list element is visited
    std::vector<Segment> segments_;
    std::string error_;
};

}  // namespace engine
