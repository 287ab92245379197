/*
 * Checks the text helpers of the engine core, meaning number and bool formatting, template filling
 * and shell word splitting, and beside them its Euler angle conversions and seeded random numbers.
 * The tests share no fixture or state, so they can run alone and in whatever order. Several
 * compare exact strings, which makes them the record of the formats that the code must keep.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/errors.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/text.h"

using engine::Format;
using engine::Value;

TEST(TextForms, FloatsPrintShortestAndBoolsAsWords) {
    EXPECT_EQ(engine::ShortestText(0.1f), "0.1");
    EXPECT_EQ(engine::ShortestText(100.5f), "100.5");
    EXPECT_EQ(engine::ShortestText(-0.0f), "0");
    EXPECT_EQ(engine::ShortestText(2.0f), "2");
    EXPECT_EQ(engine::ToText(Value(true)), "True");
    // Widened to double, 0.1f is about 0.10000000149, so text made from the widened number would
    // show the extra digits.
    EXPECT_EQ(engine::ToText(Value(0.1f)), "0.1") << "a float argument keeps its own shortest form";
    EXPECT_EQ(Value(Value::Array{2.3f}).ToJson(), "[2.3]");
    EXPECT_EQ(engine::ToText(Value(0.1)), "0.1");
    // Parsing and writing again drops the spaces after commas and gives the exponent at least two
    // digits, so 1e-7 returns as 1e-07.
    EXPECT_EQ(Value::Parse(R"([0.1, 1e-7, "x"])").ToJson(), R"([0.1,1e-07,"x"])");
}

TEST(TextForms, TemplatesFillTheirPlaceholders) {
    // Indices pick arguments by position, so {1:D2}:{0:D2} with 5 and 3 gives 03:05. A placeholder
    // with no argument stays as written.
    struct Case {
        const char* pattern;
        std::vector<Value> args;
        const char* expected;
    } cases[] = {
        {"{0} coins", {250}, "250 coins"},
        {"{1:D2}:{0:D2}", {5, 3}, "03:05"},
        {"{0:f1}s", {12.345}, "12.3s"},
        {"{0:F2}%", {45}, "45.00%"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"x{0}    x{1}", {1, 50}, "x1    x50"},
        {"{0} and {2}", {1}, "1 and {2}"},
        {"{{0}}", {1}, "{0}"},
        {"{0}", {"{1}"}, "{1}"},  // An argument is never read as a template.
        {"{0}", {true}, "True"},
        {"{0:D2}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Format(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(TextForms, ShellWordsSplitLikeAShell) {
    EXPECT_EQ(engine::SplitShellWords(R"(tap "Play now" 'a b' c\ d)"),
              (std::vector<std::string>{"tap", "Play now", "a b", "c d"}));
    EXPECT_EQ(engine::SplitShellWords(R"(set X.y '{"a":1}')"), (std::vector<std::string>{"set", "X.y", R"({"a":1})"}));
    EXPECT_THROW(engine::SplitShellWords("tap \"open"), engine::ValueError);
}

TEST(Maths, EulerAnglesApplyZThenXThenYAndReadBackIn0To360) {
    using engine::Vec3;
    Vec3 forward = engine::EulerToQuat({0, 90, 0}) * engine::kForward;
    EXPECT_NEAR(forward.x, 1, 1e-5) << "positive yaw turns right";
    Vec3 dipped = engine::EulerToQuat({30, 0, 0}) * engine::kForward;
    EXPECT_LT(dipped.y, 0) << "positive pitch dips the nose";
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 180, 5), Vec3(80, 300, 270)}) {
        // The triples keep to 0 to 360 and their pitch off 90 and 270, where yaw and roll can no
        // longer be told apart.
        Vec3 back = engine::QuatToEuler(engine::EulerToQuat(e));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-3) << e[i];
    }
    EXPECT_FLOAT_EQ(engine::Lerp(0.0f, 10.0f, 1.5f), 10) << "the fraction is clamped";
}

TEST(Maths, RandomIntegersExcludeTheirUpperBound) {
    engine::Random a(7), b(7);
    bool sawZero = false, sawTwo = false;
    for (int i = 0; i < 1000; ++i) {
        int v = a.Range(0, 3);
        EXPECT_EQ(v, b.Range(0, 3)) << "the same seed gives the same numbers";
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawZero |= v == 0;
        sawTwo |= v == 2;
        float f = a.Range(1.0f, 2.0f);
        // Drawn and dropped to keep b in step with a; without it the next integers would come from
        // different places in the sequence.
        b.Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawZero && sawTwo);
    EXPECT_EQ(a.Range(5, 5), 5);
}
