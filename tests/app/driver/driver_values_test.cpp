// How the driver prints and compares values.

#include <gtest/gtest.h>

#include "app/driver/Values.h"

using driver::CompareOp;
using driver::DValue;

namespace {

DValue vec(std::vector<double> v) { return DValue::vector(std::move(v)); }

}  // namespace

TEST(DriverValues, Describe) {
    EXPECT_EQ(driver::describe(DValue::none()), "none");
    EXPECT_EQ(driver::describe(DValue::boolean(true)), "true");
    EXPECT_EQ(driver::describe(DValue::integer(-3)), "-3");
    EXPECT_EQ(driver::describe(DValue::number(0.1f)), "0.1");
    EXPECT_EQ(driver::describe(DValue::number(1.0 / 3.0)), "0.333333333");
    EXPECT_EQ(driver::describe(DValue::number(1e-3)), "0.001");
    EXPECT_EQ(driver::describe(DValue::number(123456.789)), "123456.789");
    EXPECT_EQ(driver::describe(DValue::number(2)), "2");
    EXPECT_EQ(driver::describe(DValue::text("a \"b\"\n")), "\"a \\\"b\\\"\\n\"");
    EXPECT_EQ(driver::describe(vec({1, 2.5, -3})), "(1, 2.5, -3)");
    EXPECT_EQ(driver::describe(DValue::quat(0, 0, 0, 1)), "(0, 0, 0, 1)");
    EXPECT_EQ(driver::describe(DValue::object({})), "null");
}

TEST(DriverValues, Comparisons) {
    struct Case {
        DValue a;
        CompareOp op;
        DValue b;
        bool held;
    };
    const Case cases[] = {
        {DValue::integer(3), CompareOp::Eq, DValue::number(3.00005), true},
        {DValue::integer(3), CompareOp::Eq, DValue::number(3.0002), false},
        {DValue::number(1.0), CompareOp::Ne, DValue::number(1.00001), false},
        {DValue::number(1.0), CompareOp::Lt, DValue::number(1.00005), false},
        {DValue::number(1.0), CompareOp::Le, DValue::number(0.99995), true},
        {DValue::number(1.0), CompareOp::Lt, DValue::number(1.001), true},
        {DValue::number(2.0), CompareOp::Gt, DValue::integer(1), true},
        {DValue::number(1.0), CompareOp::Ge, DValue::number(1.00005), true},
        {DValue::number(1.0), CompareOp::Gt, DValue::number(1.00005), false},
        {DValue::text("a"), CompareOp::Eq, DValue::text("a"), true},
        {DValue::text("a"), CompareOp::Lt, DValue::text("b"), true},
        {DValue::text("a"), CompareOp::Eq, DValue::text("A"), false},
        {DValue::boolean(true), CompareOp::Ne, DValue::boolean(false), true},
        {vec({1, 2, 3}), CompareOp::Eq, vec({1.00005, 2, 2.99995}), true},
        {vec({1, 2, 3}), CompareOp::Eq, vec({1, 2, 3.001}), false},
        // q and -q are one rotation.
        {DValue::quat(0, 0.7071068, 0, 0.7071068), CompareOp::Eq, DValue::quat(0, -0.7071068, 0, -0.7071068), true},
        {vec({0, 1, 0}), CompareOp::Eq, vec({0, -1, 0}), false},
        {DValue::none(), CompareOp::Eq, DValue::none(), true},
        {DValue::none(), CompareOp::Eq, DValue::integer(0), false},
        {DValue::integer(0), CompareOp::Ne, DValue::none(), true},
        {DValue::object({}), CompareOp::Eq, DValue::object({}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(driver::describe(c.a) + " " + driver::opText(c.op) + " " + driver::describe(c.b));
        EXPECT_EQ(driver::compareValues(c.a, c.op, c.b), c.held);
    }
}

TEST(DriverValues, IncomparableKindsAreScriptErrors) {
    struct Case {
        DValue a;
        CompareOp op;
        DValue b;
    };
    const Case cases[] = {
        {DValue::integer(1), CompareOp::Eq, DValue::text("1")},
        {DValue::boolean(true), CompareOp::Eq, DValue::integer(1)},
        {vec({1, 2, 3}), CompareOp::Lt, vec({2, 3, 4})},
        {vec({1, 2}), CompareOp::Eq, vec({1, 2, 0})},
        {DValue::boolean(true), CompareOp::Lt, DValue::boolean(false)},
        {DValue::none(), CompareOp::Lt, DValue::integer(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(driver::describe(c.a) + " " + driver::opText(c.op) + " " + driver::describe(c.b));
        EXPECT_THROW(driver::compareValues(c.a, c.op, c.b), driver::ScriptError);
    }
}
