// Recordings that cannot be written, and recordings that are cut, oversized or out of range when read back:
// run through the built twinform program.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/FileText.h"
#include "support/ShellCommand.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The subshell execs the program, so the exit code that comes back is the program's own, and 2>&1
// folds its error text into the output the tests search. The arguments reach the shell unquoted,
// so a path with a space in it would split in two.
testsupport::CommandResult twinform(const std::string& args) {
    return testsupport::runShell("(exec " + std::string(TWINFORM_BIN_DIR) + "/twinform " + args + ") 2>&1");
}

// Text after the last newline is dropped: "a\nb" gives just "a". An unfinished last line therefore
// never reaches the callers.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        out.push_back(text.substr(at, end - at));
    return out;
}

// Gives the number carried by the last frame line, not a tally, and 0 when there is none. Parsing
// with exceptions off turns a broken line into a discarded value, which fails is_object() and is
// skipped.
long long wholeFrames(const std::string& text) {
    long long frames = 0;
    for (const auto& l : linesOf(text)) {
        json j = json::parse(l, nullptr, false);
        if (j.is_object() && j["type"] == "frame") frames = j["frame"].get<long long>();
    }
    return frames;
}

class RecordingFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders; SetUp still clears the folder, since ids are reused.
        dir_ = fs::temp_directory_path() / ("tf-recording-faults-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // After a failure the recordings stay on disk to be looked at.
        if (!HasFailure()) fs::remove_all(dir_);
    }
    std::string common() const {
        return "--headless --scene MainMenu --content-dir " + std::string(TWINFORM_SOURCE_CONTENT_DIR) +
               " --data-dir " + (dir_ / "data").string();
    }
    std::string replayArgs(const fs::path& file) const {
        return "--replay " + file.string() + " --headless --content-dir " + std::string(TWINFORM_SOURCE_CONTENT_DIR) +
               " --data-dir " + (dir_ / "data").string();
    }
    fs::path dir_;
};

TEST_F(RecordingFaults, ARecordingThatCannotBeWrittenIsReportedAndFailsTheRun) {
    // On Linux each write to /dev/full fails with ENOSPC, which gives a full disk without filling
    // one.
    const auto r = twinform(common() + " --frames 10 --record /dev/full");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("twinform: the recording /dev/full could not be written (No space left on device)"),
              std::string::npos)
        << r.output;
}

TEST_F(RecordingFaults, AWriteFailingMidSessionKeepsWholeFramesThatReplay) {
    const fs::path file = dir_ / "small.jsonl";
    // 16 blocks of 512 bytes; the signal ignored so the write itself fails, as on a full disk.
    const auto r = testsupport::runShell("(trap '' XFSZ; ulimit -f 16; exec " + std::string(TWINFORM_BIN_DIR) +
                                         "/twinform " + common() + " --frames 300 --record " + file.string() +
                                         ") 2>&1");
    EXPECT_EQ(r.code, 1) << r.output;
    // This is the system's text for EFBIG. Passing the size limit raises SIGXFSZ, which by default
    // kills the process; a signal ignored by the shell stays ignored across exec, so the program
    // lives to see the failed write and report it.
    EXPECT_NE(r.output.find("twinform: the recording " + file.string() + " could not be written (File too large)"),
              std::string::npos)
        << r.output;
    const std::string bytes = testsupport::readFile(file);
    ASSERT_FALSE(bytes.empty());
    EXPECT_LE(bytes.size(), 16u * 512u);
    EXPECT_EQ(bytes.back(), '\n') << "cut back to its last whole line";
    const long long frames = wholeFrames(bytes);
    // Without this the replay below could match on a recording that holds hardly any frames.
    ASSERT_GT(frames, 5);
    const auto replay = twinform(replayArgs(file));
    EXPECT_EQ(replay.code, 0) << replay.output;
    EXPECT_NE(replay.output.find("Replayed frames: " + std::to_string(frames) + "\n"), std::string::npos)
        << replay.output;
}

