// twinform-sfx: makes the game's sounds at build time, so the game ships no recorded or downloaded sounds.
// Every sound is synthesised from fixed seeds, so a build always writes the same bytes.
//
//     twinform-sfx OUTPUT_FOLDER      writes every sound listed in kSounds below (44.1 kHz, 16-bit, mono WAV)
//     twinform-sfx --list             prints their file names, one a line
//
// The voices: noise bursts through filters, filtered sweeps, tones with simple envelopes, and a small step
// sequencer that plays a few bars of music. Levels: nothing reaches -1 dBFS; effects peak around -4 dBFS, the
// stingers and the menu theme lower, the interface's clicks and the ambient beds well below that, so a long
// session does not tire the ear.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

class Noise {
public:
    explicit Noise(std::uint64_t seed = 0x7f4a7c159e3779b9ull) : state_(seed | 1) {}
    double next() {  // uniform in [-1, 1]
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }
    double unit() { return (next() + 1) * 0.5; }

private:
    std::uint64_t state_;
};

// One-pole low-pass filter.
struct LowPass {
    double a, y = 0;
    explicit LowPass(double cutoffHz) : a(1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

// State-variable filter whose cutoff may move every sample (sweeps); low, band and high outputs.
struct Svf {
    double low = 0, band = 0, q;
    explicit Svf(double resonance = 0.7) : q(1.0 / std::max(0.5, resonance)) {}
    struct Out {
        double low, band, high;
    };
    Out operator()(double x, double cutoffHz) {
        const double f = 2 * std::sin(kPi * std::min(cutoffHz, kRate / 6.0) / kRate);
        const double high = x - low - q * band;
        band += f * high;
        low += f * band;
        return {low, band, high};
    }
};

// Attack then exponential decay.
double ar(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

Samples render(double seconds, const std::function<double(double t)>& f) {
    Samples s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / kRate);
    return s;
}

void normalise(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (double& v : s) v *= peak / m;
}

// A short fade at both ends, so no sound starts or stops with a click (a millisecond in, `seconds` out).
void fadeEnds(Samples& s, double seconds = 0.003) {
    const std::size_t in = std::min(s.size() / 2, static_cast<std::size_t>(0.001 * kRate));
    const std::size_t out = std::min(s.size() / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

// A loop of exactly `seconds`: rendered a little longer and the overhang faded over the start, so it repeats
// without a seam.
Samples loop(double seconds, double overlap, const std::function<double(double t)>& f) {
    Samples raw = render(seconds + overlap, f);
    const std::size_t n = static_cast<std::size_t>(seconds * kRate), fade = raw.size() - n;
    Samples s(raw.begin(), raw.begin() + static_cast<long>(n));
    for (std::size_t i = 0; i < fade; ++i) {
        double g = static_cast<double>(i) / static_cast<double>(fade);
        s[i] = s[i] * g + raw[n + i] * (1 - g);
    }
    return s;
}

Samples finish(Samples s, double peak, double fade = 0.003) {
    normalise(s, peak);
    fadeEnds(s, fade);
    return s;
}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// ---- the sequencer: notes on a beat grid, each played by an instrument into one buffer -----------------------

struct Note {
    double beat, beats, midi, velocity;
};

using Instrument = std::function<double(double t, double hz, double length)>;

void sequence(Samples& out, double bpm, const std::vector<Note>& notes, const Instrument& play, double gain) {
    const double beat = 60.0 / bpm;
    for (const Note& n : notes) {
        const double length = n.beats * beat, tail = 0.6;
        const std::size_t from = static_cast<std::size_t>(n.beat * beat * kRate);
        const std::size_t count = static_cast<std::size_t>((length + tail) * kRate);
        const double hz = midiHz(n.midi);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = (from + i) % out.size();  // notes past the end wrap round: the music loops
            out[at] += gain * n.velocity * play(static_cast<double>(i) / kRate, hz, length);
        }
    }
}

// A soft plucked tone: a few harmonics with their own decays.
double pluck(double t, double hz, double length) {
    const double env = ar(t, 0.005, 0.35) * (t < length ? 1.0 : std::exp(-(t - length) / 0.08));
    return env * (std::sin(2 * kPi * hz * t) + 0.4 * std::sin(4 * kPi * hz * t) * std::exp(-t / 0.15) +
                  0.15 * std::sin(6 * kPi * hz * t) * std::exp(-t / 0.08));
}

// A warm pad: detuned sines that swell and release.
double pad(double t, double hz, double length) {
    const double env = std::min(1.0, t / 0.25) * (t < length ? 1.0 : std::exp(-(t - length) / 0.3));
    return env * (std::sin(2 * kPi * hz * t) + std::sin(2 * kPi * hz * 1.004 * t) + 0.3 * std::sin(4 * kPi * hz * t)) / 2.3;
}

// A bell: inharmonic partials, long decay.
double bell(double t, double hz, double) {
    return ar(t, 0.002, 0.6) * (std::sin(2 * kPi * hz * t) + 0.5 * std::sin(2 * kPi * hz * 2.76 * t) * std::exp(-t / 0.2) +
                                0.25 * std::sin(2 * kPi * hz * 5.4 * t) * std::exp(-t / 0.08));
}

double bassTone(double t, double hz, double length) {
    const double env = ar(t, 0.01, 0.5) * (t < length ? 1.0 : std::exp(-(t - length) / 0.06));
    return env * (std::sin(2 * kPi * hz * t) + 0.2 * std::sin(4 * kPi * hz * t));
}

// ---- weapons -------------------------------------------------------------------------------------------------

// A gunshot: a noise crack through a falling low-pass, a thump whose pitch drops, and a tail of room.
Samples gunshot(std::uint64_t seed, double seconds, double crackHz, double crackDecay, double bodyHz, double tail) {
    Noise n(seed);
    Svf f(0.8);
    LowPass room(1200);
    double phase = 0;
    return render(seconds, [&](double t) {
        const double cutoff = crackHz * std::exp(-t / 0.04) + 300;
        const double crack = f(n.next(), cutoff).low * ar(t, 0.0005, crackDecay);
        phase += 2 * kPi * (bodyHz * 0.4 + bodyHz * std::exp(-t / 0.02)) / kRate;
        const double body = std::sin(phase) * ar(t, 0.001, 0.05);
        const double echo = room(n.next()) * ar(t - 0.02, 0.01, tail) * 0.5;
        return crack + 0.7 * body + echo;
    });
}

Samples sniper() { return finish(gunshot(11, 0.9, 9000, 0.03, 140, 0.25), 0.63, 0.02); }
Samples rifle() { return finish(gunshot(12, 0.28, 6000, 0.018, 200, 0.06), 0.56, 0.01); }

Samples jetgun() {  // the jet's cannon: short, bright, a little buzz
    Noise n(13);
    Svf f(1.2);
    return finish(render(0.14, [&](double t) {
                      const double buzz = std::sin(2 * kPi * 95 * t) > 0 ? 1 : -1;
                      return f(n.next() * 0.8 + buzz * 0.3, 4000 * std::exp(-t / 0.05) + 500).band * ar(t, 0.0005, 0.035);
                  }),
                  0.5);
}

// A launch: a burst, then a filtered noise sweep that rises and falls away.
Samples whoosh(std::uint64_t seed, double seconds, double fromHz, double toHz, double decay) {
    Noise n(seed);
    Svf f(2.0);
    return render(seconds, [&](double t) {
        const double sweep = fromHz * std::pow(toHz / fromHz, std::min(1.0, t / seconds));
        const double burst = n.next() * ar(t, 0.001, 0.02);
        return f(n.next(), sweep).band * ar(t, 0.02, decay) + burst * 0.6;
    });
}

Samples missile() { return finish(whoosh(14, 0.9, 400, 2500, 0.35), 0.5, 0.02); }
Samples rocket() { return finish(whoosh(15, 0.45, 700, 3500, 0.15), 0.45, 0.01); }

Samples enemyShot() {  // vehicles' and drones' guns: lower and duller than the player's
    Noise n(16);
    LowPass lp(1800);
    double phase = 0;
    return finish(render(0.25, [&](double t) {
                      phase += 2 * kPi * (90 + 160 * std::exp(-t / 0.03)) / kRate;
                      return lp(n.next()) * ar(t, 0.001, 0.03) + std::sin(phase) * ar(t, 0.001, 0.06) * 0.8;
                  }),
                  0.5, 0.01);
}

Samples impact() {  // a bullet striking: a tick with a short ring
    Noise n(17);
    Svf f(3);
    return finish(render(0.16, [&](double t) {
                      return f(n.next(), 2600).band * ar(t, 0.0005, 0.012) + std::sin(2 * kPi * 1900 * t) * ar(t, 0.0005, 0.03) * 0.25;
                  }),
                  0.4);
}

Samples reload() {
    Noise n(18);
    Samples s(static_cast<std::size_t>(0.45 * kRate), 0.0);
    for (auto [at, cutoff, decay] : {std::tuple{0.0, 3000.0, 0.012}, std::tuple{0.05, 5000.0, 0.006},
                                     std::tuple{0.3, 1800.0, 0.02}, std::tuple{0.34, 4200.0, 0.008}}) {
        Svf f(1.5);
        for (std::size_t i = static_cast<std::size_t>(at * kRate); i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate - at;
            if (t > 0.1) break;
            s[i] += f(n.next(), cutoff).band * ar(t, 0.0005, decay);
        }
    }
    return finish(s, 0.45);
}

Samples empty() {  // the dry click of an empty magazine
    Noise n(19);
    Svf f(2);
    return finish(render(0.08, [&](double t) { return f(n.next(), 5500).band * ar(t, 0.0003, 0.006); }), 0.35);
}

// ---- hits, deaths, explosions ----------------------------------------------------------------------------------

Samples hit() {  // a hard hit on a machine (the jet, a drone)
    Noise n(20);
    LowPass lp(2500);
    double phase = 0;
    return finish(render(0.2, [&](double t) {
                      phase += 2 * kPi * (320 + 200 * std::exp(-t / 0.02)) / kRate;
                      return (std::sin(phase) * 0.6 + std::sin(phase * 2.7) * 0.3 + lp(n.next()) * 0.5) * ar(t, 0.0005, 0.045);
                  }),
                  0.5);
}

// A voice-like groan: a buzzy tone through two moving formant bands.
Samples groan(std::uint64_t seed, double seconds, double fromHz, double toHz, double f1, double f2, double decay) {
    Noise n(seed);
    Svf a(4), b(4);
    double phase = 0;
    return render(seconds, [&](double t) {
        const double hz = fromHz * std::pow(toHz / fromHz, t / seconds) * (1 + 0.03 * std::sin(2 * kPi * 6 * t));
        phase += 2 * kPi * hz / kRate;
        const double source = std::fmod(phase / (2 * kPi), 1.0) * 2 - 1 + n.next() * 0.3;
        const double voice = a(source, f1).band + 0.7 * b(source, f2 * (1 - 0.2 * t / seconds)).band;
        return voice * ar(t, 0.03, decay);
    });
}

Samples zombieHit() {
    Noise n(21);
    LowPass lp(700);
    Samples thud = render(0.35, [&](double t) { return lp(n.next()) * ar(t, 0.001, 0.04) * 3; });
    Samples g = groan(22, 0.35, 150, 110, 600, 1100, 0.12);
    for (std::size_t i = 0; i < thud.size(); ++i) thud[i] += g[i] * 0.8;
    return finish(thud, 0.5, 0.01);
}

Samples zombieDeath() { return finish(groan(23, 1.1, 130, 60, 500, 900, 0.45), 0.5, 0.03); }

Samples hurt() {  // the robot hurt: a short electric buzz falling in pitch
    double phase = 0;
    Svf f(2);
    return finish(render(0.32, [&](double t) {
                      phase += 2 * kPi * (420 * std::exp(-t / 0.2) + 90) / kRate;
                      const double sq = std::sin(phase) > 0 ? 1 : -1;
                      return f(sq, 1800).low * ar(t, 0.002, 0.09);
                  }),
                  0.45, 0.01);
}

Samples boom(std::uint64_t seed, double seconds, double lowHz, double rumbleHz, double decay, double debris) {
    Noise n(seed), d(seed + 1);
    LowPass lp(lowHz), lp2(rumbleHz);
    Svf crackle(1);
    double phase = 0;
    return render(seconds, [&](double t) {
        const double env = ar(t, 0.008, decay);
        phase += 2 * kPi * (30 + 45 * std::exp(-t / 0.15)) / kRate;
        const double rumble = lp2(lp(n.next())) * 3.0;
        const double bits = d.unit() > 0.995 ? crackle(d.next(), 3000).band * 8 : crackle(0, 3000).band;
        return (rumble + std::sin(phase) * 0.7) * env + bits * debris * ar(t - 0.1, 0.05, 0.5);
    });
}

Samples explosion() { return finish(boom(24, 1.6, 900, 300, 0.4, 0.3), 0.7, 0.02); }
Samples droneExplosion() { return finish(boom(26, 1.0, 1800, 600, 0.22, 0.5), 0.6, 0.02); }

// ---- the jet's engine ---------------------------------------------------------------------------------------

// A loop of exactly two seconds whose tones complete whole cycles, with its noise faded over its own start.
Samples jet() {
    Noise n(28);
    LowPass lp(1800);
    Samples s = loop(2.0, 0.2, [&](double t) {
        double tone = 0;
        for (int h = 1; h <= 6; ++h) tone += std::sin(2 * kPi * 110 * h * t) / h;  // a soft saw
        const double wobble = 1 + 0.08 * std::sin(2 * kPi * 3 * t);
        return tone * 0.35 * wobble + lp(n.next()) * 1.6;
    });
    normalise(s, 0.35);
    return s;
}

// ---- the interface ------------------------------------------------------------------------------------------

Samples blip(double seconds, double fromHz, double toHz, double decay, double peak) {
    return finish(render(seconds, [&](double t) {
                      const double hz = fromHz * std::pow(toHz / fromHz, t / seconds);
                      return std::sin(2 * kPi * hz * t) * ar(t, 0.001, decay);
                  }),
                  peak);
}

Samples button() { return blip(0.06, 1500, 1300, 0.015, 0.16); }
Samples toggle() {
    Samples a = blip(0.05, 900, 900, 0.012, 1), b = blip(0.05, 1350, 1350, 0.012, 1);
    Samples s(static_cast<std::size_t>(0.11 * kRate), 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) s[i] += a[i];
    for (std::size_t i = 0; i < b.size(); ++i) s[i + static_cast<std::size_t>(0.055 * kRate)] += b[i];
    return finish(s, 0.16);
}
Samples back() { return blip(0.09, 1100, 650, 0.03, 0.16); }
Samples level() { return blip(0.12, 660, 990, 0.05, 0.2); }
Samples slide() {
    Noise n(30);
    Svf f(1.5);
    return finish(render(0.16, [&](double t) { return f(n.next(), 1200 + 5000 * t / 0.16).band * ar(t, 0.03, 0.04); }), 0.16);
}

// ---- stingers and chimes ------------------------------------------------------------------------------------

Samples music(double seconds, double bpm, const std::vector<std::pair<std::vector<Note>, Instrument>>& parts,
              const std::vector<double>& gains, double peak, bool loops) {
    Samples s(static_cast<std::size_t>(seconds * kRate), 0.0);
    for (std::size_t i = 0; i < parts.size(); ++i) sequence(s, bpm, parts[i].first, parts[i].second, gains[i]);
    normalise(s, peak);
    if (!loops) fadeEnds(s, 0.02);
    return s;
}

Samples win() {
    std::vector<Note> lead = {{0, 0.5, 72, 1}, {0.5, 0.5, 76, 1}, {1, 0.5, 79, 1}, {1.5, 2.5, 84, 1}};
    std::vector<Note> chord = {{1.5, 2.5, 60, 0.6}, {1.5, 2.5, 64, 0.6}, {1.5, 2.5, 67, 0.6}};
    return music(2.6, 150, {{lead, pluck}, {chord, pad}}, {0.6, 0.5}, 0.45, false);
}

Samples fail() {
    std::vector<Note> lead = {{0, 0.75, 67, 1}, {0.75, 0.75, 63, 1}, {1.5, 2.5, 60, 1}};
    std::vector<Note> low = {{1.5, 2.5, 48, 0.8}, {1.5, 2.5, 51, 0.5}};
    return music(2.8, 110, {{lead, pluck}, {low, pad}}, {0.6, 0.5}, 0.42, false);
}

Samples objective() {
    std::vector<Note> n = {{0, 1, 79, 1}, {0.5, 1.5, 86, 0.9}};
    return music(1.2, 240, {{n, bell}}, {1}, 0.32, false);
}

Samples checkpoint() {
    std::vector<Note> n = {{0, 1, 72, 0.8}, {0.5, 1, 76, 0.8}, {1, 2, 79, 1}};
    return music(1.4, 240, {{n, bell}}, {1}, 0.3, false);
}

// ---- music and ambience -------------------------------------------------------------------------------------

// Four bars at 96 beats a minute in A minor (Am F C G), pads, a plucked arpeggio and a bass; it loops.
Samples menuTheme() {
    const double bpm = 96;
    const double bars = 4, seconds = bars * 4 * 60 / bpm;
    const std::vector<std::vector<double>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    std::vector<Note> pads, arp, bass;
    for (int b = 0; b < 4; ++b) {
        const auto& c = chords[static_cast<std::size_t>(b)];
        for (double m : c) pads.push_back({b * 4.0, 4, m, 0.5});
        bass.push_back({b * 4.0, 1.5, c[0] - 12, 0.9});
        bass.push_back({b * 4.0 + 2, 1.5, c[0] - 12, 0.7});
        const double pattern[8] = {c[0] + 12, c[1] + 12, c[2] + 12, c[1] + 12, c[0] + 24, c[2] + 12, c[1] + 12, c[2] + 12};
        for (int i = 0; i < 8; ++i) arp.push_back({b * 4.0 + i * 0.5, 0.4, pattern[i], i % 2 ? 0.6 : 0.9});
    }
    return music(seconds, bpm, {{pads, pad}, {arp, pluck}, {bass, bassTone}}, {0.5, 0.35, 0.5}, 0.4, true);
}

// An ambient bed: filtered noise that breathes slowly, with a setting's own details on top; eight seconds that
// loop, kept quiet.
Samples bed(std::uint64_t seed, double cutoff, double breath, const std::function<double(double t, Noise& n)>& detail) {
    Noise n(seed), d(seed + 7);
    Svf f(0.6);
    Samples s = loop(8.0, 0.5, [&](double t) {
        const double swell = 0.7 + 0.3 * std::sin(2 * kPi * t / 8.0 * breath);
        return f(n.next(), cutoff * (0.8 + 0.2 * std::sin(2 * kPi * t / 4.0))).band * swell + detail(t, d);
    });
    normalise(s, 0.2);
    return s;
}

// A short tone from `at` with its own envelope (birds, a bell, a horn).
double chirp(double t, double at, double hz, double sweep, double length) {
    const double u = t - at;
    if (u < 0 || u > length) return 0;
    return std::sin(2 * kPi * (hz + sweep * u) * u) * std::sin(kPi * u / length);
}

Samples ambFarm() {  // wind over fields, a few birds
    return bed(40, 900, 1, [](double t, Noise&) {
        return 0.25 * (chirp(t, 1.2, 3200, 4000, 0.08) + chirp(t, 1.35, 3600, 3000, 0.07) + chirp(t, 4.7, 2800, 5000, 0.1) +
                       chirp(t, 6.1, 3400, -3000, 0.09));
    });
}
Samples ambTown() {  // a quiet street: low rumble, a far dog-like bark of noise
    return bed(41, 400, 2, [](double t, Noise& n) { return 0.15 * chirp(t, 3.0, 500, -200, 0.25) * (1 + 0.3 * n.next()); });
}
Samples ambSchool() {  // an empty yard: wind, a far bell
    return bed(42, 1200, 1, [](double t, Noise&) { return 0.2 * bell(t - 2.5, midiHz(84), 1) * (t > 2.5 ? 1 : 0); });
}
Samples ambHospital() {  // an electric hum and a monitor's beep
    return bed(43, 300, 1, [](double t, Noise&) {
        const double hum = 0.06 * (std::sin(2 * kPi * 100 * t) + 0.5 * std::sin(2 * kPi * 200 * t));
        double beep = 0;
        for (double at : {1.0, 3.0, 5.0, 7.0}) beep += chirp(t, at, 1000, 0, 0.12);
        return hum + 0.12 * beep;
    });
}
Samples ambRestaurant() {  // a murmur of voices and the clink of plates
    return bed(44, 700, 3, [](double t, Noise& n) {
        return 0.12 * (chirp(t, 2.2, 4200, 0, 0.05) + chirp(t, 5.4, 3900, 0, 0.05)) +
               0.15 * n.next() * std::max(0.0, std::sin(2 * kPi * 2.5 * t)) * 0.3;
    });
}
Samples ambCity() {  // traffic: a deep rumble, a far horn
    return bed(45, 250, 2, [](double t, Noise&) { return 0.12 * (chirp(t, 5.0, 440, 0, 0.4) + chirp(t, 5.0, 554, 0, 0.4)); });
}

struct Sound {
    const char* file;
    Samples (*make)();
};

const Sound kSounds[] = {
    {"sniper.wav", sniper},
    {"rifle.wav", rifle},
    {"jetgun.wav", jetgun},
    {"missile.wav", missile},
    {"rocket.wav", rocket},
    {"enemy_shot.wav", enemyShot},
    {"impact.wav", impact},
    {"reload.wav", reload},
    {"empty.wav", empty},
    {"hit.wav", hit},
    {"zombie_hit.wav", zombieHit},
    {"zombie_death.wav", zombieDeath},
    {"hurt.wav", hurt},
    {"explosion.wav", explosion},
    {"drone_explosion.wav", droneExplosion},
    {"jet.wav", jet},
    {"button.wav", button},
    {"toggle.wav", toggle},
    {"back.wav", back},
    {"level.wav", level},
    {"slide.wav", slide},
    {"win.wav", win},
    {"fail.wav", fail},
    {"objective.wav", objective},
    {"checkpoint.wav", checkpoint},
    {"menu_theme.wav", menuTheme},
    {"amb_farm.wav", ambFarm},
    {"amb_town.wav", ambTown},
    {"amb_school.wav", ambSchool},
    {"amb_hospital.wav", ambHospital},
    {"amb_restaurant.wav", ambRestaurant},
    {"amb_city.wav", ambCity},
};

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
        std::fprintf(stderr, "usage: twinform-sfx OUTPUT_FOLDER | --list\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--list") == 0) {
        for (const Sound& s : kSounds) std::printf("%s\n", s.file);
        return 0;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Sound& s : kSounds) {
        if (!writeWav(dir / s.file, s.make())) {
            std::fprintf(stderr, "twinform-sfx: cannot write %s\n", (dir / s.file).c_str());
            return 1;
        }
    }
    return 0;
}
