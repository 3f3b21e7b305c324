// twinform-publisher build against hostile source and output folders: links out of SRC, links inside OUT,
// overlapping folders and texts too large to be read back once enciphered.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "publisher/sdk/CipherLimits.h"
#include "publisher/sdk/StringCipher.h"
#include "PublisherToolTest.h"
#include "support/FileText.h"
#include "support/ShellCommand.h"

namespace {

namespace fs = std::filesystem;
using namespace publishertest;
using testsupport::readFile;

// Runs the tool's build command on small source trees and checks what lands in OUT, what stays
// untouched outside it, the exit code and the messages. Each test lays out files and links below
// dir_, calls build() and then inspects the folders, deciphering packed texts to compare them with
// their sources. Exit code 1 goes with a build that refused some entries but packed the others, 2
// with folders it would not work on at all. Modes are read with symlink_status, so a link is
// reported as itself and not as its target.
fs::perms modeOf(const fs::path& path) { return fs::symlink_status(path).permissions(); }

class TwinformPublisherBuild : public PublisherToolTest {
protected:
    testsupport::CommandResult build(const fs::path& src, const fs::path& out) {
        // Single quotes keep a path with spaces together, and 2>&1 folds the error stream into
        // r.output, where the tests look for messages.
        return testsupport::runShell("'" + kTool + "' build '" + src.string() + "' '" + out.string() +
                                     "' --pass-file '" + (dir_ / "pass").string() + "' 2>&1");
    }
};

TEST_F(TwinformPublisherBuild, NeverFollowsALinkOutOfSrcAndKeepsModes) {
    const fs::path src = dir_ / "src", out = dir_ / "out", outside = dir_ / "outside";
    writeFile(outside / "victim.txt", "precious", fs::perms(0600));
    writeFile(outside / "folder/passwd", "root:x:0:0", fs::perms(0600));
    writeFile(src / "ok.txt", "plain text\n", fs::perms(0640));
    writeFile(src / "run.sh", "#!/bin/sh\n", fs::perms(0755));
    // Following this link would put the victim's text into the pack under a harmless .txt name.
    fs::create_symlink(outside / "victim.txt", src / "notes.txt");
    fs::create_symlink("../ok.txt", src / "sub-link.txt");  // dangling: there is no ../ok.txt beside src
    fs::create_directories(src / "sub");
    fs::create_symlink("../ok.txt", src / "sub" / "same.txt");  // names src/ok.txt: inside SRC, packed
    fs::create_symlink(outside / "folder", src / "etcdir");

    const auto r = build(src, out);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find((src / "notes.txt").string() + ": a link that leads out of"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find((src / "etcdir").string() + ": a link that leads out of"), std::string::npos)
        << r.output;
    EXPECT_EQ(readFile(outside / "victim.txt"), "precious");
    EXPECT_EQ(modeOf(outside / "victim.txt"), fs::perms(0600));
    EXPECT_EQ(readFile(outside / "folder/passwd"), "root:x:0:0");
    // symlink_status makes even a dangling link count as existing, so this also rules out that the
    // link itself was copied.
    EXPECT_FALSE(fs::exists(fs::symlink_status(out / "notes.txt")));
    EXPECT_FALSE(fs::exists(out / "etcdir"));

    EXPECT_EQ(decipher(out / "ok.txt"), "plain text\n");
    // The source's mode has to survive both ways of packing: the enciphered text keeps 0640, the
    // plainly copied script 0755.
    EXPECT_EQ(modeOf(out / "ok.txt"), fs::perms(0640));
    EXPECT_EQ(readFile(out / "run.sh"), "#!/bin/sh\n");
    EXPECT_EQ(modeOf(out / "run.sh"), fs::perms(0755));
    EXPECT_EQ(decipher(out / "sub/same.txt"), "plain text\n");
    EXPECT_FALSE(fs::is_symlink(out / "sub/same.txt"));

    // Written whole and renamed: nothing half-written is left beside the pack's files.
    for (const auto& e : fs::recursive_directory_iterator(out))
        EXPECT_EQ(e.path().filename().string().front() == '.', false) << e.path();
}

TEST_F(TwinformPublisherBuild, WritesOnlyBelowOutEvenThroughLinksAlreadyInOut) {
    const fs::path src = dir_ / "src", out = dir_ / "out", outside = dir_ / "outside";
    writeFile(outside / "victim.txt", "precious", fs::perms(0600));
    fs::create_directories(outside / "folder");
    writeFile(src / "victim.txt", "new text\n");
    writeFile(src / "sub/a.xml", "<a/>");
    fs::create_directories(out);
    // Opening out/victim.txt for writing would follow this link and overwrite the file outside.
    // The next link does the same for a folder: sub/a.xml would land in outside/folder.
    fs::create_symlink(outside / "victim.txt", out / "victim.txt");
    fs::create_symlink(outside / "folder", out / "sub");

    const auto r = build(src, out);
    // The run fails because of sub/a.xml, yet victim.txt must still be packed.
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("leads out of"), std::string::npos) << r.output;
    EXPECT_EQ(readFile(outside / "victim.txt"), "precious");
    EXPECT_TRUE(fs::is_empty(outside / "folder"));
    // The link in OUT was replaced by the packed file, not written through.
    EXPECT_FALSE(fs::is_symlink(out / "victim.txt"));
    EXPECT_EQ(decipher(out / "victim.txt"), "new text\n");
}

