// How the driver prints and compares values.

#include <gtest/gtest.h>

#include "app/driver/Values.h"

using driver::CompareOp;
using engine::Value;

namespace {

// Pins down the text form of driver values and the outcome of comparing two of them. The two
// helpers build the vector and quaternion values used in the checks. Both comparison tests walk a
// table of operand, operator, operand: the first table expects a true or false answer, the second
// expects the comparison to throw.
Value vec(std::vector<double> v) { return Value::vector(v.data(), v.size()); }
Value quat(float x, float y, float z, float w) { return Value(engine::Quat(x, y, z, w)); }

}  // namespace

TEST(DriverValues, Describe) {
    EXPECT_EQ(Value().text(), "none");
    EXPECT_EQ(Value(true).text(), "true");
    EXPECT_EQ(Value(-3).text(), "-3");
    // A float has to print with fewer digits than a double: 0.1f widened to double would read
    // 0.100000001 at nine digits, yet the text is 0.1.
    EXPECT_EQ(Value(0.1f).text(), "0.1");
    EXPECT_EQ(Value(1.0 / 3.0).text(), "0.333333333");
    EXPECT_EQ(Value(1e-3).text(), "0.001");
    // Nine significant digits, as many as the 1/3 above shows, so a shorter format would lose part
    // of the fraction.
    EXPECT_EQ(Value(123456.789).text(), "123456.789");
    EXPECT_EQ(Value(2.0).text(), "2");
    EXPECT_EQ(Value("a \"b\"\n").text(), "\"a \\\"b\\\"\\n\"");
    EXPECT_EQ(vec({1, 2.5, -3}).text(), "(1, 2.5, -3)");
    EXPECT_EQ(quat(0, 0, 0, 1).text(), "(0, 0, 0, 1)");
    EXPECT_EQ(Value(engine::ObjectRef()).text(), "null");
}

TEST(DriverValues, Comparisons) {
    struct Case {
        Value a;
        CompareOp op;
        Value b;
        bool held;
    };
    // Numbers compare with a tolerance, also between integer and floating kinds: 3 equals 3.00005
    // but not 3.0002. Ordering uses it too: 1.0 and 1.00005 count as equal, so Lt fails while Ge
    // holds.
    const Case cases[] = {
        {Value(3), CompareOp::Eq, Value(3.00005), true},
        {Value(3), CompareOp::Eq, Value(3.0002), false},
        {Value(1.0), CompareOp::Ne, Value(1.00001), false},
        {Value(1.0), CompareOp::Lt, Value(1.00005), false},
        {Value(1.0), CompareOp::Le, Value(0.99995), true},
        {Value(1.0), CompareOp::Lt, Value(1.001), true},
        {Value(2.0), CompareOp::Gt, Value(1), true},
        {Value(1.0), CompareOp::Ge, Value(1.00005), true},
        {Value(1.0), CompareOp::Gt, Value(1.00005), false},
        {Value("a"), CompareOp::Eq, Value("a"), true},
        {Value("a"), CompareOp::Lt, Value("b"), true},
        {Value("a"), CompareOp::Eq, Value("A"), false},
        {Value(true), CompareOp::Ne, Value(false), true},
        {vec({1, 2, 3}), CompareOp::Eq, vec({1.00005, 2, 2.99995}), true},
        {vec({1, 2, 3}), CompareOp::Eq, vec({1, 2, 3.001}), false},
        // q and -q are one rotation.
        {quat(0, 0.7071068, 0, 0.7071068), CompareOp::Eq, quat(0, -0.7071068, 0, -0.7071068), true},
        {vec({0, 1, 0}), CompareOp::Eq, vec({0, -1, 0}), false},
        {Value(), CompareOp::Eq, Value(), true},
        {Value(), CompareOp::Eq, Value(0), false},
        {Value(0), CompareOp::Ne, Value(), true},
        {Value(engine::ObjectRef()), CompareOp::Eq, Value(engine::ObjectRef()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.text() + " " + driver::opText(c.op) + " " + c.b.text());
        EXPECT_EQ(driver::compareValues(c.a, c.op, c.b), c.held);
    }
}

TEST(DriverValues, IncomparableKindsAreScriptErrors) {
    struct Case {
        Value a;
        CompareOp op;
        Value b;
    };
    // A mismatch throws instead of answering false. Vectors of two and three elements cannot be
    // tested for equality, and none has no order, though the table above does let none be tested
    // for equality with a number.
    const Case cases[] = {
        {Value(1), CompareOp::Eq, Value("1")},
        {Value(true), CompareOp::Eq, Value(1)},
        {vec({1, 2, 3}), CompareOp::Lt, vec({2, 3, 4})},
        {vec({1, 2}), CompareOp::Eq, vec({1, 2, 0})},
        {Value(true), CompareOp::Lt, Value(false)},
        {Value(), CompareOp::Lt, Value(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.text() + " " + driver::opText(c.op) + " " + c.b.text());
        EXPECT_THROW(driver::compareValues(c.a, c.op, c.b), driver::ScriptError);
    }
}
