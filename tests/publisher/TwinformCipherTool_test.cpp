// Runs the built twinform-cipher command as the publisher would: standard input in, standard output out.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/CipherVectors.h"
#include "support/FileText.h"
#include "support/TempFolder.h"
#include "support/Sanitizers.h"

namespace {

namespace fs = std::filesystem;

// Runs the built command as a child process and judges it by its exit code, standard output and
// standard error. The tests go through run(), which writes the input to a file, ties the child's
// three streams to files in the fixture's temporary folder and reads the results back once the
// child has ended. Successful runs are compared with stored fixtures or with the text that went
// in, while failures come from a table fed to one parameterised test. The large tests at the end
// check the size limits and the behaviour when memory runs out.
const std::string kTool = std::string(TWINFORM_BIN_DIR) + "/twinform-cipher";
const std::string kFixtures = testsupport::cipherFixturePath("");
const std::string& kPass = testsupport::kCipherFixturePass;

using testsupport::readFile;

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// child opens it. Binary mode keeps the bytes as given.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct ToolRun {
    // Stays -1 when the child could not be started, which matches no exit code the tests expect.
    int exitCode = -1;
    std::string out;
    std::string err;
};

class TwinformCipherTool : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so a missing program gives one
        // clear message.
        ASSERT_TRUE(fs::exists(kTool)) << kTool << " is not built";
    }

    // Runs the tool with exactly the given arguments and environment (nothing inherited); with a cap, through a
    // shell that first limits the address space to that many KiB.
    ToolRun run(const std::vector<std::string>& args, const std::string& input, const std::vector<std::string>& env,
                std::size_t addressSpaceKiB = 0) {
        // Files instead of pipes: the child can write tens of megabytes while the parent just
        // waits, with no full pipe to block either side.
        const fs::path in = dir_ / "in";
        const fs::path out = dir_ / "out";
        const fs::path err = dir_ / "err";
        writeFile(in, input);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        // O_TRUNC matters because one test may call run() several times on the same paths; a
        // shorter output would otherwise keep the tail of the previous one.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> argvStrings = {kTool};
        // The shell takes the word after its script as $0 and the rest as "$@", so the tool path
        // and its arguments arrive without being parsed again. exec replaces the shell, so the
        // process waited for below is the tool itself, and && keeps it from starting without the
        // limit.
        if (addressSpaceKiB > 0)
            argvStrings = {"/bin/sh", "-c", "ulimit -v " + std::to_string(addressSpaceKiB) + " && exec \"$0\" \"$@\"", kTool};
        argvStrings.insert(argvStrings.end(), args.begin(), args.end());
        // These pointers lead into argvStrings, which must not change from here until the spawn.
        // The list ends with a null pointer, as posix_spawn requires.
        std::vector<char*> argv;
        for (auto& a : argvStrings) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        // A copy, because env is const and the spawn call takes pointers to non-const characters.
        std::vector<std::string> envStrings = env;
        std::vector<char*> envp;
        for (auto& e : envStrings) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        ToolRun result;
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        // Without a child there is nothing to wait for, and pid would still be 0, which makes
        // waitpid wait for any child of the process group.
        if (spawned != 0) {
            return result;
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        // A child ended by a signal gets 128 plus the signal number, as shells report it: an abort
        // (signal 6) gives 134 and cannot pass for one of the tool's own codes.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = readFile(out);
        result.err = readFile(err);
        return result;
    }

    testsupport::TempFolder folder_{"cipher-test"};
    // Initialised from folder_, so it has to be declared after it.
    const fs::path dir_ = folder_.path();
};

TEST_F(TwinformCipherTool, DecryptsAFixtureWithThePassPhraseFromTheEnvironment) {
    const ToolRun r = run({"decrypt"}, readFile(kFixtures + "xml5k.b64"), {"TWINFORM_PASS_PHRASE=" + kPass});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, readFile(kFixtures + "xml5k.plain"));
    EXPECT_EQ(r.err, "");
}

