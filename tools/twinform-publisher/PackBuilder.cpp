/*
 * Mirrors a source folder into a pack folder, enciphering .xml and .txt files and copying the
 * others. buildPack resolves both folders and refuses any overlap, gathers and sorts the files,
 * then takes them one by one: readSource loads the bytes, the caller's rewrite may change them,
 * readTarget fetches what the pack holds, and writeWhole replaces it only if the content differs.
 * A file that fails adds an error to the report and the others still go on, so callers must look
 * at the report's errors. Pack files whose source has gone are left in place.
 */
#include "PackBuilder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/services/crypto/Utf8.h"
#include "publisher/sdk/CipherLimits.h"
#include "publisher/sdk/StringCipher.h"

namespace publishertool {

namespace {

namespace fs = std::filesystem;

// Whether path is inside folder (both canonical), or is it.
bool isWithin(const fs::path& path, const fs::path& folder) {
    // Compares whole path components, not characters, so "/a/packs" is not within "/a/pack"
    // although the text starts the same.
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

// Call it directly after the failing call, before another one can change errno.
std::string errnoText() { return std::strerror(errno); }

struct Source {
    std::string bytes;
    mode_t mode = 0644;
};

// Reads a regular file without following a link at its last step; a folder, FIFO or device is not read.
// error gets the reason, without the file's name.
std::optional<Source> readSource(const fs::path& file, std::size_t maxBytes, std::string& error) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; O_NOFOLLOW
    // makes it fail on a link.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot be read: " + errnoText();
        return std::nullopt;
    }
    Source source;
    struct stat st {};
    // Asks the open descriptor, not the path, so the check holds for the very file that is read
    // below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) +
                " bytes, the most an enciphered file can hold and still be read back";
        ::close(fd);
        return std::nullopt;
    }
    // Keeps the permission, set-id and sticky bits and drops the file type bits.
    source.mode = st.st_mode & 07777;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot be read: " + errnoText();
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        source.bytes.append(buffer, static_cast<std::size_t>(n));
        if (source.bytes.size() > maxBytes) {  // grew while being read
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return source;
}

// What a pack file holds now, if it is a regular file (a link there is replaced, never read through).
std::optional<std::string> readTarget(const fs::path& file) {
    std::string ignored;
    // Any failure counts as "nothing held", which just makes buildPack write the file anew.
    auto held = readSource(file, SIZE_MAX, ignored);
    if (!held) return std::nullopt;
    return std::move(held->bytes);
}

// Writes a fresh file beside the target (created exclusively, so no link there is followed), gives it the
// source's mode, flushes it to disk and renames it over the target: the pack never holds a half-written file.
bool writeWhole(const fs::path& file, const std::string& bytes, mode_t mode, std::string& error) {
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // For "map.xml" the pattern is ".map.xml.XXXXXX", whose X's mkstemp fills in.
    std::string name = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "cannot write " + file.string() + ": " + errnoText();
        return false;
    }
    // mkstemp creates the file for its owner alone; fchmod sets the exact mode, unaffected by the
    // umask.
    bool ok = ::fchmod(fd, mode) == 0;
    // write may take only part of the bytes: if 65536 of 100000 went out, the next round sends the
    // remaining 34464.
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that a crash cannot leave the final name on data that never
    // reached the disk.
    ok = ok && ::fsync(fd) == 0;
    // Saved now because the close below may change errno.
    std::string reason = ok ? "" : errnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errnoText();
    }
    if (ok && ::rename(name.c_str(), file.c_str()) != 0) {
        ok = false;
        reason = errnoText();
    }
    // After a failure the temporary file is removed and the old target, if there was one, stays as
    // it was.
    if (!ok) {
        ::unlink(name.c_str());
        error = "cannot write " + file.string() + ": " + reason;
    }
    return ok;
}

}  // namespace

// The comparison is exact and looks at the last extension only: "a.txt.bak" and "A.TXT" are
// copied, not enciphered.
bool isEncipheredKind(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".xml" || ext == ".txt";
}

