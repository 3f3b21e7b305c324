/*
 * Turns the text of a script line into a Command without touching the session. parseLine lays a
 * Reader over the line, takes the verb and hands both to parseCommand, which pulls the operands
 * from left to right through readTarget, readLiteral and readQuery. Targets are read in two
 * stages: Reader cuts out one whole word, then TargetParser takes it apart into a base and steps.
 * Position is the only state, and places that must look ahead save it and seek back. Errors are
 * thrown as ScriptError without a line number, and results hold copies of the text.
 */
#include "app/driver/Script.h"

#include <charconv>
#include <limits>
#include <map>

#include "platform/engine/core/Value.h"

namespace driver {

using engine::parseInteger;
using engine::parseNumber;

namespace {

// A newline is not in the set: text is expected one line at a time, and a newline inside it would
// count as part of a word.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }

// Reads one line from left to right. Every read either consumes what it recognised or throws.
class Reader {
public:
    // Keeps only a view, so the text must outlive the reader.
    explicit Reader(std::string_view text) : s_(text) {}

    void skipSpace() {
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
    }
    // Moves past white space before it answers, so after a false result peek() is at the first
    // character of the next item. Several callers rely on that.
    bool atEnd() {
        skipSpace();
        return pos_ >= s_.size();
    }
    // Gives '\0' at the end, which lets callers compare without a bounds check. It does not skip
    // white space.
    char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
    char peekAt(std::size_t ahead) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }
    std::size_t pos() const { return pos_; }
    void seek(std::size_t p) { pos_ = p; }
    std::string_view slice(std::size_t from, std::size_t to) const { return s_.substr(from, to - from); }
    std::string_view rest() const { return s_.substr(pos_); }

    // A run of characters up to white space, keeping quoted parts and parentheses whole.
    std::string word() {
        // Quotes and backslashes stay in the result as written. `(1, 2, 3)` comes out as one word
        // because its spaces lie inside parentheses. At the end of the line the result is empty.
        skipSpace();
        std::size_t start = pos_;
        int depth = 0;
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            // Tested before the parentheses, so a space or parenthesis inside quotes neither ends
            // the word nor changes the depth.
            if (c == '"') {
                skipQuoted();
                continue;
            }
            if (c == '(') ++depth;
            // A stray closing parenthesis is kept as an ordinary character; counting it would take
            // the depth below zero and the next space would no longer end the word.
            if (c == ')' && depth > 0) --depth;
            if (isSpace(c) && depth == 0) break;
            ++pos_;
        }
        // An unclosed parenthesis has swallowed the rest of the line by now, so it is reported
        // here.
        if (depth > 0) throw ScriptError("unclosed \"(\" in \"" + std::string(s_.substr(start)) + "\"");
        return std::string(s_.substr(start, pos_ - start));
    }

    // A word that must be there.
    std::string required(const char* what) {
        // At the end word() would return an empty text, so the missing operand is reported by name
        // first.
        if (atEnd()) throw ScriptError(std::string("missing ") + what);
        return word();
    }

    // "..." with \" \\ and \n.
    std::string quotedString() {
        skipSpace();
        if (peek() != '"') throw ScriptError("expected a string in double quotes");
        std::string out, error;
        // Leaves the position just after the closing quote, which the next check depends on.
        if (!engine::readQuoted(s_, pos_, out, error))
            throw ScriptError(error == "unterminated" ? "unterminated string" : error + " in a string");
        // White space or the end must follow, so "a"b is an error and does not split into two
        // values.
        if (pos_ < s_.size() && !isSpace(s_[pos_]))
            throw ScriptError("unexpected \"" + std::string(1, s_[pos_]) + "\" after a string");
        return out;
    }

    // A quoted string or a bare word, as text.
    std::string text(const char* what) {
        // An empty text can be given as "", which is different from leaving it out. A bare word is
        // taken as it stands, with no escapes replaced.
        if (atEnd()) throw ScriptError(std::string("missing ") + what);
        if (peek() == '"') return quotedString();
        return word();
    }

    // Consumes `kw` when it is the next whole word.
    bool keyword(std::string_view kw) {
        // The match must end at white space or the end: countdown does not match count. On failure
        // only leading white space has been consumed, so alternatives can be tried one after
        // another.
        skipSpace();
        if (s_.substr(pos_, kw.size()) != kw) return false;
        std::size_t end = pos_ + kw.size();
        if (end < s_.size() && !isSpace(s_[end])) return false;
        pos_ = end;
        return true;
    }

