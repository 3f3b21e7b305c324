/*
 * Mirrors a source folder into a pack folder and reports what happened to the files. buildPack
 * collects the paths first, sorts them, then takes one file at a time: it reads the source whole,
 * compares it with what the target holds and writes only when they differ. Kinds picked by
 * isEncipheredKind pass a UTF-8 check and StringCipher; the rest are compared and written byte for
 * byte. A failure on one file adds a line to the report and the loop goes on with the next.
 */
#include "PackBuilder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/services/crypto/Utf8.h"
#include "publisher/sdk/StringCipher.h"

namespace publishertool {

namespace {

namespace fs = std::filesystem;

// An empty file gives an empty string and nullopt means it could not be read, so buildPack can
// treat a missing target as "nothing to compare" and an unreadable source as an error.
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

// Written beside the target, then renamed over it: a half-written file never stands in the pack.
bool writeFile(const fs::path& file, const std::string& bytes, std::string& error) {
    std::error_code ec;
    // The result is not checked here: if the folder cannot be made, opening the part file below
    // fails and gives the error.
    fs::create_directories(file.parent_path(), ec);
    const fs::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushed before the test, so that a write error still held back in the buffer shows in
        // the stream state and stops the rename.
        out.flush();
        if (!out) {
            error = "cannot write " + part.string();
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, file, ec);
    if (ec) {
        // The message is built before the clean-up, because remove overwrites ec.
        error = "cannot write " + file.string() + ": " + ec.message();
        fs::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace

bool isEncipheredKind(const fs::path& file) {
    // Only the last extension counts: "a.xml" is enciphered, "a.xml.bak" is copied.
    const std::string ext = file.extension().string();
    return ext == ".xml" || ext == ".txt";
}

PackReport buildPack(const fs::path& source, const fs::path& out, const std::string& passPhrase) {
    PackReport report;
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        report.errors.push_back(source.string() + ": not a folder");
        return report;
    }
    std::vector<fs::path> files;
    // increment(ec) reports a failure through ec instead of throwing. The walk then ends, and the
    // files found so far are still packed.
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    if (ec) report.errors.push_back(source.string() + ": " + ec.message());
    // Directory order is unspecified; sorting keeps the order of work and of error lines steady
    // between runs.
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        const fs::path rel = fs::relative(file, source);
        const fs::path target = out / rel;
        const auto plain = readFile(file);
        if (!plain) {
            report.errors.push_back(file.string() + ": cannot be read");
            continue;
        }
        const auto existing = readFile(target);
        std::string error;
        if (isEncipheredKind(file)) {
            if (!services::crypto::Utf8::isValid(*plain)) {
                report.errors.push_back(file.string() + ": not UTF-8 text");
                continue;
            }
            std::string held;
            // Compared by deciphering with the current pass phrase, so a target that does not
            // yield this very text under it is written again.
            if (existing &&
                PlomaraAdSdk::StringCipher::TryDecrypt(*existing, passPhrase, held) ==
                    PlomaraAdSdk::StringCipher::Failure::None &&
                held == *plain) {
                ++report.unchanged;
                continue;
            }
            const std::string cipher = PlomaraAdSdk::StringCipher::Encrypt(*plain, passPhrase);
            if (cipher.empty()) {
                report.errors.push_back(file.string() + ": could not be enciphered");
                continue;
            }
            if (!writeFile(target, cipher + "\n", error)) {
                report.errors.push_back(error);
                continue;
            }
            ++report.enciphered;
        } else {
            if (existing && *existing == *plain) {
                ++report.unchanged;
                continue;
            }
            if (!writeFile(target, *plain, error)) {
                report.errors.push_back(error);
                continue;
            }
            ++report.copied;
        }
    }
    return report;
}

}  // namespace publishertool