PackReport buildPack(const fs::path& source, const fs::path& out, const std::string& passPhrase,
                     const Rewrite& rewrite) {
    PackReport report;
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        report.errors.push_back(source.string() + ": not a folder");
        return report;
    }
    const fs::path sourceRoot = fs::canonical(source, ec);
    // OUT may not exist yet, which canonical would reject; the weak form lets the overlap be
    // checked before any folder is made.
    const fs::path outWanted = fs::weakly_canonical(out, ec);
    if (sourceRoot.empty() || outWanted.empty()) {
        report.errors.push_back(source.string() + ": cannot be resolved");
        return report;
    }
    // Packing into the sources would replace the plain texts with cipher text, or nest a level deeper each run.
    if (isWithin(outWanted, sourceRoot) || isWithin(sourceRoot, outWanted)) {
        report.refused = true;
        report.errors.push_back("OUT (" + out.string() + ") must not be SRC (" + source.string() +
                                "), lie inside it or hold it");
        return report;
    }
    fs::create_directories(out, ec);
    const fs::path outRoot = fs::canonical(out, ec);
    if (ec) {
        report.errors.push_back(out.string() + ": cannot be made: " + ec.message());
        return report;
    }

    struct Entry {
        fs::path path;  // as found under source
        fs::path read;  // what is read: the file itself, or the file a link inside SRC names
    };
    std::vector<Entry> files;
    // The walk does not descend into linked folders. An error ends it and is reported after the
    // loop, while the files found so far are still packed.
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status st = it->symlink_status(ec);
        if (ec) break;
        if (fs::is_symlink(st)) {
            // A separate error code, because ec ends the walk and one bad link must not.
            std::error_code linkEc;
            const fs::path resolved = fs::canonical(it->path(), linkEc);
            if (linkEc) {
                report.errors.push_back(it->path().string() + ": a link that leads nowhere");
            } else if (!isWithin(resolved, sourceRoot)) {
                report.errors.push_back(it->path().string() + ": a link that leads out of " + source.string() +
                                        " (to " + resolved.string() + "); not packed");
            } else if (fs::is_regular_file(resolved, linkEc)) {
                // The link's own path names the pack file, while the resolved path is the one
                // read, since readSource refuses links.
                files.push_back({it->path(), resolved});
            } else {
                report.errors.push_back(it->path().string() + ": a link to something that is not a file; not packed");
            }
        } else if (fs::is_regular_file(st)) {
            files.push_back({it->path(), it->path()});
        }
    }
    if (ec) report.errors.push_back(source.string() + ": " + ec.message());
    // Directory order is unspecified; sorting gives the same order of work and errors on every
    // run.
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });

    for (const Entry& entry : files) {
        // Lexically: the name under SRC, never where a link resolves to.
        const fs::path rel = entry.path.lexically_relative(source);
        const fs::path target = outRoot / rel;
        const bool encipher = isEncipheredKind(entry.path);
        std::string error;
        auto plain = readSource(entry.read, encipher ? PlomaraAdSdk::CipherLimits::kMaxPlainText : SIZE_MAX, error);
        if (!plain) {
            report.errors.push_back(entry.path.string() + ": " + error);
            continue;
        }
        // Runs before the UTF-8 check and the comparisons, so these see the text that would be
        // packed.
        if (rewrite) rewrite(rel, plain->bytes);
        std::error_code dirEc;
        fs::create_directories(target.parent_path(), dirEc);
        // A folder inside OUT may itself be a link, so it is resolved to see where the file would
        // really land.
        const fs::path targetDir = fs::canonical(target.parent_path(), dirEc);
        if (dirEc || !isWithin(targetDir, outRoot)) {
            report.errors.push_back(target.string() + ": its folder " +
                                    (dirEc ? "cannot be made: " + dirEc.message() : "leads out of " + out.string()));
            continue;
        }
        // Only the folder is resolved; a link at the file's own name stays unresolved, and the
        // rename replaces it.
        const fs::path finalTarget = targetDir / target.filename();
        const auto existing = readTarget(finalTarget);
        // For unchanged content: brings over a changed mode without rewriting the file.
        auto keepMode = [&] {
            struct stat st {};
            if (::lstat(finalTarget.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != plain->mode)
                ::chmod(finalTarget.c_str(), plain->mode);
        };
        if (encipher) {
            if (!services::crypto::Utf8::isValid(plain->bytes)) {
                report.errors.push_back(entry.path.string() + ": not UTF-8 text");
                continue;
            }
            std::string held;
            // Compares plain texts, because Encrypt without a given salt and vector uses random
            // ones and its output differs each time. After a change of pass phrase the old file no
            // longer deciphers and is written again.
            if (existing &&
                PlomaraAdSdk::StringCipher::TryDecrypt(*existing, passPhrase, held) ==
                    PlomaraAdSdk::StringCipher::Failure::None &&
                held == plain->bytes) {
                keepMode();
                ++report.unchanged;
                continue;
            }
            const std::string cipher = PlomaraAdSdk::StringCipher::Encrypt(plain->bytes, passPhrase);
            if (cipher.empty()) {
                report.errors.push_back(entry.path.string() + ": could not be enciphered");
                continue;
            }
            if (!writeWhole(finalTarget, cipher + "\n", plain->mode, error)) {
                report.errors.push_back(error);
                continue;
            }
            ++report.enciphered;
        } else {
            if (existing && *existing == plain->bytes) {
                keepMode();
                ++report.unchanged;
                continue;
            }
            if (!writeWhole(finalTarget, plain->bytes, plain->mode, error)) {
                report.errors.push_back(error);
                continue;
            }
            ++report.copied;
        }
    }
    return report;
}

}  // namespace publishertool
