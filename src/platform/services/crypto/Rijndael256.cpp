/*
 * Expands a 32-byte key into two round-key schedules and runs single 32-byte blocks through the
 * cipher in either direction. The constructor does all the key work with arithmetic and full-table
 * scans; encryptBlock and decryptBlock then only read the schedules and the shared tables, so one
 * object can serve many blocks. Both directions have the same shape: touch the tables, xor in the
 * first round key, run thirteen table rounds, and end with an S-box round that has no column
 * mixing. The state is eight big-endian 32-bit columns, the byte order the tables are built for.
 */
#include "platform/services/crypto/Rijndael256.h"

#include "platform/services/crypto/RijndaelTables.h"

#include "platform/services/crypto/SecureWipe.h"

namespace services::crypto {

namespace {

// Row r of the state is rotated left by kShift[r] columns; these are the offsets for an 8-column block.
constexpr std::size_t kShift1 = 1;
constexpr std::size_t kShift2 = 3;
constexpr std::size_t kShift3 = 4;

inline std::uint32_t load(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

inline void store(std::uint8_t* p, std::uint32_t w) {
    p[0] = static_cast<std::uint8_t>(w >> 24);
    p[1] = static_cast<std::uint8_t>(w >> 16);
    p[2] = static_cast<std::uint8_t>(w >> 8);
    p[3] = static_cast<std::uint8_t>(w);
}

// Reads one byte from every cache line of the given table so that the secret-indexed lookups that follow find
// all of its lines cached, whichever entries they pick. The barrier keeps the compiler from moving those
// lookups above the touch.
inline void touchLines(const void* table, std::size_t bytes) {
    // The volatile pointer forces each load to happen although its value is thrown away. The
    // 64-byte step relies on the tables' 64-byte alignment: the 256-byte S-box takes four reads,
    // at offsets 0, 64, 128 and 192.
    const volatile std::uint8_t* p = static_cast<const volatile std::uint8_t*>(table);
    for (std::size_t offset = 0; offset < bytes; offset += 64) {
        (void)p[offset];
    }
}

inline void compilerBarrier() {
    // Emits no instruction. The memory clobber only stops the compiler from carrying memory
    // accesses across this point; it does not order anything in the processor.
    asm volatile("" ::: "memory");
}

// Constant-time S-box: scans the whole table so the access pattern does not depend on x.
std::uint8_t substituteConstantTime(std::uint8_t x) {
    const auto& sbox = RijndaelTables::get().sbox;
    std::uint32_t result = 0;
    for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint32_t diff = i ^ x;
        // For diff 0 the subtraction wraps to 0xffffffff, so the shift leaves 0xff; for diff 1 to
        // 255 the result of the subtraction is at most 254 and the shift leaves 0. Only the entry
        // for x survives into result.
        const std::uint32_t mask = ((diff - 1) >> 8) & 0xff;  // 0xff when diff == 0
        result |= sbox[i] & mask;
    }
    return static_cast<std::uint8_t>(result);
}

std::uint32_t subWord(std::uint32_t w) {
    return (std::uint32_t{substituteConstantTime(static_cast<std::uint8_t>(w >> 24))} << 24) |
           (std::uint32_t{substituteConstantTime(static_cast<std::uint8_t>(w >> 16))} << 16) |
           (std::uint32_t{substituteConstantTime(static_cast<std::uint8_t>(w >> 8))} << 8) |
           std::uint32_t{substituteConstantTime(static_cast<std::uint8_t>(w))};
}

inline std::uint8_t xtime(std::uint8_t a) {
    // Doubles a in the cipher's byte field without a branch: the top bit becomes an all-ones or
    // all-zeros mask for the reduction by 0x1b. For a = 0x80 the shift gives 0x100, the xor gives
    // 0x11b, and the cast keeps 0x1b.
    return static_cast<std::uint8_t>((a << 1) ^ (0x1b & (0u - (a >> 7))));
}

// InvMixColumns of one column, by arithmetic rather than tables (round keys are secret).
std::uint32_t inverseMixColumn(std::uint32_t w) {
    std::uint8_t a[4] = {static_cast<std::uint8_t>(w >> 24), static_cast<std::uint8_t>(w >> 16),
                         static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
    std::uint8_t r[4];
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t a0 = a[i];
        const std::uint8_t a1 = a[(i + 1) & 3];
        const std::uint8_t a2 = a[(i + 2) & 3];
        const std::uint8_t a3 = a[(i + 3) & 3];
        // 0e*a0 ^ 0b*a1 ^ 0d*a2 ^ 09*a3
        const std::uint8_t x0 = xtime(a0), x1 = xtime(a1), x2 = xtime(a2), x3 = xtime(a3);
        const std::uint8_t y0 = xtime(x0), y1 = xtime(x1), y2 = xtime(x2), y3 = xtime(x3);
        const std::uint8_t z0 = xtime(y0), z1 = xtime(y1), z2 = xtime(y2), z3 = xtime(y3);
        // With x, y and z being 2, 4 and 8 times a byte, the factors are sums of powers of two: 0e
        // is 8+4+2, 0b is 8+2+1, 0d is 8+4+1 and 09 is 8+1.
        r[i] = static_cast<std::uint8_t>((z0 ^ y0 ^ x0) ^ (z1 ^ x1 ^ a1) ^ (z2 ^ y2 ^ a2) ^ (z3 ^ a3));
    }
    return (std::uint32_t{r[0]} << 24) | (std::uint32_t{r[1]} << 16) | (std::uint32_t{r[2]} << 8) | std::uint32_t{r[3]};
}

}  // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t, kKeySize> key) {
    auto& w = encryptionKeys_;
    constexpr std::size_t nk = kKeySize / 4;
    // The first eight schedule words are the key itself, so the schedule is as secret as the key.
    for (std::size_t i = 0; i < nk; ++i) {
        w[i] = load(key.data() + 4 * i);
    }
    std::uint8_t rcon = 1;
    for (std::size_t i = nk; i < kScheduleWords; ++i) {
        std::uint32_t temp = w[i - 1];
        if (i % nk == 0) {
            // Every eighth word is rotated left by one byte, substituted, and given a round
            // constant in its top byte. This runs 14 times, for i = 8 to 112, so rcon passes 0x80
            // and goes on through xtime's reduction as 0x1b, 0x36 and so on.
            temp = subWord((temp << 8) | (temp >> 24)) ^ (std::uint32_t{rcon} << 24);
            rcon = xtime(rcon);
        } else if (i % nk == 4) {
            // The extra substitution halfway through each group of eight words belongs to key
            // schedules with more than six key words.
            temp = subWord(temp);
        }
        w[i] = w[i - nk] ^ temp;
    }

