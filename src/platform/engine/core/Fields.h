#pragma once
// Components (and the plain structs inside them) describe their fields once, by listing them to a visitor:
//
//     void visitFields(engine::FieldVisitor& v) override {
//         Base::visitFields(v);
//         v.field("speed", speed);
//         v.field("target", target);      // Ref<GameObject>
//         v.field("points", points);      // std::vector<Ref<GameObject>>
//     }
//
// That one list drives scene loading, template copies (reference remapping), the automation driver's reads and
// writes, and error messages. Enumerations need names: declare them with TF_ENUM_NAMES.

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector.h"

namespace engine {

class FieldVisitor;

// Names of an enumeration's values, in value order starting at 0 unless values are given.
struct EnumInfo {
    std::string typeName;
    std::vector<std::pair<std::string, int>> values;
    const std::string* nameOf(int v) const;
    const int* valueOf(std::string_view name) const;
    // "Mode (Idle, Walk, Run)", as messages list the names.
    std::string choices() const;
};

template <typename E>
struct EnumNames;  // specialised by TF_ENUM_NAMES

// A list field seen through its elements, whatever the element type.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    // false for fixed-size arrays
    virtual bool resizable() const { return true; }
    virtual void visitElement(FieldVisitor& v, std::size_t i, std::string_view name) = 0;
};

// A plain struct field seen through its own field list.
class StructAccess {
public:
    virtual ~StructAccess() = default;
    virtual void visitFields(FieldVisitor& v) = 0;
    virtual const char* typeName() const = 0;
};

// What a reference field may point at: the target's class test and name.
struct RefTarget {
    const std::type_info* type;
    std::function<bool(const Object*)> accepts;
    std::string typeName;
};

template <typename T>
const RefTarget& refTargetOf() {
    static const RefTarget t{&typeid(T), [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; },
                             demangledName(typeid(T))};
    return t;
}

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void visit(std::string_view name, bool& v) = 0;
    virtual void visit(std::string_view name, int& v) = 0;
    virtual void visit(std::string_view name, float& v) = 0;
    virtual void visit(std::string_view name, double& v) = 0;
    virtual void visit(std::string_view name, std::string& v) = 0;
    virtual void visit(std::string_view name, Vec2& v) = 0;
    virtual void visit(std::string_view name, Vec3& v) = 0;
    virtual void visit(std::string_view name, Quat& v) = 0;
    virtual void visit(std::string_view name, Color& v) = 0;
    virtual void visitEnum(std::string_view name, int& v, const EnumInfo& info) = 0;
    virtual void visitRef(std::string_view name, ObjectRef& ref, const RefTarget& target) = 0;
    virtual void visitList(std::string_view name, ListAccess& list) = 0;
    virtual void visitStruct(std::string_view name, StructAccess& s) = 0;

    // The one entry point component code uses; it picks the right overload for the field's type.
    template <typename T>
    void field(std::string_view name, T& value);
};

// Does nothing for every kind: derive from it to handle only some kinds.
class FieldVisitorBase : public FieldVisitor {
public:
    void visit(std::string_view, bool&) override {}
    void visit(std::string_view, int&) override {}
    void visit(std::string_view, float&) override {}
    void visit(std::string_view, double&) override {}
    void visit(std::string_view, std::string&) override {}
    void visit(std::string_view, Vec2&) override {}
    void visit(std::string_view, Vec3&) override {}
    void visit(std::string_view, Quat&) override {}
    void visit(std::string_view, Color&) override {}
    void visitEnum(std::string_view, int&, const EnumInfo&) override {}
    void visitRef(std::string_view, ObjectRef&, const RefTarget&) override {}
    void visitList(std::string_view name, ListAccess& list) override;
    void visitStruct(std::string_view, StructAccess& s) override { s.visitFields(*this); }
};

namespace detail {

template <typename T, typename = void>
struct HasVisitFields : std::false_type {};
template <typename T>
struct HasVisitFields<T, std::void_t<decltype(std::declval<T&>().visitFields(std::declval<FieldVisitor&>()))>>
    : std::true_type {};

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsArray : std::false_type {};
template <typename T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <typename S>
class StructAccessOf : public StructAccess {
public:
    explicit StructAccessOf(S& s) : s_(s) {}
    void visitFields(FieldVisitor& v) override { s_.visitFields(v); }
    const char* typeName() const override { return typeid(S).name(); }

private:
    S& s_;
};

template <typename C>
class ListAccessOf : public ListAccess {
public:
    explicit ListAccessOf(C& c) : c_(c) {}
    std::size_t size() const override { return c_.size(); }
    void resize(std::size_t n) override {
        if constexpr (IsVector<C>::value) c_.resize(n);
    }
    bool resizable() const override { return IsVector<C>::value; }
    void visitElement(FieldVisitor& v, std::size_t i, std::string_view name) override {
        if constexpr (std::is_same_v<C, std::vector<bool>>) {
            bool b = c_[i];
            v.field(name, b);
            c_[i] = b;
        } else {
            v.field(name, c_[i]);
        }
    }

private:
    C& c_;
};

}  // namespace detail

template <typename T>
void FieldVisitor::field(std::string_view name, T& value) {
    if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        visitRef(name, static_cast<ObjectRef&>(value), refTargetOf<Target>());
    } else if constexpr (std::is_enum_v<T>) {
        int v = static_cast<int>(value);
        visitEnum(name, v, EnumNames<T>::info());
        value = static_cast<T>(v);
    } else if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
        detail::ListAccessOf<T> access(value);
        visitList(name, access);
    } else if constexpr (detail::HasVisitFields<T>::value) {
        detail::StructAccessOf<T> access(value);
        visitStruct(name, access);
    } else {
        visit(name, value);
    }
}

}  // namespace engine

// TF_ENUM_NAMES(PlomaraAdSdk::XML, "Local", "Global", "AGlobal") — values count from 0 in the order given.
#define TF_ENUM_NAMES(EnumType, ...)                                                        \
    template <>                                                                             \
    struct engine::EnumNames<EnumType> {                                                    \
        static const engine::EnumInfo& info() {                                             \
            static const engine::EnumInfo i = [] {                                          \
                engine::EnumInfo e;                                                         \
                e.typeName = #EnumType;                                                     \
                int n = 0;                                                                  \
                for (const char* s : {__VA_ARGS__}) e.values.emplace_back(s, n++);          \
                return e;                                                                   \
            }();                                                                            \
            return i;                                                                       \
        }                                                                                   \
    }