TEST_F(RecordingFaults, ARecordingCutInsideItsLastLineReplaysItsWholeFramesButIsNotChecked) {
    const fs::path file = dir_ / "whole.jsonl";
    const auto rec = twinform(common() + " --frames 120 --record " + file.string());
    ASSERT_EQ(rec.code, 0) << rec.output;
    const std::string whole = testsupport::readFile(file);
    const auto lines = linesOf(whole);
    // Cut inside the last frame line: the frames before it are whole.
    std::size_t lastFrame = 0;
    // No break here, so the index left over is that of the last match. The search is on raw text
    // and relies on the recorder writing no space after the colon.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("\"type\":\"frame\"") != std::string::npos) lastFrame = i;
    std::size_t offset = 0;
    // The added 1 is the newline that linesOf took off: lines of 10 and 20 bytes before the frame
    // give an offset of 11 + 21 = 32.
    for (std::size_t i = 0; i < lastFrame; ++i) offset += lines[i].size() + 1;
    const fs::path cut = dir_ / "cut.jsonl";
    // Half of the last frame line stays, with no newline, and whatever followed it goes too. The
    // unnamed stream closes at the end of this statement, so the file is complete before the
    // replay opens it.
    std::ofstream(cut, std::ios::binary) << whole.substr(0, offset + lines[lastFrame].size() / 2);
    const long long frames = wholeFrames(whole.substr(0, offset));

    const auto replay = twinform(replayArgs(cut));
    EXPECT_EQ(replay.code, 0) << replay.output;
    EXPECT_NE(replay.output.find("Replayed frames: " + std::to_string(frames) + "\n"), std::string::npos)
        << replay.output;
    // Messages count lines from 1, the index from 0.
    EXPECT_NE(replay.output.find("cut off inside line " + std::to_string(lastFrame + 1)), std::string::npos)
        << replay.output;
    const auto check = twinform(replayArgs(cut) + " --check");
    EXPECT_EQ(check.code, 2) << check.output;
    EXPECT_NE(check.output.find("a cut recording replays but cannot be checked"), std::string::npos) << check.output;
}

TEST_F(RecordingFaults, TheReaderRefusesNumbersPast32BitsAndOverlongLines) {
    const fs::path file = dir_ / "base.jsonl";
    const auto rec = twinform(common() + " --frames 30 --record " + file.string());
    ASSERT_EQ(rec.code, 0) << rec.output;
    const auto lines = linesOf(testsupport::readFile(file));
    std::size_t frame1 = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("\"type\":\"frame\"") != std::string::npos) {
            frame1 = i;
            break;
        }
    // Zero would mean that no frame line was found, or that nothing stands before the first one.
    ASSERT_GT(frame1, 0u);
    struct Case {
        const char* name;
        std::string line;  // put in place of frame 1
        std::string message;
    };
    // With frame1 at index 3 this is ":4: ", the part of the message that follows the file's path.
    const std::string at = ":" + std::to_string(frame1 + 1) + ": ";
    // The numbers are chosen to look valid if cut to 32 bits: 4294967936 is 2^32 + 640, 4294967393
    // is 2^32 + 97, -4294967296 becomes 0 and 4294967313 becomes 17. A reader that narrowed before
    // checking would accept them. The padded line holds 5242880 bytes of filler against the limit
    // of 4194304.
    const std::vector<Case> cases = {
        {"screen", R"({"type":"frame","frame":1,"step":0.016,"screen":[4294967936,720]})",
         at + "\"screen\" needs [width, height] in pixels"},
        {"key", R"({"type":"frame","frame":1,"step":0.016,"events":[{"type":"key_down","code":4294967393}]})",
         at + "event: \"code\" is outside the 32-bit range"},
        {"pointer", R"({"type":"frame","frame":1,"step":0.016,"events":[{"type":"pointer_down","pointer":-4294967296,"x":1,"y":1}]})",
         at + "event: \"pointer\" is outside the 32-bit range"},
        {"setting", R"({"type":"setting","key":"CurrentLevel","int":4294967313})",
         at + "\"int\" is outside the 32-bit range"},
        {"long", R"({"type":"frame","frame":1,"step":0.016,"pad":")" + std::string(5 * 1024 * 1024, 'x') + "\"}",
         at + "a line longer than 4194304 bytes"},
        {"absent-object",
         R"({"type":"frame","frame":1,"step":0.016,"events":[{"type":"pointer_down","pointer":0,"x":1,"y":1,"target":"/Nowhere"}]})",
         "twinform: bad recording: "},
    };
    for (const Case& c : cases) {
        const fs::path f = dir_ / (std::string(c.name) + ".jsonl");
        {
            // The inner block closes the stream, and so flushes it, before the program reads the
            // file.
            std::ofstream out(f, std::ios::binary);
            for (std::size_t i = 0; i < lines.size(); ++i) out << (i == frame1 ? c.line : lines[i]) << "\n";
        }
        const auto r = twinform(replayArgs(f));
        // The output is clipped so that a failure in the case with the 5 MiB line cannot flood the
        // log.
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.output.substr(0, 500);
        // The absent object's line is well formed and is refused for what it names, so its message
        // also carries the frame number and is built here; the message in its table entry is not
        // compared.
        const std::string want = std::string(c.name) == "absent-object"
                                     ? f.string() + at + "frame 1: an event names an unknown object \"/Nowhere\""
                                     : f.string() + c.message;
        EXPECT_NE(r.output.find(want), std::string::npos) << c.name << ": " << r.output.substr(0, 500);
    }
}

}  // namespace