    // Makes leftover operands an error instead of ignoring them.
    void expectEnd() {
        if (!atEnd()) throw ScriptError("unexpected \"" + std::string(rest()) + "\"");
    }

private:
    // Starts on the opening quote and stops after the closing one. It only finds the end; the
    // escapes are judged later, when the text is decoded.
    void skipQuoted() {
        ++pos_;
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            // The character after a backslash is passed over unseen, so an escaped quote does not
            // close the string.
            if (c == '\\' && pos_ < s_.size()) {
                ++pos_;
                continue;
            }
            if (c == '"') return;
        }
        throw ScriptError("unterminated string");
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// ---------------------------------------------------------------- targets

// Parses a target from a text that holds nothing else.
class TargetParser {
public:
    // Keeps only a view, so the text must live until parse() returns.
    explicit TargetParser(std::string_view text) : s_(text) {}

    Target parse() {
        Target t;
        t.text = std::string(s_);
        if (s_.empty()) throw ScriptError("missing target");
        // The base comes first, then steps until the text is used up. Every step either consumes
        // at least one character or throws, so the loop ends.
        parseBase(t.base);
        while (pos_ < s_.size()) t.steps.push_back(parseStep());
        return t;
    }

private:
    // Quotes the whole target along with the reason, since the word may be only a part of the
    // line. It never returns, which is why callers need no return after it.
    [[noreturn]] void fail(const std::string& why) const {
        throw ScriptError("malformed target \"" + std::string(s_) + "\": " + why);
    }
    char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
    // Consumes the character only on a match, so a failed try leaves the position for the next
    // alternative.
    bool eat(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }

    // Letters, digits and _ with no digit in front. At the end peek() gives '\0', which fails the
    // first test and is reported as missing.
    std::string ident(const char* what) {
        std::size_t start = pos_;
        if (!isIdentStart(peek())) fail(std::string("expected ") + what + " at \"" + std::string(s_.substr(pos_)) + "\"");
        while (isIdentChar(peek())) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    // Digits only, so a minus sign is refused as a missing index.
    int number() {
        std::size_t start = pos_;
        while (peek() >= '0' && peek() <= '9') ++pos_;
        if (start == pos_) fail("expected an index at \"" + std::string(s_.substr(start)) + "\"");
        long long v = 0;
        // from_chars reports values too large for long long, and the second test covers those too
        // large for int: 2147483647 is accepted, 2147483648 is not.
        auto [p, ec] = std::from_chars(s_.data() + start, s_.data() + pos_, v);
        if (ec != std::errc() || v > std::numeric_limits<int>::max()) fail("index out of range");
        return static_cast<int>(v);
    }

    int bracketIndex() {
        // '[' already seen
        int i = number();
        if (!eat(']')) fail("expected \"]\"");
        return i;
    }

    // An object name or tag: a quoted string, or characters up to one that starts a step.
    std::string name(const char* what, bool stopAtSlash) {
        // Quotes allow characters that would otherwise start a step, such as the dot in /"Level
        // 1.5"/Door.
        if (peek() == '"') {
            std::string out, error;
            if (!engine::readQuoted(s_, pos_, out, error))
                fail(error == "unterminated" ? std::string("unterminated quoted name") : error);
            if (out.empty()) fail(std::string("empty ") + what);
            return out;
        }
        std::size_t start = pos_;
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            // In /Canvas/Play.text the last name stops at the dot. Paths pass stopAtSlash, because
            // the slash separates their names; tags do not, so a tag may hold a slash.
            if (isSpace(c) || c == '.' || c == '[' || c == ':' || c == '#' || c == '"' || (stopAtSlash && c == '/'))
                break;
            ++pos_;
        }
        if (start == pos_) fail(std::string("missing ") + what);
        return std::string(s_.substr(start, pos_ - start));
    }

