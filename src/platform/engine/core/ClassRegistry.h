#pragma once
// The classes a program registers at start-up (TF_COMPONENT, TF_STATICS), by name. Scene files and the driver
// name classes without namespaces, so two classes under one name would make the file mean whichever registered
// last: the registry keeps the first and records the clash, and a program refuses to start with one.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ClassInfo;
struct StaticClassInfo;

class ClassRegistry {
public:
    ClassRegistry();
    ~ClassRegistry();
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    // The registry of this program, filled while static objects are made.
    static ClassRegistry& program();

    // A component class under its name; another class under the same name is a clash.
    void addClass(ClassInfo& info);
    // The static class of that name, made on first use. `source` is where it is registered; the same name
    // registered from another source is a clash.
    StaticClassInfo& addStatics(std::string_view name, std::string_view source);

    const ClassInfo* findClass(std::string_view name) const;
    const StaticClassInfo* findStatics(std::string_view name) const;
    std::vector<const ClassInfo*> classes() const;
    std::vector<const StaticClassInfo*> statics() const;

    // One line per clash, naming both registrations.
    const std::vector<std::string>& clashes() const { return clashes_; }
    // False, with every clash on its own line in `error`, when the program must not start.
    bool check(std::string& error) const;

private:
    std::map<std::string, ClassInfo*, std::less<>> classes_;
    std::map<std::string, std::unique_ptr<StaticClassInfo>, std::less<>> statics_;
    std::vector<std::unique_ptr<StaticClassInfo>> rejected_;
    std::vector<std::string> clashes_;
};

}  // namespace engine
