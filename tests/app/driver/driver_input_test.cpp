// How the driver takes its script in: reads that fail, a byte-order mark, very long lines in messages, and
// numbers that do not fit where they go.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <sstream>
#include <stdexcept>
#include <streambuf>

#include "DriverRun.h"

using drivertest::run;
using drivertest::runWithContent;
using testing::HasSubstr;
using testing::Not;

namespace {

// Gives `text`, then fails the way a file does when the disk stops answering.
class FailingBuf : public std::streambuf {
public:
    // The get area has to point into the member, not the parameter, whose characters are gone once
    // the constructor returns. It covers the whole text, so reads are served from it until the
    // last byte.
    explicit FailingBuf(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // Called once the text is used up. The input functions of std::istream catch the exception and
    // set badbit, so the reader sees a failed read and not a plain end of file.
    int_type underflow() override { throw std::runtime_error("Input/output error"); }

private:
    // Owns the bytes the get area points at, so it must not change after construction.
    std::string text_;
};

}  // namespace

TEST(DriverInput, AFolderGivenAsTheScriptIsAReadError) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    std::ostringstream out;
    // On Linux a folder can be opened for reading and only the read fails, so a successful open
    // does not yet mean there is a script.
    int code = driver::runDriverScriptFile(dir.string(), out, {});
    EXPECT_EQ(code, 2) << out.str();
    EXPECT_EQ(out.str(), dir.string() + ": cannot read the script: it is a folder\n");
}

TEST(DriverInput, AScriptCutShortByAFailedReadStopsWithTheReason) {
    FailingBuf buf("load empty\nnew P DriverProbe\nexpect value DriverProbe.count == 0\n");
    std::istream in(&buf);
    std::ostringstream out;
    int code = driver::runDriverScript(in, out, {});
    EXPECT_EQ(code, 2) << out.str();
    EXPECT_THAT(out.str(), HasSubstr("line 4: error: cannot read the script: "));
    EXPECT_THAT(out.str(), HasSubstr("-: stopped by the error on line 4 (1 expectations checked, 0 failed)\n"));
    // A script cut short must not end in the summary line of a complete one.
    EXPECT_THAT(out.str(), Not(HasSubstr("held")));
}

TEST(DriverInput, AByteOrderMarkOnTheFirstLineIsSkipped) {
    // A hex escape in C++ takes in every hex digit that follows. It ends after BF here because `l`
    // is not one; a word starting with a to f would need the literal split.
    auto r = run("\xEF\xBB\xBFload empty\nnew P DriverProbe\nexpect exists /P\n");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output, "-: all 1 expectations held\n");
    // Only there: further on it is text like any other.
    auto later = run("load empty\n\xEF\xBB\xBFload empty\n");
    EXPECT_EQ(later.code, 2);
    EXPECT_THAT(later.output, HasSubstr("line 2: error: unknown command"));
}

TEST(DriverInput, MessagesCutLongInputAndSayHowMuchWasLeftOut) {
    // 1 << 20 is 1,048,576 bytes, far beyond the 4000 allowed for the whole output below.
    const std::string huge(1 << 20, 'x');
    struct Case {
        std::string script;
        std::string head;  // what the message says before the input
        std::string tail;  // and after it
    };
    const Case cases[] = {
        {huge + "\n", "line 1: error: unknown command \"xxxx", "xxxx\""},
        {"load empty\nnew P DriverProbe\nset DriverProbe.count " + huge + "\n",
         "cannot set \"DriverProbe.count\" (a whole-number field) to xxxx", "xxxx: expected a whole number"},
        {"load empty\nnew P DriverProbe\nexpect value DriverProbe.label == \"" + huge + "\"\n",
         "line 3: FAIL value DriverProbe.label == \"xxxx", "found \"probe\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        auto r = run(c.script);
        // Two of the scripts stop with an error and the third only fails an expectation, so the
        // exact code is left open.
        EXPECT_NE(r.code, 0);
        // Failures here must not print the megabyte either.
        ASSERT_LT(r.output.size(), 4000u) << r.output.substr(0, 400) << "...";
        // In the first two cases the head ends and the tail begins with x: the cut is taken from
        // the middle, and both ends of the input stay readable.
        EXPECT_THAT(r.output, HasSubstr(c.head));
        EXPECT_THAT(r.output, HasSubstr(c.tail));
        EXPECT_THAT(r.output, testing::ContainsRegex("\\[\\.\\.\\. [0-9]+ bytes cut \\.\\.\\.\\]"));
    }
}

TEST(DriverInput, CallAndSetRefuseAFloatPastItsRangeAlike) {
    const std::string scene = "load empty\nnew P DriverProbe\n";
    // The largest float is about 3.4e38, so 1e39 is a valid double that no float can hold.
    auto set = run(scene + "set DriverProbe.speed 1e39\n");
    EXPECT_EQ(set.code, 2);
    EXPECT_THAT(set.output, HasSubstr("cannot set \"DriverProbe.speed\" (a number field) to 1e39: the number is out of range"));
    auto call = run(scene + "call DriverProbe.half 1e39\n");
    EXPECT_EQ(call.code, 2) << call.output;
    EXPECT_THAT(call.output, HasSubstr("argument 1 of half(float) cannot be 1e39: the number is out of range"));
    // Narrowing such a number to float could give infinity, which must not turn up in place of
    // what the script wrote.
    EXPECT_THAT(call.output, Not(HasSubstr("inf")));
    auto prefs = run("prefs set Volume float -1e39\n");
    EXPECT_EQ(prefs.code, 2) << prefs.output;
    EXPECT_THAT(prefs.output, HasSubstr("prefs set Volume float cannot be -1e39: the number is out of range"));
    // Vectors hold floats too.
    auto vector = run(scene + "call DriverProbe.place (1e39, 0, 0)\n");
    EXPECT_EQ(vector.code, 2) << vector.output;
    EXPECT_THAT(vector.output, HasSubstr("argument 1 of place(vector) cannot be (1e39, 0, 0): the number is out of range"));
    // Here the number is negative and in the second place, so checking the first component or the
    // upper end alone would not do.
    auto setVector = run(scene + "set DriverProbe.offset (0, -1e39, 0)\n");
    EXPECT_EQ(setVector.code, 2) << setVector.output;
    EXPECT_THAT(setVector.output, HasSubstr("to (0, -1e39, 0): the number is out of range"));
    // Within range both go through.
    auto fits = run(scene + "call DriverProbe.half 3e38\nset DriverProbe.speed -3e38\nexpect value DriverProbe.speed < 0\n");
    // 3e38 is still below the limit of about 3.4e38, and its half comes back as 1.5e+38.
    EXPECT_EQ(fits.code, 0) << fits.output;
    EXPECT_THAT(fits.output, HasSubstr("DriverProbe.half 3e38 -> 1.5e+38"));
}