    void parseBase(TargetBase& b) {
        // The prefixes static and tag: have to be tried before the type name at the end, which
        // would otherwise take their first word as a type.
        if (s_.substr(0, 7) == "static " || s_.substr(0, 7) == "static\t") {
            b.kind = TargetBase::Kind::Static;
            pos_ = 7;
            while (isSpace(peek())) ++pos_;
            b.name = ident("a class name");
            if (!eat('.')) fail("expected \".member\" after the class name");
            b.member = ident("a member name");
            return;
        }
        if (eat('/')) {
            b.kind = TargetBase::Kind::Path;
            // At least one name is required, so a lone slash or a trailing one is an error.
            b.segments.push_back(name("object name", true));
            while (eat('/')) b.segments.push_back(name("object name", true));
            return;
        }
        if (s_.substr(0, 4) == "tag:") {
            b.kind = TargetBase::Kind::Tag;
            pos_ = 4;
            b.name = name("tag", false);
            // The index is optional and belongs to the tag itself; it is taken here, before the
            // steps are read.
            if (eat('[')) b.index = bracketIndex();
            return;
        }
        if (eat('$')) {
            b.kind = TargetBase::Kind::Variable;
            b.name = ident("a name after \"$\"");
            return;
        }
        b.kind = TargetBase::Kind::Type;
        b.name = ident("a type name, /path, tag:TAG, $NAME or static Class.member");
        // Reached when no white space follows the word, as in static.Foo, and gives a hint in
        // place of a search for a type of that name.
        if (b.name == "static") fail("write static Class.member, with a space after static");
        // The first bracket picks among the objects of the type, a second one is a step:
        // Enemy[2][0] has base index 2 and then an Index step of 0. A path takes no base index, so
        // its first bracket is already a step.
        if (eat('[')) b.index = bracketIndex();
    }

