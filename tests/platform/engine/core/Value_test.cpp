// The one value type: its text forms, reading text as a kind, and the conversions into fields and parameters.

#include "platform/engine/core/Value.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/content/ContentTestComponents.h"
#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/world/World.h"

using namespace engine;

namespace {

// Builds a list value by hand. The count in i must agree with the items, and it is taken before
// the move, because a vector that has been moved from no longer has a size to rely on.
Value listOf(std::vector<Value> items) {
    Value l;
    l.kind = ValueKind::List;
    l.i = static_cast<long long>(items.size());
    l.items = std::move(items);
    return l;
}

}  // namespace

TEST(Value, TextForms) {
    static const EnumInfo modes{"game::Mode", {{"Idle", 0}, {"Run", 1}}};
    World world;
    GameObject* parent = world.createObject("Canvas");
    GameObject* child = world.createObject("Play");
    child->setParent(parent);
    // A struct value is two parallel vectors, so keys and items must have the same length and
    // order.
    Value structure;
    structure.kind = ValueKind::Struct;
    structure.keys = {"count", "mode"};
    structure.items = {Value(2), Value::enumeration(1, modes)};
    // Floats print in a short form: 0.1f gives 0.1 and not its longer exact value, and a third
    // stops at nine digits. An enum number without a name, here 7, prints as the number. An empty
    // value is "none", which differs from a null reference.
    const std::pair<Value, const char*> cases[] = {
        {Value(), "none"},
        {Value(false), "false"},
        {Value(-12), "-12"},
        {Value(0.1f), "0.1"},
        {Value(1.0 / 3.0), "0.333333333"},
        {Value(std::string("a \"b\" \\ c\nd")), R"("a \"b\" \\ c\nd")"},
        {Value(Vec2(3, 4)), "(3, 4)"},
        {Value(Vec3(1, -2, 3.5f)), "(1, -2, 3.5)"},
        {Value(Quat(0, 0, 0, 1)), "(0, 0, 0, 1)"},
        {Value(Color(1, 0.5f, 0, 1)), "(1, 0.5, 0, 1)"},
        {Value::enumeration(1, modes), "Run"},
        {Value::enumeration(7, modes), "7"},
        {Value(ObjectRef()), "null"},
        {Value(child), "/Canvas/Play"},
        {listOf({Value(1), listOf({}), Value(std::string("x"))}), R"([1, [], "x"])"},
        {structure, "{count: 2, mode: Run}"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(value.text(), text);
    }
}

TEST(Value, ReadsTextAsTheKindItIsFor) {
    static const EnumInfo modes{"game::Mode", {{"Idle", 0}, {"Run", 1}}};
    // The result column holds the value's text when parsing works and the error when it does not.
    // The flag separates a number that is well formed but too large from text of the wrong form.
    struct Case {
        ValueKind kind;
        const char* text;
        const char* result;  // the value's text, or the error
        bool outOfRange = false;
    };
    // The second large int does not fit 64 bits either, yet gets the same message. For a float,
    // 1e39 is first read as a double and printed back as 1e+39, while 1e400 does not fit a double,
    // so the message quotes the text as it was typed. A rotation of all zeros has no length to
    // divide by and is refused.
    const Case cases[] = {
        {ValueKind::Bool, "true", "true"},
        {ValueKind::Bool, "1", "expected true or false, found 1"},
        {ValueKind::Int, " +42 ", "42"},
        {ValueKind::Int, "4.0", "expected an integer, found 4.0"},
        {ValueKind::Int, "3000000000", "3000000000 is out of range for an int", true},
        {ValueKind::Int, "99999999999999999999", "99999999999999999999 is out of range for an int", true},
        {ValueKind::Float, "2.5", "2.5"},
        {ValueKind::Float, "1e39", "1e+39 is out of range for a float", true},
        {ValueKind::Double, "1e39", "1e+39"},
        {ValueKind::Double, "1e400", "1e400 is out of range for a number", true},
        {ValueKind::Double, "inf", "expected a number, found inf"},
        {ValueKind::String, R"("a\nb")", R"("a\nb")"},
        {ValueKind::String, "plain", "expected a string in double quotes, found plain"},
        {ValueKind::Vec2, "(1, 2)", "(1, 2)"},
        {ValueKind::Vec3, "( 1 , 2 , 3 )", "(1, 2, 3)"},
        {ValueKind::Vec3, "(1, 2)", "expected (x, y, z), found (1, 2)"},
        {ValueKind::Vec3, "(1, 1e39, 2)", "1e+39 is out of range for a float", true},
        {ValueKind::Quat, "(0, 0, 0, 2)", "(0, 0, 0, 1)"},
        {ValueKind::Quat, "(0, 0, 0, 0)", "expected a rotation that is not all zero, found (0, 0, 0, 0)"},
        {ValueKind::Color, "(0.5, 0.25, 0)", "(0.5, 0.25, 0, 1)"},
        {ValueKind::Enum, "\"Run\"", "Run"},
        {ValueKind::Enum, "Fly", "expected one of Mode (Idle, Run), found Fly"},
        {ValueKind::Object, "null", "null"},
        {ValueKind::Object, "/World", "expected null (write other references as a target), found /World"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kindName(c.kind)) + " " + c.text);
        Value v;
        std::string error;
        bool outOfRange = false;
        // The enum table is passed for every kind, though only the enum rows have use for it.
        bool ok = Value::parse(c.kind, &modes, c.text, v, error, &outOfRange);
        EXPECT_EQ(ok ? v.text() : error, c.result);
        EXPECT_EQ(outOfRange, c.outOfRange);
        if (ok) {
            EXPECT_EQ(v.kind, c.kind);
        }
    }
}