    auto& d = decryptionKeys_;
    for (std::size_t round = 0; round <= kRounds; ++round) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            const std::uint32_t k = w[(kRounds - round) * kColumns + c];
            // Decryption walks the rounds backwards, so round 0 here takes words 112 to 119. The
            // td tables apply InvMixColumns before the round key is added, so the middle keys need
            // the same transform; the first and last keys are added outside such a round and stay
            // as they are.
            d[round * kColumns + c] = (round == 0 || round == kRounds) ? k : inverseMixColumn(k);
        }
    }
}

Rijndael256::~Rijndael256() {
    services::crypto::SecureWipe::wipe(encryptionKeys_.data(), sizeof(encryptionKeys_));
    services::crypto::SecureWipe::wipe(decryptionKeys_.data(), sizeof(decryptionKeys_));
}

void Rijndael256::encryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    const RijndaelTables& t = RijndaelTables::get();
    const std::uint32_t* rk = encryptionKeys_.data();
    touchLines(t.te.data(), sizeof(t.te));
    touchLines(t.sbox.data(), sizeof(t.sbox));
    compilerBarrier();

    std::uint32_t s[kColumns];
    std::uint32_t n[kColumns];
    for (std::size_t c = 0; c < kColumns; ++c) {
        // The whole input is read into s before anything is stored, which is what lets in and out
        // be the same block.
        s[c] = load(in + 4 * c) ^ rk[c];
    }
    const auto& t0 = t.te[0];
    const auto& t1 = t.te[1];
    const auto& t2 = t.te[2];
    const auto& t3 = t.te[3];
    for (int round = 1; round < kRounds; ++round) {
        rk += kColumns;
        for (std::size_t c = 0; c < kColumns; ++c) {
            // Each lookup does SubBytes and MixColumns for one byte, and the column offsets do
            // ShiftRows: column 6 takes its row 2 byte from column (6 + 3) % 8 = 1. The results go
            // to n because later columns still need the old s.
            n[c] = t0[s[c] >> 24] ^ t1[(s[(c + kShift1) % kColumns] >> 16) & 0xff] ^
                   t2[(s[(c + kShift2) % kColumns] >> 8) & 0xff] ^ t3[s[(c + kShift3) % kColumns] & 0xff] ^ rk[c];
        }
        for (std::size_t c = 0; c < kColumns; ++c) {
            s[c] = n[c];
        }
    }
    rk += kColumns;
    const auto& sb = t.sbox;
    for (std::size_t c = 0; c < kColumns; ++c) {
        // The last round leaves out MixColumns, so it uses the bare S-box and puts the bytes back
        // into place by shifting.
        const std::uint32_t w = (std::uint32_t{sb[s[c] >> 24]} << 24) |
                                (std::uint32_t{sb[(s[(c + kShift1) % kColumns] >> 16) & 0xff]} << 16) |
                                (std::uint32_t{sb[(s[(c + kShift2) % kColumns] >> 8) & 0xff]} << 8) |
                                std::uint32_t{sb[s[(c + kShift3) % kColumns] & 0xff]};
        store(out + 4 * c, w ^ rk[c]);
    }
}

