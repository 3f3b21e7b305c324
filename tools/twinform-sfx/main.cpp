// twinform-sfx: makes the game's sound effects at build time, so the game ships no recorded or downloaded
// sounds. Every effect is synthesised from a fixed seed, so a build always writes the same bytes.
//
//     twinform-sfx OUTPUT_FOLDER      writes shot.wav, hit.wav, explosion.wav, button.wav, jet.wav, reload.wav
//                                     and empty.wav (44.1 kHz, 16-bit, mono) into the folder
//
// Effects peak at half of full scale (-6 dBFS), so they stay under the music when both play.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.5;

class Noise {
public:
    double next() {  // uniform in [-1, 1]
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }

private:
    std::uint64_t state_ = 0x7f4a7c159e3779b9ull;
};

// One-pole low-pass filter.
struct LowPass {
    double a, y = 0;
    explicit LowPass(double cutoffHz) : a(1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

using Samples = std::vector<double>;

Samples render(double seconds, const std::function<double(double t, int i)>& f) {
    Samples s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / kRate, static_cast<int>(i));
    return s;
}

void normalise(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (double& v : s) v *= peak / m;
}

// A short fade at both ends, so no effect starts or stops with a click.
void fadeEnds(Samples& s, double seconds = 0.003) {
    std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        double g = static_cast<double>(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

Samples shot() {
    Noise n;
    LowPass lp(5000);
    double phase = 0;
    Samples s = render(0.22, [&](double t, int) {
        double freq = 60 + 140 * std::exp(-t / 0.03);
        phase += 2 * kPi * freq / kRate;
        double body = std::sin(phase) * std::exp(-t / 0.06);
        double crack = lp(n.next()) * std::exp(-t / 0.025);
        return 0.8 * crack + 0.6 * body;
    });
    normalise(s, kPeak);
    fadeEnds(s);
    return s;
}

Samples hit() {
    Noise n;
    LowPass lp(2500);
    double phase = 0;
    Samples s = render(0.14, [&](double t, int) {
        phase += 2 * kPi * (120 + 200 * std::exp(-t / 0.02)) / kRate;
        return (std::sin(phase) * 0.8 + lp(n.next()) * 0.5) * std::exp(-t / 0.035);
    });
    normalise(s, kPeak * 0.9);
    fadeEnds(s);
    return s;
}

Samples explosion() {
    Noise n;
    LowPass lp(900), lp2(300);
    double phase = 0;
    Samples s = render(1.4, [&](double t, int) {
        double env = std::min(1.0, t / 0.01) * std::exp(-t / 0.38);
        phase += 2 * kPi * (30 + 45 * std::exp(-t / 0.15)) / kRate;
        double rumble = lp2(lp(n.next()));
        return (rumble * 3.0 + std::sin(phase) * 0.7) * env;
    });
    normalise(s, kPeak);
    fadeEnds(s, 0.01);
    return s;
}

Samples button() {
    Samples s = render(0.07, [&](double t, int) {
        double f = t < 0.03 ? 1200 : 1800;
        return std::sin(2 * kPi * f * t) * std::exp(-t / 0.025);
    });
    normalise(s, kPeak * 0.7);
    fadeEnds(s);
    return s;
}

// The jet's engine: a loop of exactly two seconds whose tones complete whole cycles, with its noise faded
// over its own start, so it repeats without a seam.
Samples jet() {
    const double seconds = 2.0, overlap = 0.2;
    Noise n;
    LowPass lp(1800);
    Samples raw = render(seconds + overlap, [&](double t, int) {
        double tone = 0;
        for (int h = 1; h <= 6; ++h) tone += std::sin(2 * kPi * 110 * h * t) / h;  // a soft saw
        double wobble = 1 + 0.08 * std::sin(2 * kPi * 3 * t);
        return tone * 0.35 * wobble + lp(n.next()) * 1.6;
    });
    const std::size_t loop = static_cast<std::size_t>(seconds * kRate), fade = raw.size() - loop;
    Samples s(raw.begin(), raw.begin() + static_cast<long>(loop));
    for (std::size_t i = 0; i < fade; ++i) {
        double g = static_cast<double>(i) / fade;
        s[i] = s[i] * g + raw[loop + i] * (1 - g);
    }
    normalise(s, kPeak * 0.6);
    return s;
}

Samples click(double at, double length, double cutoff, Samples s) {
    Noise n;
    LowPass lp(cutoff);
    for (std::size_t i = static_cast<std::size_t>(at * kRate); i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate - at;
        if (t > length) break;
        s[i] += lp(n.next()) * std::exp(-t / (length / 4));
    }
    return s;
}

Samples reload() {
    Samples s(static_cast<std::size_t>(0.36 * kRate), 0.0);
    s = click(0.0, 0.05, 3000, s);
    s = click(0.22, 0.07, 1800, s);
    normalise(s, kPeak * 0.8);
    fadeEnds(s);
    return s;
}

Samples empty() {
    Samples s(static_cast<std::size_t>(0.08 * kRate), 0.0);
    s = click(0.0, 0.03, 6000, s);
    normalise(s, kPeak * 0.6);
    fadeEnds(s);
    return s;
}

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::filesystem::path& file, const Samples& s) {
    std::string data;
    for (double v : s) {
        long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    std::string out = "RIFF";
    put32(out, static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    // Written beside the target and renamed into place: builds of several configurations may run at once.
    std::filesystem::path tmp = file;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: twinform-sfx OUTPUT_FOLDER\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::pair<const char*, Samples (*)()> effects[] = {
        {"shot.wav", shot},     {"hit.wav", hit},       {"explosion.wav", explosion}, {"button.wav", button},
        {"jet.wav", jet},       {"reload.wav", reload}, {"empty.wav", empty},
    };
    for (const auto& [name, make] : effects) {
        if (!writeWav(dir / name, make())) {
            std::fprintf(stderr, "twinform-sfx: cannot write %s\n", (dir / name).c_str());
            return 1;
        }
    }
    return 0;
}