// Assignment converts between number types only when the value survives. The int 3 fits a float
// and 2.0 fits an int, but 2.5 would lose its fraction and 1e39 is past the float range.
TEST(Value, StoresWhereNothingIsLost) {
    std::string error;
    float f = 0;
    EXPECT_TRUE(assign(f, Value(3), error));
    EXPECT_EQ(f, 3.0f);
    EXPECT_FALSE(assign(f, Value(1e39), error));
    EXPECT_EQ(error, "1e+39 is out of range for a float");
    int i = 0;
    EXPECT_TRUE(assign(i, Value(2.0), error));
    EXPECT_EQ(i, 2);
    EXPECT_FALSE(assign(i, Value(2.5), error));
    EXPECT_EQ(error, "expected an int, found double 2.5");
    Quat q;
    EXPECT_TRUE(assign(q, Value(Vec3(0, 90, 0)), error));
    EXPECT_NEAR(std::fabs(q.y), std::sqrt(0.5f), 1e-5);
    static const EnumInfo modes{"Mode", {{"Idle", 0}, {"Run", 1}}};
    int mode = 0;
    EXPECT_TRUE(assignEnum(mode, Value(std::string("Run")), modes, error));
    EXPECT_EQ(mode, 1);
    // A number must belong to a named entry to be stored, so 5 is refused here, although the text
    // form of an unnamed number can still be printed.
    EXPECT_FALSE(assignEnum(mode, Value(5), modes, error));
    EXPECT_EQ(error, "expected one of Mode (Idle, Run), found int 5");
}

// A method's parameter takes a value as a field of its type would: the same conversions, the same refusals.
TEST(Value, MethodArgumentsConvertAsFieldsDo) {
    World world;
    auto* r = world.createObject("Receiver")->addComponent<contenttest::ContentReceiver>();
    // The method is found by the name given at registration, and its arguments are passed as an
    // array of values.
    const MethodInfo* setVolume = r->classInfo().findMethod("setVolume");
    ASSERT_NE(setVolume, nullptr);
    const Value whole[] = {Value(3)};
    setVolume->invoke(r, whole);
    EXPECT_EQ(r->volume, 3.0f);
    const Value huge[] = {Value(1e39)};
    // A plain try block is used because the message is checked as well as the type. If nothing is
    // thrown, ADD_FAILURE marks the test as failed.
    try {
        setVolume->invoke(r, huge);
        ADD_FAILURE() << "a float past its range was passed";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "1e+39 is out of range for a float");
    }
    const Value text[] = {Value(std::string("loud"))};
    EXPECT_THROW(setVolume->invoke(r, text), std::invalid_argument);
    // The volume is still 3 after both refusals, so the arguments are converted before the method
    // body runs.
    EXPECT_EQ(r->volume, 3.0f);
}