void Rijndael256::decryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    const RijndaelTables& t = RijndaelTables::get();
    const std::uint32_t* rk = decryptionKeys_.data();
    touchLines(t.td.data(), sizeof(t.td));
    touchLines(t.inverseSbox.data(), sizeof(t.inverseSbox));
    compilerBarrier();

    std::uint32_t s[kColumns];
    std::uint32_t n[kColumns];
    for (std::size_t c = 0; c < kColumns; ++c) {
        s[c] = load(in + 4 * c) ^ rk[c];
    }
    const auto& t0 = t.td[0];
    const auto& t1 = t.td[1];
    const auto& t2 = t.td[2];
    const auto& t3 = t.td[3];
    // Inverse ShiftRows rotates row r right by its offset: column c takes row r from column c - offset.
    for (int round = 1; round < kRounds; ++round) {
        rk += kColumns;
        for (std::size_t c = 0; c < kColumns; ++c) {
            // Adding kColumns before subtracting keeps the unsigned index from wrapping below
            // zero: column 0 takes rows 1, 2 and 3 from columns 7, 5 and 4.
            n[c] = t0[s[c] >> 24] ^ t1[(s[(c + kColumns - kShift1) % kColumns] >> 16) & 0xff] ^
                   t2[(s[(c + kColumns - kShift2) % kColumns] >> 8) & 0xff] ^
                   t3[s[(c + kColumns - kShift3) % kColumns] & 0xff] ^ rk[c];
        }
        for (std::size_t c = 0; c < kColumns; ++c) {
            s[c] = n[c];
        }
    }
    rk += kColumns;
    const auto& ib = t.inverseSbox;
    for (std::size_t c = 0; c < kColumns; ++c) {
        const std::uint32_t w = (std::uint32_t{ib[s[c] >> 24]} << 24) |
                                (std::uint32_t{ib[(s[(c + kColumns - kShift1) % kColumns] >> 16) & 0xff]} << 16) |
                                (std::uint32_t{ib[(s[(c + kColumns - kShift2) % kColumns] >> 8) & 0xff]} << 8) |
                                std::uint32_t{ib[s[(c + kColumns - kShift3) % kColumns] & 0xff]};
        store(out + 4 * c, w ^ rk[c]);
    }
}

}  // namespace services::crypto