    // The first character decides the kind of step. Anything that matches none of them throws, so
    // trailing junk cannot be ignored.
    TargetStep parseStep() {
        TargetStep st;
        if (eat('.')) {
            st.kind = TargetStep::Kind::Field;
            st.name = ident("a field name after \".\"");
            return st;
        }
        if (eat('[')) {
            st.kind = TargetStep::Kind::Index;
            st.index = bracketIndex();
            return st;
        }
        if (eat('#')) {
            st.kind = TargetStep::Kind::Component;
            st.name = ident("a type name after \"#\"");
            return st;
        }
        if (eat(':')) {
            std::string what = ident("child(i) or parent after \":\"");
            if (what == "parent") {
                st.kind = TargetStep::Kind::Parent;
                return st;
            }
            if (what == "child") {
                st.kind = TargetStep::Kind::Child;
                if (!eat('(')) fail("expected \"(\" after :child");
                st.index = number();
                if (!eat(')')) fail("expected \")\" after the child index");
                return st;
            }
            fail("unknown step \":" + what + "\" (use :child(i) or :parent)");
        }
        fail("unexpected \"" + std::string(s_.substr(pos_)) + "\"");
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

Target readTarget(Reader& r, const char* what) {
    if (r.atEnd()) throw ScriptError(std::string("missing ") + what);
    // "static Class.member" is the one target with a space in it.
    std::size_t start = r.pos();
    // The two words are joined again with a single space, the form parseBase looks for, however
    // much white space stood between them.
    if (r.keyword("static")) {
        std::string member = r.required("Class.member after static");
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for parse(), whose result holds copies.
        return TargetParser(std::string("static ") + member).parse();
    }
    r.seek(start);
    // word() keeps quoted names whole, so /"Main Menu"/Play arrives here as one piece.
    return TargetParser(r.word()).parse();
}

// ---------------------------------------------------------------- literals

Literal readVector(std::string_view w) {
    Literal lit;
    lit.kind = Literal::Kind::Vector;
    lit.source = std::string(w);
    // The word is only known to begin with a parenthesis; text after the closing one, as in (1,
    // 2)x, is refused here.
    if (w.size() < 2 || w.front() != '(' || w.back() != ')')
        throw ScriptError("malformed vector \"" + std::string(w) + "\" (write (x, y, z))");
    std::string_view inner = w.substr(1, w.size() - 2);
    std::size_t p = 0;
    // Cuts at each comma and trims the part: (1, 2.5) gives the numbers 1 and 2.5. The last part
    // has no comma after it and ends the loop.
    while (true) {
        std::size_t comma = inner.find(',', p);
        std::string_view part = inner.substr(p, comma == std::string_view::npos ? std::string_view::npos : comma - p);
        while (!part.empty() && isSpace(part.front())) part.remove_prefix(1);
        while (!part.empty() && isSpace(part.back())) part.remove_suffix(1);
        double d = 0;
        if (!parseNumber(part, d))
            throw ScriptError("malformed vector \"" + std::string(w) + "\": \"" + std::string(part) + "\" is not a number");
        lit.numbers.push_back(d);
        if (comma == std::string_view::npos) break;
        p = comma + 1;
    }
    // How many numbers a particular field needs is not known here; only counts outside 2 to 4 are
    // refused.
    if (lit.numbers.size() < 2 || lit.numbers.size() > 4)
        throw ScriptError("malformed vector \"" + std::string(w) + "\": it needs 2 to 4 numbers");
    return lit;
}

// One value: "string", (x, y, z) or a bare word.
Literal readLiteral(Reader& r, const char* what) {
    // Besides the check, this moves to the first character of the value, so the start taken next
    // holds no leading white space.
    if (r.atEnd()) throw ScriptError(std::string("missing ") + what);
    std::size_t start = r.pos();
    if (r.peek() == '"') {
        Literal lit;
        lit.kind = Literal::Kind::String;
        lit.text = r.quotedString();
        // The text has its escapes replaced, while the source keeps the quotes and escapes as
        // written for use in messages.
        lit.source = std::string(r.slice(start, r.pos()));
        return lit;
    }
    std::string w = r.word();
    if (!w.empty() && w.front() == '(') return readVector(w);
    Literal lit;
    lit.kind = Literal::Kind::Word;
    lit.text = w;
    lit.source = w;
    return lit;
}

// True for identifier-like words only; 12, -1 and a.b are not plain.
bool isPlainWord(std::string_view w) {
    if (w.empty() || !isIdentStart(w.front())) return false;
    for (char c : w)
        if (!isIdentChar(c)) return false;
    return true;
}

// The right side of a comparison when it is a value: one value, or several plain words read as one text
// ("expect cursor == locked hidden").
Literal readComparand(Reader& r) {
    Literal lit = readLiteral(r, "a value after the operator");
    // A single value may have any form. Only when more follows must all of it be plain words, so
    // `== 5 6` is an error.
    if (r.atEnd()) return lit;
    if (lit.kind != Literal::Kind::Word || !isPlainWord(lit.text))
        throw ScriptError("unexpected \"" + std::string(r.rest()) + "\" after the value");
    while (!r.atEnd()) {
        std::string w = r.word();
        if (!isPlainWord(w)) throw ScriptError("unexpected \"" + w + "\" after the value");
        // Words are joined with one space each, whatever spacing the script used.
        lit.text += " " + w;
    }
    lit.source = lit.text;
    return lit;
}

// ---------------------------------------------------------------- queries

const std::map<std::string_view, QueryKind>& targetQueries() {
    // Queries that take exactly one target. An entry here serves both readQuery and isQueryWord.
    // The keys are views of string literals, which last as long as the program.
    static const std::map<std::string_view, QueryKind> m{
        {"value", QueryKind::Value},        {"active", QueryKind::Active},
        {"activeSelf", QueryKind::ActiveSelf}, {"enabled", QueryKind::Enabled},
        {"exists", QueryKind::Exists},      {"text", QueryKind::Text},
        {"fill", QueryKind::Fill},          {"interactable", QueryKind::Interactable},
        {"position", QueryKind::Position},  {"rotation", QueryKind::Rotation},
        {"scale", QueryKind::Scale},
    };
    return m;
}

// Tells whether the right side of expect could start a query. The plain words must stay in step
// with the branches of readQuery: one left out here would be read as a value on the right side.
bool isQueryWord(std::string_view w) {
    static const char* const plain[] = {"prefs", "timescale", "time", "scene", "sceneindex", "count", "cursor", "quit",
                                        "result", "opened", "events", "adcalls", "sounds", "log"};
    if (targetQueries().count(w)) return true;
    for (const char* p : plain)
        if (w == p) return true;
    return false;
}

Query readQuery(Reader& r) {
    Query q;
    if (r.atEnd()) throw ScriptError("missing query");
    std::size_t start = r.pos();
    std::string w = r.word();
    // The query's text runs from its first word to the current position. Looking for an optional
    // part may have moved past white space, so the end is trimmed.
    auto finish = [&]() -> Query {
        std::string_view t = r.slice(start, r.pos());
        while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
        q.text = std::string(t);
        return q;
    };
    if (auto it = targetQueries().find(w); it != targetQueries().end()) {
        q.kind = it->second;
        q.target = readTarget(r, "target");
        return finish();
    }
    if (w == "prefs") {
        q.kind = QueryKind::Prefs;
        q.texts.push_back(r.text("a key"));
    } else if (w == "timescale") {
        q.kind = QueryKind::TimeScale;
    } else if (w == "time") {
        q.kind = QueryKind::Time;
    } else if (w == "scene") {
        q.kind = QueryKind::Scene;
    } else if (w == "sceneindex") {
        q.kind = QueryKind::SceneIndex;
    } else if (w == "count") {
        if (r.keyword("tag")) {
            q.kind = QueryKind::CountTag;
            q.texts.push_back(r.text("a tag"));
        } else if (r.keyword("type")) {
            q.kind = QueryKind::CountType;
            q.texts.push_back(r.required("a type name"));
        } else {
            throw ScriptError("expected \"count tag TAG\" or \"count type TYPE\"");
        }
    } else if (w == "cursor") {
        q.kind = QueryKind::Cursor;
    } else if (w == "quit") {
        q.kind = QueryKind::Quit;
    } else if (w == "result") {
        q.kind = QueryKind::Result;
    } else if (w == "opened") {
        // The word count is optional; without it the query asks for the last link opened.
        q.kind = r.keyword("count") ? QueryKind::OpenedCount : QueryKind::Opened;
    } else if (w == "events" || w == "adcalls") {
        bool events = w == "events";
        if (r.keyword("last")) {
            q.kind = events ? QueryKind::EventsLast : QueryKind::AdCallsLast;
        } else if (r.keyword("count")) {
            q.kind = events ? QueryKind::EventsCount : QueryKind::AdCallsCount;
            q.texts.push_back(r.text(events ? "an event name" : "a call"));
        } else {
            throw ScriptError("expected \"" + w + " last\" or \"" + w + " count \\\"" + (events ? "NAME" : "CALL") +
                              "\\\"\"");
        }
    } else if (w == "sounds") {
        // An optional clip name in quotes narrows count and playing to that clip.
        auto clip = [&] {
            // peek() does not skip white space by itself. An unquoted word is left in place, so in
            // `sounds count == 2` the operator is not taken for a clip name.
            r.skipSpace();
            if (r.peek() == '"') q.texts.push_back(r.quotedString());
        };
        if (r.keyword("count")) {
            q.kind = QueryKind::SoundsCount;
            clip();
        } else if (r.keyword("last")) {
            q.kind = QueryKind::SoundsLast;
        } else if (r.keyword("playing")) {
            q.kind = QueryKind::SoundsPlaying;
            clip();
        } else if (r.keyword("paused")) {
            q.kind = QueryKind::SoundsPaused;
        } else if (r.keyword("stolen")) {
            q.kind = QueryKind::SoundsStolen;
        } else if (r.keyword("gain")) {
            q.kind = QueryKind::SoundsGain;
            q.texts.push_back(r.text("a clip name"));
        } else if (r.keyword("pan")) {
            q.kind = QueryKind::SoundsPan;
            q.texts.push_back(r.text("a clip name"));
        } else {
            throw ScriptError("expected \"sounds count\", \"sounds last\", \"sounds playing\", \"sounds paused\", "
                              "\"sounds stolen\", \"sounds gain \\\"CLIP\\\"\" or \"sounds pan \\\"CLIP\\\"\"");
        }
    } else if (w == "log") {
        if (r.keyword("contains")) {
            // The words error and normal are taken as the level when they come first, so a search
            // for one of those texts has to put it in quotes. Without either the level keeps its
            // default.
            q.kind = QueryKind::LogContains;
            if (r.keyword("error"))
                q.level = LogLevelFilter::Error;
            else if (r.keyword("normal"))
                q.level = LogLevelFilter::Normal;
            q.texts.push_back(r.text("a text"));
        } else if (r.keyword("count")) {
            q.kind = QueryKind::LogCount;
            q.texts.push_back(r.text("a text"));
        } else if (r.keyword("prefix")) {
            q.kind = QueryKind::LogPrefix;
            q.texts.push_back(r.text("a text"));
        } else if (r.keyword("order")) {
            q.kind = QueryKind::LogOrder;
            // The texts run to the end of the line or to the comparison operator.
            while (!r.atEnd()) {
                std::size_t at = r.pos();
                // A quoted text is not consumed yet; the empty string records that. This way "=="
                // in quotes is a text to look for, while a bare == ends the list.
                std::string next = r.peek() == '"' ? std::string() : r.word();
                if (!next.empty() && (next == "==" || next == "!=" || next == "<" || next == "<=" || next == ">" ||
                                      next == ">=")) {
                    // Puts the operator back, since expect reads it after the query has returned.
                    r.seek(at);
                    break;
                }
                if (next.empty())
                    q.texts.push_back(r.quotedString());
                else
                    q.texts.push_back(next);
            }
            if (q.texts.empty()) throw ScriptError("log order needs at least one text");
        } else {
            throw ScriptError("expected log contains, log count, log prefix or log order");
        }
    } else {
        throw ScriptError("unknown query \"" + w + "\"");
    }
    return finish();
}

// Operators are whole words, so `==5` without a space is not recognised. The word is consumed even
// when the result is false, and the caller has to seek back.
bool readOp(Reader& r, CompareOp& op) {
    std::string w = r.word();
    if (w == "==") op = CompareOp::Eq;
    else if (w == "!=") op = CompareOp::Ne;
    else if (w == "<") op = CompareOp::Lt;
    else if (w == "<=") op = CompareOp::Le;
    else if (w == ">") op = CompareOp::Gt;
    else if (w == ">=") op = CompareOp::Ge;
    else return false;
    return true;
}

// ---------------------------------------------------------------- commands

long long readCount(Reader& r, const char* what) {
    // The whole word must be a number, and a negative one is refused here so that commands need
    // not check it again.
    std::string w = r.required(what);
    long long v = 0;
    if (!parseInteger(w, v) || v < 0) throw ScriptError(std::string(what) + " must be a whole number >= 0, not \"" + w + "\"");
    return v;
}

double readSeconds(Reader& r, const char* what) {
    std::string w = r.required(what);
    double v = 0;
    if (!parseNumber(w, v) || v < 0) throw ScriptError(std::string(what) + " must be a number >= 0, not \"" + w + "\"");
    return v;
}

// Without dt the command keeps its default step. step accepts a dt of 0, run requires one above 0.
void readDt(Reader& r, Command& c, bool mustBePositive) {
    if (r.atEnd()) return;
    if (!r.keyword("dt")) throw ScriptError("expected \"dt SECONDS\", not \"" + std::string(r.rest()) + "\"");
    c.dt = readSeconds(r, "the step after dt");
    if (mustBePositive && c.dt <= 0) throw ScriptError("the step after dt must be above 0");
}

bool upDown(Reader& r, const char* command) {
    if (r.keyword("down")) return true;
    if (r.keyword("up")) return false;
    throw ScriptError(std::string("expected \"") + command + " down\" or \"" + command + " up\"");
}

// The verb has already been consumed. Each branch fills only the fields its command uses, and the
// others keep the defaults of Command.
Command parseCommand(Reader& r, std::string_view verb) {
    Command c;
    if (verb == "seed") {
        c.kind = CommandKind::Seed;
        std::string w = r.required("a seed");
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), c.seed);
        // The end pointer must reach the end of the word, so 12x is refused and not read as 12; a
        // seed too large for its type is caught by ec.
        if (ec != std::errc() || p != w.data() + w.size()) throw ScriptError("seed must be a whole number >= 0, not \"" + w + "\"");
    } else if (verb == "platform") {
        c.kind = CommandKind::Platform;
        if (r.keyword("android"))
            c.flag = true;
        else if (r.keyword("desktop"))
            c.flag = false;
        else
            throw ScriptError("expected \"platform android\" or \"platform desktop\"");
    } else if (verb == "network") {
        c.kind = CommandKind::Network;
        if (r.keyword("online"))
            c.flag = true;
        else if (r.keyword("offline"))
            c.flag = false;
        else
            throw ScriptError("expected \"network online\" or \"network offline\"");
    } else if (verb == "installed") {
        // The list may be empty: installed on its own is valid and gives no identifiers.
        c.kind = CommandKind::Installed;
        while (!r.atEnd()) c.words.push_back(r.text("a package identifier"));
    } else if (verb == "prefs") {
        if (r.keyword("clear")) {
            c.kind = CommandKind::PrefsClear;
        } else if (r.keyword("get")) {
            c.kind = CommandKind::PrefsGet;
            c.words.push_back(r.text("a key"));
        } else if (r.keyword("set")) {
            c.kind = CommandKind::PrefsSet;
            c.words.push_back(r.text("a key"));
            if (r.keyword("int"))
                c.prefType = PrefType::Int;
            else if (r.keyword("float"))
                c.prefType = PrefType::Float;
            else if (r.keyword("string"))
                c.prefType = PrefType::String;
            else
                throw ScriptError("expected int, float or string after the key");
            Literal v = readLiteral(r, "a value");
            // For int and float this only rules out quoted strings and vectors; whether the word
            // really is a number is not checked here. A string value may be written in any form.
            if (c.prefType != PrefType::String && v.kind != Literal::Kind::Word)
                throw ScriptError("expected a number, not " + v.source);
            c.args.push_back(std::move(v));
        } else {
            throw ScriptError("expected prefs clear, prefs set or prefs get");
        }
    } else if (verb == "load") {
        if (r.atEnd()) throw ScriptError("missing scene (load SCENE, load #INDEX or load empty)");
        // atEnd() has already skipped the white space, so this sees the first character of the
        // operand.
        if (r.peek() == '#') {
            c.kind = CommandKind::LoadIndex;
            std::string w = r.word();
            if (!parseInteger(std::string_view(w).substr(1), c.count) || c.count < 0)
                throw ScriptError("malformed scene index \"" + w + "\"");
        } else if (r.peek() != '"' && r.keyword("empty")) {
            // Only the bare word means an empty scene; `load "empty"` names a scene called empty.
            c.kind = CommandKind::LoadEmpty;
        } else {
            c.kind = CommandKind::Load;
            c.words.push_back(r.text("a scene name"));
        }
    } else if (verb == "new") {
        c.kind = CommandKind::New;
        // The first word is the object's name, with quotes removed if it had them; the words after
        // it are kept as written, in order.
        c.words.push_back(r.text("an object name"));
        while (!r.atEnd()) c.words.push_back(r.word());
    } else if (verb == "show" || verb == "hide") {
        c.kind = verb == "show" ? CommandKind::Show : CommandKind::Hide;
        c.targets.push_back(readTarget(r, "target"));
    } else if (verb == "step") {
        c.kind = CommandKind::Step;
        if (!r.atEnd()) {
            // The frame count may be left out: `step dt 0.02` keeps the default count. dt is only
            // looked at here and put back, because readDt expects to consume it.
            std::size_t at = r.pos();
            if (r.keyword("dt"))
                r.seek(at);
            else
                c.count = readCount(r, "the frame count");
        }
        readDt(r, c, false);
    } else if (verb == "run") {
        c.kind = CommandKind::Run;
        c.seconds = readSeconds(r, "the seconds to run");
        readDt(r, c, true);
    } else if (verb == "wait") {
        if (!r.keyword("web")) throw ScriptError("expected wait web [SECONDS]");
        c.kind = CommandKind::WaitWeb;
        if (!r.atEnd()) {
            // The optional number is a frame step and goes into dt, not into seconds.
            c.dt = readSeconds(r, "the frame step");
            if (c.dt <= 0) throw ScriptError("the frame step of wait web must be above 0");
        }
    } else if (verb == "timescale") {
        c.kind = CommandKind::TimeScale;
        // The scale shares the seconds field, and readSeconds supplies the check that it is not
        // negative.
        c.seconds = readSeconds(r, "the time scale");
    } else if (verb == "tap" || verb == "press" || verb == "release") {
        c.kind = verb == "tap" ? CommandKind::Tap : verb == "press" ? CommandKind::Press : CommandKind::Release;
        c.targets.push_back(readTarget(r, "target"));
    } else if (verb == "button") {
        c.kind = upDown(r, "button") ? CommandKind::ButtonDown : CommandKind::ButtonUp;
        c.words.push_back(r.text("a button name"));
    } else if (verb == "key") {
        c.kind = upDown(r, "key") ? CommandKind::KeyDown : CommandKind::KeyUp;
        // The key code travels in count, as does the mouse button below.
        c.count = readCount(r, "the key code");
    } else if (verb == "mouse") {
        c.kind = upDown(r, "mouse") ? CommandKind::MouseDown : CommandKind::MouseUp;
        c.count = readCount(r, "the mouse button");
    } else if (verb == "trigger" || verb == "collide") {
        c.kind = verb == "trigger" ? CommandKind::Trigger : CommandKind::Collide;
        // The order written in the script is kept: targets[0] is the first, targets[1] the second.
        c.targets.push_back(readTarget(r, "the first target"));
        c.targets.push_back(readTarget(r, "the second target"));
    } else if (verb == "call") {
        c.kind = CommandKind::Call;
        // The operand is parsed as an ordinary target, and its last part is then split off as the
        // method.
        Target t = readTarget(r, "TARGET.METHOD");
        if (!t.steps.empty()) {
            if (t.steps.back().kind != TargetStep::Kind::Field)
                throw ScriptError("call needs TARGET.METHOD, not \"" + t.text + "\"");
            c.method = t.steps.back().name;
            t.steps.pop_back();
            // Removes the dot and the method from the text too: Player.Jump has 11 characters,
            // less 4 and 1 leaves the 6 of Player.
            t.text.resize(t.text.size() - c.method.size() - 1);
        } else if (t.base.kind == TargetBase::Kind::Static) {
            // A static target without steps holds the method as its member. Clearing it leaves the
            // class alone: `static Game.Reset` becomes `static Game` with method Reset. With
            // further steps the branch above applies and the member stays.
            c.method = t.base.member;
            t.base.member.clear();
            t.text.resize(t.text.size() - c.method.size() - 1);
        } else {
            throw ScriptError("call needs TARGET.METHOD, not \"" + t.text + "\"");
        }
        c.targets.push_back(std::move(t));
        while (!r.atEnd()) c.args.push_back(readLiteral(r, "an argument"));
    } else if (verb == "get") {
        c.kind = CommandKind::Get;
        c.query = readQuery(r);
    } else if (verb == "set") {
        c.kind = CommandKind::Set;
        c.targets.push_back(readTarget(r, "target"));
        c.args.push_back(readLiteral(r, "a value"));
    } else if (verb == "keep") {
        c.kind = CommandKind::Keep;
        std::string name = r.required("a name");
        // The name is given without the dollar sign and must fit what a target accepts after one,
        // or the script could not refer to it later.
        if (!isPlainWord(name)) throw ScriptError("keep needs a plain name (letters, digits, _), not \"" + name + "\"");
        c.words.push_back(name);
        c.targets.push_back(readTarget(r, "target"));
    } else if (verb == "mark") {
        c.kind = CommandKind::Mark;
    } else if (verb == "expect") {
        c.kind = CommandKind::Expect;
        c.query = readQuery(r);
        // The comparison is optional; without an operator the query stands alone and hasOp keeps
        // its default.
        if (!r.atEnd()) {
            c.hasOp = true;
            std::size_t at = r.pos();
            if (!readOp(r, c.op)) {
                // readOp has consumed the word, so go back to show it in the message.
                r.seek(at);
                throw ScriptError("expected ==, !=, <, <=, > or >= at \"" + std::string(r.rest()) + "\"");
            }
            std::size_t rhs = r.pos();
            r.skipSpace();
            bool parsedQuery = false;
            // A quote or parenthesis can only start a value. For any other start the first word is
            // looked at and put back before deciding.
            if (r.peek() != '"' && r.peek() != '(') {
                std::size_t probe = r.pos();
                std::string w = r.word();
                r.seek(probe);
                if (isQueryWord(w)) {
                    // A query on the right only when the whole rest reads as one; otherwise it is a value.
                    try {
                        Query q = readQuery(r);
                        // In `expect text Label == quit now` the query quit leaves a word over, so
                        // the right side becomes the text "quit now". With quit alone it would be
                        // the query; quotes force the text.
                        if (r.atEnd()) {
                            c.rhsQuery = std::move(q);
                            parsedQuery = true;
                        }
                    } catch (const ScriptError&) {
                    }
                    // Undoes whatever the failed attempt consumed, including one that ended in an
                    // exception, so the value is read from its start.
                    if (!parsedQuery) r.seek(rhs);
                }
            }
            if (!parsedQuery) c.rhsLiteral = readComparand(r);
        }
    } else if (verb == "log") {
        c.kind = CommandKind::Log;
    } else if (verb == "content") {
        c.kind = CommandKind::Content;
        c.words.push_back(r.text("a content folder"));
    } else {
        throw ScriptError("unknown command \"" + std::string(verb) + "\"");
    }
    // One check for all commands: an operand that no branch consumed is an error.
    r.expectEnd();
    return c;
}

}  // namespace

