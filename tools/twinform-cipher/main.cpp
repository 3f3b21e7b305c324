// twinform-cipher: enciphers or deciphers a document for the publisher layer, standard input to standard output.
// The pass phrase is read from a file or the environment, never from the command line, where other users of
// the machine could see it in the process list.

#include "platform/version/Version.h"
#include "publisher/sdk/CipherLimits.h"
#include "publisher/sdk/StringCipher.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Scripts tell outcomes apart by these exit statuses. kUsageText lists the same numbers, so change
// both together.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kOutOfMemory = 3;
constexpr std::size_t kMaxInput = PlomaraAdSdk::CipherLimits::kMaxEncipheredInput;  // the most decrypt reads
constexpr std::size_t kMaxPlainText = PlomaraAdSdk::CipherLimits::kMaxPlainText;
// kUsageText spells both limits out as digits, so a changed constant stops the build here until
// the text agrees again.
static_assert(kMaxInput == 67108864 && kMaxPlainText == 50331551, "the help text and README name these limits");

const char kUsageText[] =
    "usage: twinform-cipher encrypt|decrypt [--pass-file FILE] [--salt HEX --iv HEX]\n"
    "\n"
    "Reads standard input and writes standard output.\n"
    "  encrypt   enciphers UTF-8 text into the publisher's Base64 form (one line, ending in a line feed)\n"
    "  decrypt   deciphers the Base64 form (white space ignored) into the exact original text\n"
    "\n"
    "The pass phrase is the first line of FILE given with --pass-file (its line ending removed), or else the\n"
    "value of the environment variable TWINFORM_PASS_PHRASE. It is never taken from the command line.\n"
    "\n"
    "  --salt HEX --iv HEX   encrypt with this salt and vector (64 hex digits each) instead of random ones,\n"
    "                        for reproducible output; never reuse them for a different text\n"
    "  --help                show this text\n"
    "  --version             show the version and the commit it was built from\n"
    "\n"
    "Options take their value as the next word or after \"=\" (--pass-file=FILE).\n"
    "\n"
    "Input limits: decrypt reads at most 67108864 bytes (64 MiB); encrypt takes at most 50331551 bytes, the\n"
    "longest text whose enciphered form decrypt can read back.\n"
    "\n"
    "Exit status: 0 done, 1 wrong pass phrase, malformed or too large input, 2 usage error, 3 out of memory.\n";

// Writes to standard error because standard output carries only the requested result; handing back
// the status lets run end with a single return.
int usageError(const std::string& message) {
    std::cerr << "twinform-cipher: " << message << "\n" << "Try 'twinform-cipher --help'.\n";
    return kUsage;
}

// For trouble after the command line and pass phrase were accepted, hence status 1 and no pointer
// to --help.
int failure(const std::string& message) {
    std::cerr << "twinform-cipher: " << message << "\n";
    return kFailed;
}

// Takes exactly 64 digits, upper or lower case, and gives 32 bytes; a wrong length or a character
// that is no digit gives nullopt. The pair "fF" becomes 15 * 16 + 15 = 255.
std::optional<std::vector<std::uint8_t>> parseHex32(std::string_view hex) {
    if (hex.size() != 64) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    out.reserve(32);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Reading hex[i + 1] stays in range because the length was checked to be 64, an even number.
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]);
        const int lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

enum class ReadResult { Ok, TooLarge, Failed };

// Appends the stream to out until its end. Exactly limit bytes are accepted: with 67108864 that is
// 1024 full buffers, and one byte more gives TooLarge.
ReadResult readAll(std::FILE* in, std::size_t limit, std::string& out) {
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), in)) > 0) {
        // Tested before appending, so out never grows past limit however much is piped in.
        if (out.size() + n > limit) {
            return ReadResult::TooLarge;
        }
        out.append(buffer, n);
    }
    // fread gives 0 both at the end of the input and on an error; only ferror tells a truncated
    // read from a complete one.
    return std::ferror(in) ? ReadResult::Failed : ReadResult::Ok;
}

// The optionals keep "not given" apart from "given but empty": "--salt=" stores an empty string,
// which run then rejects as a usage error. An empty command means none was named.
struct Options {
    std::string command;
    std::optional<std::string> passFile;
    std::optional<std::string> saltHex;
    std::optional<std::string> ivHex;
    bool help = false;
    bool version = false;
};

// Fills options; gives an error message on a usage error.
std::optional<std::string> parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the value after "=" or else the whole next word, moving i on so the loop does not
        // read that word as an argument. The next word is taken even if it starts with a dash, and
        // a repeated option keeps its last value.
        auto takeValue = [&](std::string_view name, std::optional<std::string>& into) -> std::optional<std::string> {
            const std::string prefix = std::string(name) + "=";
            if (arg.substr(0, prefix.size()) == prefix) {
                into = std::string(arg.substr(prefix.size()));
            } else if (i + 1 < argc) {
                into = argv[++i];
            } else {
                return std::string(name) + " needs a value";
            }
            return std::nullopt;
        };
        // Matches the bare name or the name followed by "=", so "--salt=00" matches "--salt" but
        // "--salty" does not.
        auto is = [&](std::string_view name) { return arg == name || arg.substr(0, name.size() + 1) == std::string(name) + "="; };
        std::optional<std::string> error;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (is("--pass-file")) {
            error = takeValue("--pass-file", options.passFile);
        } else if (is("--salt")) {
            error = takeValue("--salt", options.saltHex);
        } else if (is("--iv")) {
            error = takeValue("--iv", options.ivHex);
        } else if (arg == "encrypt" || arg == "decrypt") {
            // A second command is an error even when it repeats the first.
            if (!options.command.empty()) {
                error = "give one command, encrypt or decrypt";
            }
            options.command = std::string(arg);
        } else if (arg.substr(0, 6) == "--pass") {
            // This branch has to follow the one for --pass-file, which starts with the same six
            // characters. A guess such as --password ends here and learns where the phrase comes
            // from.
            error = "unknown option " + std::string(arg) +
                    " (the pass phrase is never taken from the command line: use --pass-file FILE or "
                    "TWINFORM_PASS_PHRASE)";
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + std::string(arg);
        } else {
            // An empty word also ends up here, as the branch above tests for emptiness before it
            // looks at the first character.
            error = "unknown command " + std::string(arg);
        }
        // The first error ends parsing, so a --help that follows a bad option is not reached.
        if (error) {
            return error;
        }
    }
    return std::nullopt;
}

