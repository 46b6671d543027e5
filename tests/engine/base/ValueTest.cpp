/*
 * Checks what a value gives when read as another type, and how the const and mutable container
 * reads differ.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <climits>

namespace engine {
namespace {

TEST(ValueTest, ConversionsNeverFailAndFollowTheTable) {
    // Text is true unless it is empty, "0" or "false", so "abc" is true though its number is 0.
    // Numbers beyond int are held at INT_MAX, and a vector gives the empty defaults even when it
    // has elements.
    const struct {
        Value value;
        bool b;
        int i;
        double d;
        const char* s;
    } cases[] = {
        {Value(), false, 0, 0.0, ""},
        {Value(true), true, 1, 1.0, "true"},
        {Value(-3), true, -3, -3.0, "-3"},
        {Value(2.75), true, 2, 2.75, "2.75"},
        {Value(-2.75f), true, -2, -2.75, "-2.75"},
        {Value("12.5"), true, 12, 12.5, "12.5"},
        {Value("abc"), true, 0, 0.0, "abc"},
        {Value("0"), false, 0, 0.0, "0"},
        {Value("false"), false, 0, 0.0, "false"},
        {Value(1e300), true, INT_MAX, 1e300, "1.0000000000000001e+300"},
        {Value(ValueVector{Value(1)}), false, 0, 0.0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.asBool(), c.b) << c.s;
        EXPECT_EQ(c.value.asInt(), c.i) << c.s;
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.d) << c.s;
        EXPECT_EQ(c.value.asString(), c.s);
    }
}

TEST(ValueTest, ContainersOfTheWrongTypeReadAsEmpty) {
    const Value number(5);
    // The const reads leave the number as it is and give an empty container.
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());

    ValueMap map{{"frames", Value(ValueVector{Value("a.png"), Value("b.png")})}};
    const Value nested(map);
    EXPECT_EQ(nested.getType(), Value::Type::MAP);
    EXPECT_EQ(nested.asValueMap().at("frames").asValueVector().at(1).asString(), "b.png");

    Value mutableValue(1);
    // The mutable read turns the value into a map, so the number 1 it held is lost.
    mutableValue.asValueMap()["k"] = Value(2);
    EXPECT_EQ(mutableValue.getType(), Value::Type::MAP);
}

} // namespace
} // namespace engine