// Gives the operator as the script writes it, the reverse of readOp.
const char* opText(CompareOp op) {
    switch (op) {
        case CompareOp::Eq: return "==";
        case CompareOp::Ne: return "!=";
        case CompareOp::Lt: return "<";
        case CompareOp::Le: return "<=";
        case CompareOp::Gt: return ">";
        case CompareOp::Ge: return ">=";
    }
    return "?";
}

// Gives nothing for a line to skip and otherwise one complete command. Errors pass through to the
// caller, which knows the line number.
std::optional<Command> parseLine(std::string_view line, int lineNumber) {
    Reader r(line);
    // A # makes a comment only as the first character of the line; after a command it is read as
    // an operand.
    if (r.atEnd() || r.peek() == '#') return std::nullopt;
    std::string verb = r.word();
    Command c = parseCommand(r, verb);
    c.line = lineNumber;
    // The source keeps the line as written, without the white space around it.
    std::string_view src = line;
    while (!src.empty() && isSpace(src.front())) src.remove_prefix(1);
    while (!src.empty() && isSpace(src.back())) src.remove_suffix(1);
    c.source = std::string(src);
    return c;
}

// The text must hold one target and nothing more, apart from white space around it. It follows the
// same path as targets inside commands, so both accept the same forms.
Target parseTarget(std::string_view text) {
    Reader r(text);
    Target t = readTarget(r, "target");
    r.expectEnd();
    return t;
}

}  // namespace driver
