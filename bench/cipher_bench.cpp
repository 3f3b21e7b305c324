// The publisher's document cipher: a whole Decrypt of the 5 KiB fixture document (key derivation dominates), and
// the block cipher's CBC decryption throughput beside OpenSSL's AES-256-CBC in the same run. Run with
// OPENSSL_ia32cap="~0x200000200000000" to compare with OpenSSL's software AES instead of AES-NI.

#include "platform/services/crypto/Pbkdf2.h"
#include "platform/services/crypto/Rijndael256.h"
#include "platform/services/crypto/Rijndael256Cbc.h"
#include "publisher/sdk/StringCipher.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string, not an error.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(TWINFORM_SHARED_FIXTURES_DIR) + "/cipher/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Repeatable filler for keys, salts and input, so that each run works on the same bytes. The cast
// keeps the low eight bits: seed 7 gives 7, 138, 13 (269 - 256), 144. As 131 is odd, 256
// consecutive bytes hold every value once.
std::vector<std::uint8_t> pattern(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(seed + i * 131);
    }
    return out;
}

void BM_StringCipherDecrypt_Xml5k(benchmark::State& state) {
    const std::string cipherText = readFixture("xml5k.b64");
    const std::string expected = readFixture("xml5k.plain");
    // Checked once before the loop, so a wrong result is reported as an error instead of being
    // timed, and the comparison stays out of the figure.
    if (PlomaraAdSdk::StringCipher::Decrypt(cipherText, "Zq7Lm2Xp9Rt4Vb8N") != expected) {
        state.SkipWithError("the fixture did not decipher");
        return;
    }
    for (auto _ : state) {
        std::string plain = PlomaraAdSdk::StringCipher::Decrypt(cipherText, "Zq7Lm2Xp9Rt4Vb8N");
        benchmark::DoNotOptimize(plain);
    }
    // Throughput counts the deciphered bytes, not the longer base64 text that goes in.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(expected.size()));
}
BENCHMARK(BM_StringCipherDecrypt_Xml5k)->Unit(benchmark::kMicrosecond);

void BM_Pbkdf2HmacSha1_1000(benchmark::State& state) {
    const auto salt = pattern(32, 7);
    for (auto _ : state) {
        // SHA-1 yields 20 bytes, so a 32-byte key takes two PBKDF2 blocks, and the 1000 rounds are
        // run twice.
        auto key = services::crypto::Pbkdf2::hmacSha1("Zq7Lm2Xp9Rt4Vb8N", salt, 1000, 32);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_Pbkdf2HmacSha1_1000)->Unit(benchmark::kMicrosecond);

void BM_Rijndael256CbcDecrypt(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    const auto key = pattern(32, 1);
    // As long as the cipher's 32-byte block; the elements after the first three are zero.
    const std::array<std::uint8_t, 32> iv{9, 8, 7};
    // Built ahead of the loop, so the timing leaves out the cipher's construction.
    const services::crypto::Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));
    const auto in = pattern(size, 3);
    std::vector<std::uint8_t> out(size);
    for (auto _ : state) {
        // The input is filler rather than real ciphertext, so the output means nothing; only the
        // work on it matters.
        services::crypto::Rijndael256Cbc::decryptBlocks(cipher, iv, in, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
// Sizes must be whole 32-byte blocks: 4096 is 128 of them, 65536 is 2048.
BENCHMARK(BM_Rijndael256CbcDecrypt)->Arg(4096)->Arg(65536);

void BM_Rijndael256CbcEncrypt(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    const auto key = pattern(32, 1);
    const std::array<std::uint8_t, 32> iv{9, 8, 7};
    const services::crypto::Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));
    const auto in = pattern(size, 3);
    std::vector<std::uint8_t> out(size);
    for (auto _ : state) {
        // CBC feeds each ciphertext block into the next, so encryption is a serial chain, whereas
        // decryption has all its ciphertext at hand.
        services::crypto::Rijndael256Cbc::encryptBlocks(cipher, iv, in, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_Rijndael256CbcEncrypt)->Arg(65536);

void BM_OpenSslAes256CbcDecrypt(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    const auto key = pattern(32, 1);
    const std::array<std::uint8_t, 16> iv{9, 8, 7};
    const auto in = pattern(size, 3);
    // One spare block, because EVP_DecryptUpdate may in general write up to a block more than it
    // is given.
    std::vector<std::uint8_t> out(size + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (ctx == nullptr || EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1) {
        state.SkipWithError("OpenSSL AES-256-CBC unavailable");
        EVP_CIPHER_CTX_free(ctx);
        return;
    }
    // With padding on, OpenSSL would hold back the last block for a final call. Off, and with
    // sizes in whole 16-byte blocks, the update alone delivers everything.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    for (auto _ : state) {
        int written = 0;
        // Null cipher and key keep those already set, so only the IV is rewound and the key
        // schedule stays outside the loop, as in the Rijndael runs.
        EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, iv.data());
        EVP_DecryptUpdate(ctx, out.data(), &written, in.data(), static_cast<int>(size));
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_OpenSslAes256CbcDecrypt)->Arg(4096)->Arg(65536);

}  // namespace