TEST_F(TwinformPublisherBuild, RefusesOutThatIsSrcLiesInsideItOrHoldsIt) {
    const fs::path src = dir_ / "src";
    writeFile(src / "a.xml", "<a/>");
    struct Case {
        fs::path out;
        const char* what;
    };
    // src/. names the same folder in another spelling, so comparing the path strings would let it
    // through. src/pack does not exist yet and must still be recognised as lying inside SRC.
    for (const Case& c : std::vector<Case>{{src, "the same folder"},
                                           {src / ".", "the same folder, spelt otherwise"},
                                           {src / "pack", "inside SRC"},
                                           {dir_, "holding SRC"}}) {
        const auto r = build(src, c.out);
        EXPECT_EQ(r.code, 2) << c.what << ": " << r.output;
        EXPECT_NE(r.output.find("must not be SRC"), std::string::npos) << c.what << ": " << r.output;
        EXPECT_EQ(readFile(src / "a.xml"), "<a/>") << c.what;
        EXPECT_FALSE(fs::exists(src / "pack")) << c.what;
    }
}

TEST_F(TwinformPublisherBuild, RefusesATextTooLargeToBeReadBackOnceEnciphered) {
    const fs::path src = dir_ / "src", out = dir_ / "out";
    writeFile(src / "big.txt", "");
    // One byte over the limit is the smallest size that must be refused.
    fs::resize_file(src / "big.txt", PlomaraAdSdk::CipherLimits::kMaxPlainText + 1);  // sparse, costs no disk
    writeFile(src / "big.png", "");
    fs::resize_file(src / "big.png", PlomaraAdSdk::CipherLimits::kMaxPlainText + 1);  // copied, not enciphered
    writeFile(src / "small.txt", "fine");

    const auto r = build(src, out);
    EXPECT_EQ(r.code, 1) << r.output;
    // The figure is written out here while the file sizes come from kMaxPlainText, so a change to
    // that constant has to be followed in this text.
    EXPECT_NE(r.output.find((src / "big.txt").string() + ": larger than 50331551 bytes"), std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(out / "big.txt"));
    // The limit concerns enciphered texts only: the same size passes as a .png, which is copied.
    EXPECT_EQ(fs::file_size(out / "big.png"), PlomaraAdSdk::CipherLimits::kMaxPlainText + 1);
    EXPECT_EQ(decipher(out / "small.txt"), "fine");
}

}  // namespace