// The pass phrase, or an error message (a usage error: nothing was enciphered or deciphered yet).
std::optional<std::string> readPassPhrase(const Options& options, std::string& passPhrase) {
    // A given file outranks the environment variable, and if it cannot be used the variable is not
    // tried instead.
    if (options.passFile) {
        std::ifstream in(*options.passFile, std::ios::binary);
        if (!in) {
            return "cannot read the pass file " + *options.passFile;
        }
        std::getline(in, passPhrase);
        // getline removes the line feed but leaves the carriage return of a Windows line ending,
        // which would otherwise become part of the phrase: "abc\r\n" must give "abc".
        if (!passPhrase.empty() && passPhrase.back() == '\r') {
            passPhrase.pop_back();
        }
        if (passPhrase.empty()) {
            return "the first line of the pass file " + *options.passFile + " is empty";
        }
        return std::nullopt;
    }
    const char* env = std::getenv("TWINFORM_PASS_PHRASE");
    // getenv gives null for a variable that is not set; one set to nothing passes this test and
    // gets its own message below.
    if (env == nullptr) {
        return "no pass phrase: give --pass-file FILE or set TWINFORM_PASS_PHRASE";
    }
    passPhrase = env;
    if (passPhrase.empty()) {
        return "TWINFORM_PASS_PHRASE is empty";
    }
    return std::nullopt;
}

}  // namespace

// Checks the options, then the pass phrase, and only then reads standard input, so a usage error
// never waits for a document. Output is written last, after the whole text was converted.
int run(int argc, char** argv) {
    Options options;
    if (const auto error = parseArguments(argc, argv, options)) {
        return usageError(*error);
    }
    // Help and version are answered before the command is required, so they work alone; with both
    // given, help wins.
    if (options.help) {
        std::cout << kUsageText;
        return kOk;
    }
    if (options.version) {
        std::cout << version::versionLine("twinform-cipher") << "\n";
        return kOk;
    }
    if (options.command.empty()) {
        return usageError("give a command, encrypt or decrypt");
    }
    // Both stay empty unless --salt and --iv were given; the emptiness of salt later selects the
    // Encrypt call without them.
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> iv;
    if (options.saltHex || options.ivHex) {
        if (options.command != "encrypt") {
            return usageError("--salt and --iv only apply to encrypt");
        }
        if (!options.saltHex || !options.ivHex) {
            return usageError("give both --salt and --iv, or neither");
        }
        const auto s = parseHex32(*options.saltHex);
        const auto v = parseHex32(*options.ivHex);
        if (!s || !v) {
            return usageError("--salt and --iv take 64 hexadecimal digits each");
        }
        salt = *s;
        iv = *v;
    }
    std::string passPhrase;
    if (const auto error = readPassPhrase(options, passPhrase)) {
        return usageError(*error);
    }

    const bool encrypt = options.command == "encrypt";
    std::string input;
    // The limit depends on the direction, since the enciphered form is longer than its text.
    switch (readAll(stdin, encrypt ? kMaxPlainText : kMaxInput, input)) {
        case ReadResult::Ok:
            break;
        case ReadResult::Failed:
            return failure("cannot read standard input");
        case ReadResult::TooLarge:
            return failure(encrypt ? "the text is larger than " + std::to_string(kMaxPlainText) +
                                         " bytes, the most whose enciphered form decrypt can read back (" +
                                         std::to_string(kMaxInput) + " bytes)"
                                   : "the input is larger than " + std::to_string(kMaxInput) +
                                         " bytes, the most decrypt reads");
    }

    std::string output;
    if (!encrypt) {
        // result separates a failure from a text that is validly empty, which output alone could
        // not show.
        const auto result = PlomaraAdSdk::StringCipher::TryDecrypt(input, passPhrase, output);
        if (result != PlomaraAdSdk::StringCipher::Failure::None) {
            return failure(std::string("cannot decipher the input: ") + PlomaraAdSdk::StringCipher::describe(result));
        }
    } else {
        output = salt.empty() ? PlomaraAdSdk::StringCipher::Encrypt(input, passPhrase)
                              : PlomaraAdSdk::StringCipher::Encrypt(input, passPhrase, salt, iv);
        if (output.empty()) {
            return failure("cannot encipher the input: it is not UTF-8 text (or the random source failed)");
        }
        // Ends the line for terminals and text tools; decrypt ignores white space, so the output
        // can be piped straight back. Deciphered text gets nothing added, which keeps it exact.
        output.push_back('\n');
    }
    // stdout is buffered, so a full disk may show only at the flush; without that check the
    // program could report success for lost output.
    if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() || std::fflush(stdout) != 0) {
        return failure("cannot write standard output");
    }
    return kOk;
}

// Catches only bad_alloc, and does so outside run so that run's large strings are already freed
// when the handler starts.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // The stack is unwound and the input freed; fputs to the unbuffered standard error needs no heap.
        std::fputs("twinform-cipher: out of memory\n", stderr);
        return kOutOfMemory;
    }
}