TEST_F(TwinformCipherTool, PassFileFirstLineWinsOverTheEnvironment) {
    writeFile(dir_ / "pass", kPass + "\nsecond line ignored\n");
    // The environment holds a different phrase, so the right plain text can only come from the
    // file.
    const ToolRun r = run({"decrypt", "--pass-file", (dir_ / "pass").string()}, readFile(kFixtures + "utf8.b64"),
                      {"TWINFORM_PASS_PHRASE=WrongWrongWrong1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, readFile(kFixtures + "utf8.plain"));

    // A carriage return before the line feed must not become part of the phrase. This run also
    // covers the --pass-file=value form, with no phrase in the environment to fall back on.
    writeFile(dir_ / "pass-crlf", kPass + "\r\n");
    const ToolRun crlf = run({"decrypt", "--pass-file=" + (dir_ / "pass-crlf").string()}, readFile(kFixtures + "a.b64"), {});
    EXPECT_EQ(crlf.exitCode, 0) << crlf.err;
    EXPECT_EQ(crlf.out, "a");
}

TEST_F(TwinformCipherTool, EncryptsWithGivenSaltAndVectorToTheFixture) {
    // Without this flag the test would pass with nothing checked if no vector had that name.
    bool found = false;
    for (const auto& v : testsupport::cipherVectors()) {
        if (v.name != "ascii33") continue;
        found = true;
        // With salt and vector fixed the output is repeatable, so it can be compared byte for
        // byte; the tool adds one line feed.
        const ToolRun r = run({"encrypt", "--salt", v.saltHex, "--iv", v.ivHex}, readFile(kFixtures + "ascii33.plain"),
                              {"TWINFORM_PASS_PHRASE=" + kPass});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, v.base64 + "\n");
    }
    EXPECT_TRUE(found);
}

TEST_F(TwinformCipherTool, EncryptThenDecryptGivesTheInputBack) {
    const std::string text = "<root>\n  <IDs NativePopupCount=\"1\" Package1=\"http://h/a.b.png\"/>\n</root>\n";
    const std::vector<std::string> env = {"TWINFORM_PASS_PHRASE=AbCdEfGh12345678"};
    const ToolRun enc = run({"encrypt"}, text, env);
    ASSERT_EQ(enc.exitCode, 0) << enc.err;
    ASSERT_EQ(enc.out.back(), '\n');
    // The enciphered text goes back with its final line feed, which decrypt has to accept.
    const ToolRun dec = run({"decrypt"}, enc.out, env);
    EXPECT_EQ(dec.exitCode, 0) << dec.err;
    EXPECT_EQ(dec.out, text);
    // An empty text is a valid document, not a failure.
    const ToolRun emptyEnc = run({"encrypt"}, "", env);
    ASSERT_EQ(emptyEnc.exitCode, 0);
    const ToolRun emptyDec = run({"decrypt"}, emptyEnc.out, env);
    EXPECT_EQ(emptyDec.exitCode, 0) << emptyDec.err;
    EXPECT_EQ(emptyDec.out, "");
}

struct FailCase {
    // Also the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<std::string> args;
    std::string input;  // fixture file under cipher/, or literal text when it starts with '='
    std::vector<std::string> env;
    int exitCode;
    std::string errContains;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailCase.
void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class TwinformCipherToolFailure : public TwinformCipherTool, public ::testing::WithParamInterface<FailCase> {};

TEST_P(TwinformCipherToolFailure, ExitCodeAndMessage) {
    const FailCase& c = GetParam();
    // rfind with position 0 matches only at the start: "=x" sends the text "x", while "a.b64"
    // sends the contents of that fixture.
    const std::string input = c.input.rfind('=', 0) == 0 ? c.input.substr(1) : readFile(kFixtures + c.input);
    const ToolRun r = run(c.args, input, c.env);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    // A failed run must leave standard output empty, with no partial result.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
}

const std::string kEnv = "TWINFORM_PASS_PHRASE=Zq7Lm2Xp9Rt4Vb8N";

// Code 1 goes with input that cannot be processed, code 2 with a bad command line or pass phrase
// source. The two wrong phrases fail differently: one is reported as such, the other gets as far
// as the UTF-8 check.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwinformCipherToolFailure,
    ::testing::Values(
        FailCase{"wrongPass", {"decrypt"}, "ascii32.b64", {"TWINFORM_PASS_PHRASE=Zq7Lm2Xp9Rt4Vb8M"}, 1, "wrong pass phrase"},
        FailCase{"wrongPassValidPadding", {"decrypt"}, "negative/wrong_pass_valid_padding.b64",
                 {"TWINFORM_PASS_PHRASE=WrongPass0000330"}, 1, "not UTF-8"},
        FailCase{"notBase64", {"decrypt"}, "negative/urlsafe_alphabet.b64", {kEnv}, 1, "not Base64"},
        FailCase{"tooShort", {"decrypt"}, "negative/short48.b64", {kEnv}, 1, "too short"},
        FailCase{"raggedCipher", {"decrypt"}, "negative/truncated.b64", {kEnv}, 1, "32-byte blocks"},
        FailCase{"encryptNotUtf8", {"encrypt"}, "=\xff\xfe", {kEnv}, 1, "not UTF-8"},
        FailCase{"noPassPhrase", {"decrypt"}, "a.b64", {}, 2, "no pass phrase"},
        FailCase{"emptyEnvPass", {"decrypt"}, "a.b64", {"TWINFORM_PASS_PHRASE="}, 2, "is empty"},
        FailCase{"missingPassFile", {"decrypt", "--pass-file", "/nonexistent/pass"}, "a.b64", {kEnv}, 2,
                 "cannot read the pass file"},
        FailCase{"passOnCommandLine", {"decrypt", "--pass", "Zq7Lm2Xp9Rt4Vb8N"}, "a.b64", {}, 2,
                 "never taken from the command line"},
        FailCase{"noCommand", {}, "a.b64", {kEnv}, 2, "give a command"},
        FailCase{"twoCommands", {"encrypt", "decrypt"}, "a.b64", {kEnv}, 2, "one command"},
        FailCase{"unknownCommand", {"scramble"}, "a.b64", {kEnv}, 2, "unknown command"},
        FailCase{"passFileWithoutValue", {"decrypt", "--pass-file"}, "a.b64", {kEnv}, 2, "needs a value"},
        FailCase{"saltWithoutIv", {"encrypt", "--salt", std::string(64, '0')}, "=x", {kEnv}, 2, "both"},
        FailCase{"shortSalt", {"encrypt", "--salt", "00", "--iv", std::string(64, '0')}, "=x", {kEnv}, 2, "64 hexadecimal"},
        FailCase{"saltOnDecrypt", {"decrypt", "--salt", std::string(64, '0'), "--iv", std::string(64, '0')}, "a.b64",
                 {kEnv}, 2, "only apply to encrypt"}),
    [](const auto& info) { return std::string(info.param.name); });

class TwinformCipherToolLarge : public TwinformCipherTool {};

// decrypt reads at most 64 MiB. The longest text whose enciphered form fits, line feed included, is 50331551
// bytes: salt, vector and 1572861 blocks are 50331616 bytes, 67108824 in Base64. One byte more adds a block and
// the form grows to 67108865 bytes, which decrypt would refuse.
TEST_F(TwinformCipherToolLarge, EncryptTakesExactlyTheTextsDecryptCanReadBack) {
    // Padding takes at least one byte: 50331551 + 1 is exactly 1572861 blocks of 32, so the last
    // block is full.
    constexpr std::size_t kLargest = 50331551;
    constexpr std::size_t kDecryptLimit = 64 * 1024 * 1024;
    const std::string text(kLargest, 'a');
    const ToolRun enc = run({"encrypt"}, text, {kEnv});
    ASSERT_EQ(enc.exitCode, 0) << enc.err;
    EXPECT_EQ(enc.out.size(), 67108825u);
    const ToolRun dec = run({"decrypt"}, enc.out, {kEnv});
    EXPECT_EQ(dec.exitCode, 0) << dec.err;
    EXPECT_TRUE(dec.out == text) << "deciphered " << dec.out.size() << " bytes";  // not EXPECT_EQ: 48 MiB

    const ToolRun over = run({"encrypt"}, text + "a", {kEnv});
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_TRUE(over.out.empty()) << "wrote " << over.out.size() << " bytes";
    EXPECT_NE(over.err.find("the text is larger than 50331551 bytes"), std::string::npos) << over.err;

    // The letter A is valid Base64, so the refusal must name the size, here one byte over the
    // limit.
    const ToolRun tooLong = run({"decrypt"}, std::string(kDecryptLimit + 1, 'A'), {kEnv});
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_NE(tooLong.err.find("larger than 67108864 bytes"), std::string::npos) << tooLong.err;
}

// With the address space capped at 100 MiB, a 40 MB text cannot be read and enciphered: one line and exit code 3,
// not an abort.
TEST_F(TwinformCipherToolLarge, OutOfMemoryIsOneLineAndExitCodeThree) {
    if (kAddressSanitized) GTEST_SKIP() << "sanitizer builds cannot run with a capped address space";
    const ToolRun r = run({"encrypt"}, std::string(40'000'000, 'a'), {kEnv}, 100 * 1024);
    EXPECT_EQ(r.exitCode, 3) << r.err;
    // The shell that sets the limit shares this error file, so the exact match also shows that it
    // printed nothing.
    EXPECT_EQ(r.err, "twinform-cipher: out of memory\n");
    EXPECT_TRUE(r.out.empty());
}

TEST_F(TwinformCipherTool, HelpExitsZeroAndNamesBothSources) {
    // Help must work with no pass phrase and no input.
    const ToolRun r = run({"--help"}, "", {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--pass-file"), std::string::npos);
    EXPECT_NE(r.out.find("TWINFORM_PASS_PHRASE"), std::string::npos);
}

}  // namespace
