/*
 * Answers one parsed query against the live session and prepares the other side of a comparison.
 * evaluateQuery switches on the query kind: target queries go through the session's resolver to an
 * object, component or field, while log, event, ad call, opened-link and several sound queries
 * look only at what was recorded after the session's marks. comparand then takes the value found
 * and reads the script's literal as something that can be compared with it, so the left side has
 * to be evaluated first. queryContext collects the log lines, events or ad calls a query looked
 * at, using the same marks. Mistakes in a script surface as ScriptError, whereas a result that is
 * simply not there is an empty Value.
 */
#include "app/driver/Query.h"

#include <algorithm>

#include "app/driver/Session.h"
#include "app/driver/Systems.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/services/ads/AdCallLog.h"
#include "platform/services/analytics/AnalyticsLog.h"

namespace driver {

using engine::Component;
using engine::GameObject;
using engine::Value;
using K = engine::ValueKind;

namespace {

Value integer(long long n) { return Value(n); }

// UI widgets are read through their fields, so any component that shows a text (or a fill, or an interactable
// flag) answers the same query.
constexpr const char* kTextField = "text";
constexpr const char* kFillField = "fillAmount";
constexpr const char* kInteractableField = "interactable";

// Components of the object itself come first: exactly one with the field wins, and two or more
// throw instead of letting component order decide. Children are searched only when the object has
// none, depth first, and an ambiguous child throws too. Null means nothing was found.
Component* fieldHolder(GameObject& go, const char* field, const std::string& text, bool searchChildren) {
    std::vector<Component*> own;
    for (auto& c : go.components())
        if (!c->isDestroyed() && Resolver::hasField(*c, field)) own.push_back(c.get());
    if (own.size() == 1) return own.front();
    if (own.size() > 1)
        throw ScriptError("ambiguous target \"" + text + "\": several components of " + go.path() + " have a \"" +
                          field + "\" (write " + text + "#Type)");
    // Each child's whole subtree is searched before its next sibling, so the first match in
    // hierarchy order is returned.
    if (searchChildren)
        for (GameObject* ch : go.children())
            if (!ch->isDestroyed())
                if (Component* c = fieldHolder(*ch, field, text, true)) return c;
    return nullptr;
}

// Shared by text, fill, interactable and value. `what` is the query word used in messages, and
// `searchChildren` lets a text be found below the named object.
Value widgetField(Session& s, const Target& t, const char* field, const char* what, bool searchChildren) {
    Node n = s.resolver().follow(s.resolver().resolve(t));
    // The target already names a field or value: text reads it as it stands, while the other
    // queries have no component to look at and refuse it.
    if (n.kind == Node::Kind::Field || n.kind == Node::Kind::Value) {
        if (std::string(field) == kTextField) return s.resolver().read(n);
        throw ScriptError(std::string(what) + " needs an object or component, and \"" + t.text + "\" is a value");
    }
    Component* holder = n.component();
    // A named component that lacks the field is dropped, and the search goes on among all
    // components of its object.
    if (holder && !Resolver::hasField(*holder, field)) holder = nullptr;
    if (!holder) holder = fieldHolder(s.resolver().objectOf(n), field, t.text, searchChildren);
    if (!holder)
        throw ScriptError(std::string(what) + ": nothing on \"" + t.text + "\" has a \"" + field + "\" field");
    // Builds by hand the node that writing the field after the holder would give, so the read
    // takes the same resolver path. The script's own target text is kept for messages.
    Node f;
    f.kind = Node::Kind::Field;
    f.field.owner = engine::ObjectRef(holder);
    f.field.steps.push_back({FieldStep::Kind::Member, field, 0});
    f.field.text = f.text = t.text;
    return s.resolver().read(f);
}

// The node is inspected before it is followed, so a field is read for what it holds, even a
// reference, and is not replaced by the object it points to.
Value valueOf(Session& s, const Target& t) {
    Node n = s.resolver().resolve(t);
    if (n.kind == Node::Kind::Field || n.kind == Node::Kind::Value) return s.resolver().read(n);
    if (n.kind == Node::Kind::StaticClass) throw ScriptError("value needs a field, not the class \"" + t.text + "\"");
    // An object or component: its "value" field (a slider's value), else the reference itself.
    Node target = s.resolver().follow(n);
    // A named component is asked only about itself, a whole object about all its components.
    // Without a "value" field the answer is the reference, which lets a script compare objects.
    // Several holders on one object throw from fieldHolder.
    if (target.kind == Node::Kind::Object || target.kind == Node::Kind::Component) {
        Component* c = target.component();
        bool hasValue = c ? Resolver::hasField(*c, "value")
                          : fieldHolder(s.resolver().objectOf(target), "value", t.text, false) != nullptr;
        if (!hasValue) return Value(target.ref);
    }
    return widgetField(s, t, "value", "value", false);
}

// The mark is the number of entries present when it was taken. With 5 entries and mark 3, the
// entries at 3 and 4 are returned; a mark at or past the end gives an empty list, also when the
// list has become shorter than the mark.
template <typename T>
std::vector<T> since(const std::vector<T>& all, std::size_t mark) {
    if (mark >= all.size()) return {};
    return std::vector<T>(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end());
}

// An empty list gives the empty Value, so a script can compare it with none.
Value lastOf(const std::vector<std::string>& items) {
    return items.empty() ? Value() : Value(items.back());
}

// Counts entries equal to `what` as a whole; a partial match does not count.
Value countOf(const std::vector<std::string>& items, const std::string& what) {
    return Value(static_cast<long long>(std::count(items.begin(), items.end(), what)));
}

std::vector<engine::CaptureSink::Line> logSinceMark(Session& s) {
    return s.capture().linesFrom(s.marks().log);
}

// Error takes error lines only. Normal takes every other level, because both sides of the
// comparison are then false.
bool levelFits(LogLevelFilter f, engine::LogLevel l) {
    return f == LogLevelFilter::Any || (f == LogLevelFilter::Error) == (l == engine::LogLevel::Error);
}

// A missing key gives the empty Value, not zero or empty text. A stored value keeps its type: int,
// float, otherwise string.
Value prefValue(const std::string& key) {
    auto v = engine::Prefs::store().get(key);
    if (!v) return Value();
    if (auto* i = std::get_if<int>(&*v)) return integer(*i);
    if (auto* f = std::get_if<float>(&*v)) return Value(*f);
    return Value(std::get<std::string>(*v));
}

}  // namespace

// Relies on the parser having set the target for target queries and the texts for those that need
// one; at(0) throws if a text is missing.
Value evaluateQuery(Session& s, const Query& q) {
    Resolver& r = s.resolver();
    engine::World& w = s.world();
    switch (q.kind) {
        case QueryKind::Value: return valueOf(s, *q.target);
        case QueryKind::Active: return Value(r.objectOf(r.resolve(*q.target)).activeInHierarchy());
        case QueryKind::ActiveSelf: return Value(r.objectOf(r.resolve(*q.target)).activeSelf());
        case QueryKind::Enabled: {
            Node n = r.follow(r.resolve(*q.target));
            Component* c = n.component();
            if (!c) throw ScriptError("enabled needs a component, and \"" + q.target->text + "\" is not one (write " +
                                      q.target->text + "#Type)");
            return Value(c->enabled());
        }
        // Only AbsentError becomes false. Other errors, such as an ambiguous target, leave the
        // query and are reported.
        case QueryKind::Exists: {
            try {
                Node n = r.follow(r.resolve(*q.target));
                if (n.kind == Node::Kind::Object || n.kind == Node::Kind::Component) {
                    // Resolving can still end at a null reference or at an object marked
                    // destroyed, and both count as not existing.
                    engine::Object* o = n.ref.get();
                    if (!o) return Value(false);
                    if (auto* g = dynamic_cast<GameObject*>(o)) return Value(!g->isDestroyed());
                    if (auto* c = dynamic_cast<Component*>(o)) return Value(!c->isDestroyed());
                }
                // A field, plain value or class exists once it resolves, whatever it holds.
                return Value(true);
            } catch (const AbsentError&) {
                return Value(false);
            }
        }
        case QueryKind::Text: return widgetField(s, *q.target, kTextField, "text", true);
        case QueryKind::Fill: return widgetField(s, *q.target, kFillField, "fill", false);
        case QueryKind::Interactable: return widgetField(s, *q.target, kInteractableField, "interactable", false);
        case QueryKind::Position: return Value(r.objectOf(r.resolve(*q.target)).transform().position());
        case QueryKind::Rotation: return Value(r.objectOf(r.resolve(*q.target)).transform().rotation());
        case QueryKind::Scale: return Value(r.objectOf(r.resolve(*q.target)).transform().localScale());
        case QueryKind::Prefs: return prefValue(q.texts.at(0));
        case QueryKind::TimeScale: return Value(w.clock().timeScale);
        case QueryKind::Time: return Value(w.clock().gameTime);
        // With no active scene the name is empty and the index below is -1.
        case QueryKind::Scene: return Value(w.activeScene() ? w.activeScene()->name() : std::string());
        case QueryKind::SceneIndex: return integer(w.activeScene() ? w.activeScene()->buildIndex() : -1);
        case QueryKind::CountTag: return integer(w.countWithTag(q.texts.at(0)));
        case QueryKind::CountType: {
            const engine::ClassInfo* info = engine::ClassInfo::find(q.texts.at(0));
            // An unknown type is an error instead of a count of 0, so a misspelt name cannot
            // satisfy an expectation of zero.
            if (!info) throw ScriptError("there is no component type named \"" + q.texts.at(0) + "\"");
            return integer(static_cast<long long>(w.componentsOf(*info).size()));
        }
        case QueryKind::Cursor: return Value(systems::cursor());
        case QueryKind::Quit: return Value(engine::Application::quitRequested());
        case QueryKind::Result: return s.lastResult();
        case QueryKind::Opened: return lastOf(since(engine::Application::openedLinks(), s.marks().opened));
        case QueryKind::OpenedCount:
            return integer(
                static_cast<long long>(since(engine::Application::openedLinks(), s.marks().opened).size()));
        case QueryKind::EventsLast: return lastOf(since(services::AnalyticsLog::events(), s.marks().events));
        case QueryKind::EventsCount:
            return countOf(since(services::AnalyticsLog::events(), s.marks().events), q.texts.at(0));
        case QueryKind::AdCallsLast: return lastOf(since(services::AdCallLog::calls(), s.marks().adcalls));
        case QueryKind::AdCallsCount:
            return countOf(since(services::AdCallLog::calls(), s.marks().adcalls), q.texts.at(0));
        case QueryKind::SoundsCount: {
            std::size_t n = systems::soundCount();
            // Both numbers are unsigned, so a total below the mark would wrap to a huge count
            // without this check. A total of 12 with mark 9 gives 3. The local name hides the
            // since() template within this block.
            const std::size_t since = n > s.marks().sounds ? n - s.marks().sounds : 0;
            if (!q.texts.empty()) return integer(systems::soundCountOf(q.texts[0], since));
            return integer(static_cast<long long>(since));
        }
        case QueryKind::SoundsPlaying: return integer(systems::soundsPlaying(q.texts.empty() ? "" : q.texts[0]));
        case QueryKind::SoundsPaused: return integer(systems::soundsPaused());
        case QueryKind::SoundsStolen: return integer(systems::soundsStolen());
        case QueryKind::SoundsGain:
        case QueryKind::SoundsPan: {
            float gain = 0, pan = 0;
            // When soundEars reports failure the answer is the empty Value, which a script can
            // tell apart from a gain or pan of 0.
            if (!systems::soundEars(q.texts.at(0), gain, pan)) return Value();
            return Value(q.kind == QueryKind::SoundsGain ? gain : pan);
        }
        case QueryKind::SoundsLast:
            return systems::soundCount() > s.marks().sounds ? Value(systems::lastSound()) : Value();
        case QueryKind::LogContains: {
            // Compares whole lines: the log contains a line equal to the text, not one with the
            // text somewhere inside. The level filter applies to this query only.
            for (auto& l : logSinceMark(s))
                if (levelFits(q.level, l.level) && l.text == q.texts.at(0)) return Value(true);
            return Value(false);
        }
        case QueryKind::LogCount: {
            long long n = 0;
            // Adds 1 for each equal line and 0 for the others, whatever their level.
            for (auto& l : logSinceMark(s)) n += l.text == q.texts.at(0);
            return integer(n);
        }
        case QueryKind::LogPrefix: {
            for (auto& l : logSinceMark(s))
                if (l.text.compare(0, q.texts.at(0).size(), q.texts.at(0)) == 0) return Value(true);
            return Value(false);
        }
        case QueryKind::LogOrder: {
            // Looks for the texts in order with other lines allowed between them, each line
            // serving one text at most. For texts A, B the lines A, x, B give true; the lines B, A
            // stop with next at 1 and give false.
            std::size_t next = 0;
            for (auto& l : logSinceMark(s))
                if (next < q.texts.size() && l.text == q.texts[next]) ++next;
            return Value(next == q.texts.size());
        }
    }
    return Value();
}

// The query's text and level filter are not applied, so a near miss can be seen. Kinds without a
// case here give no lines.
std::vector<std::string> queryContext(Session& s, const Query& q) {
    std::vector<std::string> out;
    switch (q.kind) {
        case QueryKind::LogContains:
        case QueryKind::LogCount:
        case QueryKind::LogPrefix:
        case QueryKind::LogOrder: {
            auto lines = logSinceMark(s);
            constexpr std::size_t kShown = 30;
            if (lines.empty()) out.push_back("(no log lines since the last mark)");
            std::size_t from = lines.size() > kShown ? lines.size() - kShown : 0;
            if (from > 0) out.push_back("(" + std::to_string(from) + " earlier lines left out)");
            for (std::size_t k = from; k < lines.size(); ++k)
                out.push_back((lines[k].level == engine::LogLevel::Error ? "[error] " : "") + lines[k].text);
            break;
        }
        case QueryKind::EventsCount:
        case QueryKind::EventsLast:
            for (auto& e : since(services::AnalyticsLog::events(), s.marks().events)) out.push_back("event " + e);
            break;
        case QueryKind::AdCallsCount:
        case QueryKind::AdCallsLast:
            for (auto& e : since(services::AdCallLog::calls(), s.marks().adcalls)) out.push_back("ad call " + e);
            break;
        default: break;
    }
    return out;
}

namespace {

[[noreturn]] void wrongKind(const Literal& l, const Value& like, const std::string& wanted) {
    throw ScriptError("cannot compare " + std::string(kindPhrase(like.kind)) + " with " + l.source + ": expected " +
                      wanted);
}

// A value written without anything to go by: its own syntax decides.
Value plainLiteral(const Literal& l) {
    // Quoting settles the type first, so "true" in quotes stays text. Integers are tried before
    // general numbers, so 3 becomes an integer and 2.5 a double; a word that fits nothing is text.
    if (l.kind == Literal::Kind::String) return Value(l.text);
    if (l.kind == Literal::Kind::Vector) return Value::vector(l.numbers.data(), l.numbers.size());
    if (l.text == "none" || l.text == "null") return Value();
    if (l.text == "true") return Value(true);
    if (l.text == "false") return Value(false);
    long long i = 0;
    if (engine::parseInteger(l.text, i)) return Value(i);
    double d = 0;
    if (engine::parseNumber(l.text, d)) return Value(d);
    return Value(l.text);
}

}  // namespace

Value comparand(Session& s, const Literal& l, const Value& like) {
    const bool word = l.kind == Literal::Kind::Word;
    // A bare none stands for the empty Value whatever the left side is. null does the same, except
    // against a reference, where it becomes a null reference below. In quotes both are ordinary
    // text.
    if (word && (l.text == "none" || (l.text == "null" && like.kind != K::Object))) return Value();
    switch (like.kind) {
        case K::None: return plainLiteral(l);
        case K::Enum: {
            if (l.kind == Literal::Kind::Vector) wrongKind(l, like, "a name");
            // With known enumeration values a misspelt name is an error that lists them, so it
            // cannot pass as merely unequal. Without that information the name is taken unchecked.
            if (like.enumInfo && !like.enumInfo->valueOf(l.text)) {
                std::string names;
                for (auto& [name, v] : like.enumInfo->values) names += (names.empty() ? "" : ", ") + name;
                throw ScriptError(l.source + " is not a value of " + like.enumInfo->typeName + " (its values: " + names +
                                  ")");
            }
            return Value::enumName(l.text);
        }
        case K::Object:
            // Quoted text stays text; only a bare word is resolved as a target.
            if (l.kind == Literal::Kind::String) return Value(l.text);
            if (l.kind == Literal::Kind::Vector) wrongKind(l, like, "a target or null");
            if (l.text == "null") return Value(engine::ObjectRef());
            {
                Node n = s.resolver().follow(s.resolver().resolve(l.text));
                if (n.kind != Node::Kind::Object && n.kind != Node::Kind::Component)
                    throw ScriptError("\"" + l.text + "\" is not an object or component");
                return Value(n.ref);
            }
        case K::List:
        case K::Struct:
            throw ScriptError("cannot compare " + std::string(kindPhrase(like.kind)) +
                              " as a whole; compare its elements, fields or .length");
        default: {
            // Read as the found value's kind would be written; numbers of any kind compare as numbers.
            Value v;
            Misfit why;
            // For a numeric left side of any kind the literal is read as a double, so an integer
            // field can be compared with 2.5 without a kind error.
            if (!literalValue(l, like.isNumber() ? K::Double : like.kind, nullptr, v, why)) wrongKind(l, like, why.wanted);
            return v;
        }
    }
}

}  // namespace driver
