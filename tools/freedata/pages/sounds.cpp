// Digitized sounds, made from noise, oscillators and filters: shots,
// doors, spoken shouts and death cries, pick-ups, the lift. 8-bit unsigned
// samples at the rate the sound manager plays them.
//
// The voices are spoken by a small formant synthesizer: a band-limited
// glottal buzz with jitter, breath and roughness runs through three
// resonators in series that glide from one vowel to the next, with noise
// bursts for the consonants. Each kind of enemy has its own speaker (pitch,
// vocal tract length, breath, roughness) and its own words.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

#include "freedata/art/canvas.h"
#include "freedata/pages/paint.h"
#include "sound/digi_map.h"
#include "sound/sound_ids.h"

namespace pages {

namespace {

constexpr double kRate = 7042.0;
constexpr double kPi = 3.14159265358979323846;
// The highest formant kept below the Nyquist frequency.
constexpr double kTopFormant = 0.45 * kRate;

// A two-pole resonator at a centre frequency and bandwidth, normalised to
// unity gain at 0 Hz so that several in series keep their balance.
struct Reso {
    double a1 = 0, a2 = 0, b0 = 1, y1 = 0, y2 = 0;
    void Tune(double f, double bw) {
        f = std::min(f, kTopFormant);
        const double r = std::exp(-kPi * bw / kRate);
        a1 = 2 * r * std::cos(2 * kPi * f / kRate);
        a2 = -r * r;
        b0 = 1 - a1 - a2;
    }
    double Step(double x) {
        const double y = b0 * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The first three formants of a vowel (Hz, for an adult man's voice).
struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel vA{730, 1090, 2440};   // "ah"
constexpr Vowel vO{570, 840, 2410};    // "oh"
constexpr Vowel vU{300, 870, 2240};    // "oo"
constexpr Vowel vE{530, 1840, 2480};   // "eh"
constexpr Vowel vI{270, 2290, 3010};   // "ee"
constexpr Vowel vAE{660, 1720, 2410};  // "a" as in "hat"
constexpr Vowel vUH{520, 1190, 2390};  // "uh"

Vowel Blend(const Vowel& a, const Vowel& b, double t) {
    return {a.f1 + (b.f1 - a.f1) * t, a.f2 + (b.f2 - a.f2) * t, a.f3 + (b.f3 - a.f3) * t};
}

// Consonants before or after a vowel.
enum class Cons { None, H, T, K, D, Sh, S, N };

// One syllable: its consonants, length, the vowel it glides through, its
// pitch (as multiples of the speaker's) at the start, the top and the end,
// where the top lies, how loud and how much it trembles.
struct Syl {
    Cons onset;
    double len;
    Vowel from, to;
    double p0, peak, p1;
    Cons coda = Cons::None;
    double loud = 1.0;
    double vibrato = 0.0;
    double peakAt = 0.3;
};

// Who speaks: pitch, the length of the vocal tract (formants scale by
// `tract`), how breathy and how rough the voice is.
struct Speaker {
    double f0, tract, breath, rough;
};

class Synth {
public:
    explicit Synth(uint32_t seed) : rng_(seed) {}
    std::vector<double> buf;

    void Ensure(size_t n) {
        if (buf.size() < n) buf.resize(n, 0.0);
    }
    double Noise() { return (rng_.Next() & 0xFFFF) / 32767.5 - 1.0; }
    double Unit() { return (rng_.Next() & 0xFFFFFF) / 16777216.0; }

    // A burst of noise through a lowpass that closes as it decays.
    void Bang(double at, double len, double amp, double bright, double decay) {
        const size_t s0 = size_t(at * kRate), n = size_t(len * kRate);
        Ensure(s0 + n);
        double lp = 0;
        for (size_t i = 0; i < n; ++i) {
            const double t = i / kRate;
            const double env = std::exp(-t * decay);
            const double k = std::clamp(bright * env + 0.05, 0.02, 1.0);
            lp += k * (Noise() - lp);
            buf[s0 + i] += amp * env * lp;
        }
    }
    // Noise through one resonator: hiss, scrape, the consonants. The
    // envelope rises for `attack` seconds and falls over the rest.
    void Band(double at, double len, double amp, double f0, double f1, double bw, double attack = 0.005) {
        const size_t s0 = size_t(at * kRate), n = size_t(len * kRate);
        Ensure(s0 + n);
        Reso r;
        for (size_t i = 0; i < n; ++i) {
            const double u = double(i) / n, t = i / kRate;
            r.Tune(f0 + (f1 - f0) * u, bw);
            const double env = std::min(1.0, t / attack) * (1 - u);
            buf[s0 + i] += amp * env * r.Step(Noise()) * 3.0;
        }
    }
    // A tone gliding from f0 to f1, with a shape: 0 sine, 1 saw, 2 square.
    void Tone(double at, double len, double f0, double f1, double amp, int shape, double attack = 0.005,
              double vibrato = 0) {
        const size_t s0 = size_t(at * kRate), n = size_t(len * kRate);
        Ensure(s0 + n);
        double ph = 0;
        for (size_t i = 0; i < n; ++i) {
            const double t = i / kRate, u = double(i) / n;
            double f = f0 + (f1 - f0) * u;
            f *= 1 + vibrato * std::sin(2 * kPi * 6 * t);
            ph += f / kRate;
            ph -= std::floor(ph);
            const double v = shape == 0 ? std::sin(2 * kPi * ph) : shape == 1 ? 2 * ph - 1 : (ph < 0.5 ? 1 : -1);
            const double env = std::min(1.0, t / attack) * std::pow(1 - u, 0.6);
            buf[s0 + i] += amp * env * v;
        }
    }
    // A rumble: low noise whose level shakes at `rate` Hz, for slides.
    void Rumble(double at, double len, double amp, double cutoff0, double cutoff1, double rate, double depth) {
        const size_t s0 = size_t(at * kRate), n = size_t(len * kRate);
        Ensure(s0 + n);
        double lp = 0, lp2 = 0;
        for (size_t i = 0; i < n; ++i) {
            const double u = double(i) / n, t = i / kRate;
            const double k = 2 * kPi * (cutoff0 + (cutoff1 - cutoff0) * u) / kRate;
            lp += k * (Noise() - lp);
            lp2 += k * (lp - lp2);
            const double shake = 1 - depth * (0.5 + 0.5 * std::sin(2 * kPi * rate * t + 3 * Unit() * depth));
            const double env = std::min(1.0, t / 0.04) * std::min(1.0, (1 - u) / 0.15);
            buf[s0 + i] += amp * env * shake * lp2 * 4.0;
        }
    }

    // A voiced sound: glottal buzz at pitch(u) through the vowel's
    // formants (formants(u)), with breath noise and roughness.
    template <class Pitch, class Formants>
    void Voiced(double at, double len, Pitch pitch, Formants formants, double amp, const Speaker& sp,
                double vibrato, double breathStart = 0.0) {
        const size_t s0 = size_t(at * kRate), n = size_t(len * kRate);
        Ensure(s0 + n);
        Reso r1, r2, r3;
        double ph = 0, tilt = 0, jitter = 0;
        int period = 0;
        for (size_t i = 0; i < n; ++i) {
            const double u = double(i) / n, t = i / kRate;
            double f = pitch(u) * (1 + jitter) * (1 + vibrato * std::sin(2 * kPi * 5.5 * t));
            f = std::clamp(f, 40.0, 1500.0);
            const double dt = f / kRate;
            ph += dt;
            if (ph >= 1) {
                ph -= 1;
                ++period;
                // Jitter: the next period wanders a little; a rough voice
                // wanders more.
                jitter = std::clamp(jitter * 0.6 + (Unit() - 0.5) * (0.02 + 0.08 * sp.rough), -0.08, 0.08);
            }
            // A band-limited sawtooth (the sharp edge softened over one
            // sample) stands for the glottal pulses.
            double saw = 2 * ph - 1;
            if (ph < dt) {
                const double x = ph / dt;
                saw -= x + x - x * x - 1;
            } else if (ph > 1 - dt) {
                const double x = (ph - 1) / dt;
                saw -= x * x + x + x + 1;
            }
            // Roughness: every other pulse is weaker, which puts a growl
            // an octave below the voice.
            const double pulse = -saw * (1 - sp.rough * 0.6 * (period & 1));
            tilt += 0.7 * (pulse - tilt);
            // Breath: noise, stronger while the glottis is open, and all of
            // the sound during an aspirated onset.
            const double aspirated = u < breathStart ? 1.0 : 0.0;
            const double breath = std::clamp(sp.breath + aspirated, 0.0, 1.0);
            const double src = tilt * (1 - breath) + breath * Noise() * (0.6 + 0.4 * (ph < 0.5));
            const Vowel v = formants(u);
            r1.Tune(v.f1 * sp.tract, 60 + 0.06 * v.f1);
            r2.Tune(v.f2 * sp.tract, 80 + 0.05 * v.f2);
            r3.Tune(v.f3 * sp.tract, 120 + 0.04 * v.f3);
            const double out = r3.Step(r2.Step(r1.Step(src)));
            const double env = std::min(1.0, t / 0.02) * std::min(1.0, (1 - u) / 0.2);
            buf[s0 + i] += amp * env * out;
        }
    }

    // Consonant noise at `at`: a burst for the stops, a longer hiss for
    // the fricatives. Returns its length.
    double Consonant(double at, Cons c, const Speaker& sp, double amp) {
        switch (c) {
        case Cons::None:
        case Cons::H: return 0;
        case Cons::T: Band(at, 0.025, amp * 0.35, 3000 * sp.tract, 2800 * sp.tract, 900, 0.002); return 0.03;
        case Cons::K: Band(at, 0.035, amp * 0.35, 1800 * sp.tract, 1600 * sp.tract, 600, 0.002); return 0.04;
        case Cons::D: Band(at, 0.018, amp * 0.25, 2400 * sp.tract, 2000 * sp.tract, 1200, 0.002); return 0.02;
        case Cons::Sh: Band(at, 0.11, amp * 0.3, 2300 * sp.tract, 2500 * sp.tract, 900, 0.03); return 0.1;
        case Cons::S: Band(at, 0.12, amp * 0.25, 3200, 3300, 500, 0.03); return 0.11;
        case Cons::N: {
            // A hum through the nose: low, muffled.
            const double base = sp.f0;
            Voiced(at, 0.07, [base](double) { return base; }, [](double) { return Vowel{280, 1500, 2500}; },
                   amp * 0.4, sp, 0.0);
            return 0.06;
        }
        }
        return 0;
    }

    // Spoken syllables one after another.
    void Say(double at, const Speaker& sp, std::initializer_list<Syl> syllables, double gap = 0.03) {
        for (const Syl& y : syllables) {
            at += Consonant(at, y.onset, sp, y.loud);
            const double base = sp.f0;
            auto pitch = [&y, base](double u) {
                // A smooth rise to the top and a smooth fall after it.
                const double k = y.peakAt <= 0 ? 1.0 : std::min(1.0, u / y.peakAt);
                const double rise = y.p0 + (y.peak - y.p0) * 0.5 * (1 - std::cos(kPi * k));
                if (u < y.peakAt) return base * rise;
                const double v = (u - y.peakAt) / std::max(1e-6, 1 - y.peakAt);
                return base * (y.peak + (y.p1 - y.peak) * 0.5 * (1 - std::cos(kPi * v)));
            };
            auto formants = [&y](double u) { return Blend(y.from, y.to, u); };
            const double breathy = y.onset == Cons::H ? 0.12 : 0.0;
            Voiced(at, y.len, pitch, formants, y.loud, sp, y.vibrato, breathy);
            at += y.len;
            at += Consonant(at - 0.01, y.coda, sp, y.loud * 0.8);
            at += gap;
        }
    }

    std::vector<uint8_t> Finish() {
        double top = 0, bottom = 0;
        for (double v : buf) {
            top = std::max(top, v);
            bottom = std::min(bottom, v);
        }
        // The swing from the lowest to the highest sample spans 40% of the
        // byte range: headroom for the mixer's resampling to the device
        // rate, whose interpolation overshoots the sharp edges of shots and
        // blasts, and a level that sits with the music.
        const double g = 0.8 / std::max(1e-9, top - bottom);
        std::vector<uint8_t> out(buf.size());
        for (size_t i = 0; i < buf.size(); ++i) {
            const double v = std::clamp(buf[i] * g, -1.0, 1.0);
            out[i] = static_cast<uint8_t>(std::clamp(int(std::lround(128 + 127 * v)), 0, 255));
        }
        if (out.empty()) out.push_back(128);
        return out;
    }

private:
    art::Rng rng_;
};

// The speakers.
constexpr Speaker rifleman{118, 1.0, 0.06, 0.08};
constexpr Speaker trooper{100, 0.94, 0.05, 0.12};
constexpr Speaker lieutenant{138, 1.05, 0.08, 0.05};
constexpr Speaker escapee{185, 1.12, 0.1, 0.02};
constexpr Speaker player{112, 0.98, 0.1, 0.1};
constexpr Speaker mutant{62, 0.82, 0.2, 0.55};
constexpr Speaker wraith{165, 1.0, 0.45, 0.0};
constexpr Speaker sovereign{72, 0.84, 0.3, 0.3};
constexpr Speaker hound{430, 1.45, 0.15, 0.25};
// The bosses: each a little different in pitch, size and roughness.
Speaker BossSpeaker(int logical) {
    const int k = logical % 7;
    return {78.0 + 7.0 * k, 0.84 + 0.025 * (logical % 5), 0.06 + 0.03 * (logical % 3), 0.12 + 0.05 * (logical % 4)};
}

void Shot(Synth& s, double at, double amp, double bright, double decay, double len = 0.3) {
    s.Bang(at, 0.012, amp * 1.2, 1.0, 20);
    s.Bang(at, len, amp, bright, decay);
    s.Tone(at, 0.06, 220, 60, amp * 0.5, 0);
}
void Chime(Synth& s, std::initializer_list<double> notes, double step, double len) {
    double at = 0;
    for (double f : notes) {
        s.Tone(at, len, f, f, 0.5, 0, 0.002);
        s.Tone(at, len * 0.7, f * 2, f * 2, 0.15, 0, 0.002);
        at += step;
    }
}

// The bosses' shouts and last words, one line each.
void BossAlert(Synth& s, int logical) {
    const Speaker sp = BossSpeaker(logical);
    switch (logical) {
    case soundJuggernautAlert:  // "HALT! DA!"
        s.Say(0, sp, {{Cons::H, 0.3, vA, vUH, 1.0, 1.4, 1.1, Cons::T, 1.0, 0.02}, {Cons::D, 0.3, vA, vA, 1.3, 1.5, 0.9}});
        break;
    case soundGatlingChiefAlert:  // "KOMM HER!"
        s.Say(0, sp, {{Cons::K, 0.22, vO, vUH, 1.1, 1.3, 1.0, Cons::N}, {Cons::H, 0.36, vE, vAE, 1.2, 1.6, 0.8}});
        break;
    case soundBombardierAlert:  // "SCHNELL!"
        s.Say(0, sp, {{Cons::Sh, 0.4, vE, vE, 1.3, 1.5, 0.95, Cons::None, 1.0, 0.03, 0.2}});
        break;
    case soundQuartermasterAlert:  // "WER DA? WER?"
        s.Say(0, sp, {{Cons::None, 0.2, vU, vE, 1.0, 1.2, 1.15}, {Cons::D, 0.22, vA, vA, 1.2, 1.35, 1.1},
                      {Cons::None, 0.3, vU, vE, 1.3, 1.6, 1.2}});
        break;
    case soundWardenAlert:  // "GEFANGENE!"
        s.Say(0, sp, {{Cons::K, 0.12, vUH, vE, 1.0, 1.1, 1.0}, {Cons::H, 0.24, vA, vA, 1.2, 1.4, 1.2, Cons::N},
                      {Cons::K, 0.25, vE, vUH, 1.1, 1.2, 0.8}});
        break;
    case soundImpostorAlert:  // "AH-HA!"
        s.Say(0, sp, {{Cons::None, 0.22, vA, vA, 1.4, 1.6, 1.3}, {Cons::H, 0.4, vA, vA, 1.1, 1.9, 1.0, Cons::None, 1.0, 0.04}});
        break;
    case soundAlchemistAlert:  // "EIN EINDRINGLING!"
        s.Say(0, sp, {{Cons::None, 0.2, vA, vI, 1.2, 1.4, 1.3, Cons::N}, {Cons::None, 0.14, vA, vI, 1.3, 1.4, 1.3, Cons::D},
                      {Cons::None, 0.16, vI, vI, 1.4, 1.5, 1.3, Cons::N}, {Cons::None, 0.22, vI, vI, 1.5, 1.8, 1.2}});
        break;
    case soundJailerAlert:  // "ZURUECK!"
        s.Say(0, sp, {{Cons::S, 0.14, vU, vU, 1.0, 1.1, 1.0}, {Cons::None, 0.32, vI, vU, 1.2, 1.5, 0.9, Cons::K}});
        break;
    case soundGrenadierAlert:  // "FEUER FREI!"
        s.Say(0, sp, {{Cons::H, 0.22, vO, vI, 1.1, 1.3, 1.2}, {Cons::H, 0.36, vA, vI, 1.3, 1.6, 0.9, Cons::None, 1.0, 0.03}});
        break;
    case soundColonelAlert:  // "ACHTUNG!"
        s.Say(0, sp, {{Cons::None, 0.18, vA, vA, 1.1, 1.3, 1.2, Cons::K}, {Cons::T, 0.34, vU, vU, 1.3, 1.5, 0.8, Cons::N}});
        break;
    default:
        s.Say(0, sp, {{Cons::H, 0.4, vA, vO, 1.0, 1.5, 0.9}});
        break;
    }
}

void BossDeath(Synth& s, int logical) {
    const Speaker sp = BossSpeaker(logical);
    const int k = logical % 4;
    // A word, then the long cry falling apart.
    static constexpr Vowel first[4] = {vE, vA, vO, vI};
    static constexpr Vowel last[4] = {vU, vO, vUH, vA};
    const Vowel v0 = first[k], v1 = last[(k + logical / 4) % 4];
    const double top = 1.5 + 0.15 * (logical % 3);
    s.Say(0, sp, {{Cons::None, 0.18 + 0.03 * k, v0, v0, 1.2, 1.3, 1.1, k == 2 ? Cons::N : Cons::None},
                  {k == 1 ? Cons::H : Cons::None, 0.9 + 0.08 * (logical % 5), vA, v1, 1.1, top, 0.35, Cons::None, 1.0,
                   0.04 + 0.01 * k, 0.2}});
}

void RiflemanDeath(Synth& s, int logical) {
    Speaker sp = rifleman;
    sp.f0 *= 0.9 + 0.04 * (logical % 6);
    sp.tract *= 0.96 + 0.02 * (logical % 4);
    switch (logical) {
    case soundRiflemanDeath1:  // "AAAH!"
        s.Say(0, sp, {{Cons::None, 0.6, vA, vO, 1.5, 2.0, 0.7, Cons::None, 1.0, 0.03, 0.15}});
        break;
    case soundRiflemanDeath2:  // "UGH - AH"
        s.Say(0, sp, {{Cons::None, 0.14, vUH, vUH, 1.0, 1.1, 0.9, Cons::K}, {Cons::H, 0.45, vA, vU, 1.4, 1.7, 0.6}});
        break;
    case soundRiflemanDeath3:  // "OH NEIN"
        s.Say(0, sp, {{Cons::None, 0.2, vO, vU, 1.3, 1.5, 1.2}, {Cons::N, 0.42, vA, vI, 1.5, 1.8, 0.8, Cons::N}});
        break;
    case soundRiflemanDeath4:  // "AIEEE!"
        s.Say(0, sp, {{Cons::None, 0.55, vA, vI, 1.8, 2.4, 1.3, Cons::None, 1.0, 0.05, 0.25}});
        break;
    case soundRiflemanDeath5:  // a groan, "UUUHH"
        s.Say(0, sp, {{Cons::None, 0.7, vUH, vU, 1.0, 1.1, 0.6, Cons::None, 1.0, 0.02, 0.1}});
        break;
    case soundRiflemanDeath6:  // "AH - AH - AAAH"
        s.Say(0, sp, {{Cons::None, 0.12, vA, vA, 1.6, 1.7, 1.5}, {Cons::None, 0.12, vA, vA, 1.7, 1.8, 1.6},
                      {Cons::H, 0.4, vA, vO, 1.8, 2.0, 0.7}}, 0.04);
        break;
    case soundRiflemanDeath7:  // "MUTTER!"
        s.Say(0, sp, {{Cons::N, 0.22, vU, vU, 1.4, 1.6, 1.4, Cons::T}, {Cons::None, 0.4, vE, vUH, 1.6, 1.7, 0.7}});
        break;
    case soundRiflemanDeath8:  // "ARGH!", rough
        sp.rough = 0.45;
        s.Say(0, sp, {{Cons::None, 0.5, vA, vA, 1.3, 1.5, 0.8, Cons::H, 1.0, 0.06, 0.2}});
        break;
    default:
        s.Say(0, sp, {{Cons::None, 0.5, vA, vO, 1.4, 1.8, 0.7}});
        break;
    }
}

std::vector<uint8_t> Make(int logical) {
    Synth s(art::Seed("digi", logical));
    switch (logical) {
        case soundWallBump: case soundSpareThud: case soundNothingToUse:
            s.Bang(0, 0.15, 1.0, 0.15, 30); s.Tone(0, 0.12, 110, 70, 0.6, 0); break;
        case soundNoWay:  // locked: a rattle of the handle
            for (int k = 0; k < 3; ++k) s.Bang(0.06 * k, 0.05, 0.8, 0.6, 60);
            s.Tone(0, 0.2, 180, 150, 0.3, 2); break;
        case soundVialThrow:  // a glass vial whirling away
            s.Band(0, 0.45, 0.6, 900, 2400, 400, 0.05); s.Tone(0.05, 0.35, 1400, 900, 0.15, 0, 0.02, 0.05); break;
        case soundBoltLaunch:  // a crackling bolt
            for (int k = 0; k < 6; ++k) s.Bang(0.05 * k, 0.05, 0.6, 0.9, 40);
            s.Tone(0, 0.4, 900, 200, 0.3, 2); break;
        case soundHeavyMissileLaunch: case soundMissileLaunch: {  // launches: a roaring whoosh
            const bool heavy = logical == soundHeavyMissileLaunch;
            s.Rumble(0, heavy ? 0.7 : 0.55, 0.8, 300, 1500, 0, 0);
            s.Band(0, heavy ? 0.6 : 0.45, 0.5, heavy ? 500 : 800, heavy ? 1600 : 2600, 700, 0.08);
            s.Tone(0, 0.4, heavy ? 160 : 300, heavy ? 70 : 120, 0.3, 1);
            break;
        }
        case soundPlayerDeath:  // "AAAH... uhh"
            s.Say(0, player, {{Cons::None, 0.7, vA, vO, 1.4, 1.8, 0.8, Cons::None, 1.0, 0.03, 0.2},
                              {Cons::H, 0.45, vUH, vU, 0.8, 0.85, 0.5}}, 0.1);
            break;
        case soundHoundDeath:  // yelps, each shorter and lower
            s.Say(0, hound, {{Cons::None, 0.14, vA, vU, 1.5, 1.7, 1.0}, {Cons::None, 0.12, vA, vU, 1.3, 1.4, 0.8},
                             {Cons::None, 0.22, vA, vU, 1.1, 1.2, 0.5}}, 0.04);
            break;
        case soundRareDeath:  // the rare comic cry: a falsetto "OOOH-EEE"
            s.Say(0, escapee, {{Cons::None, 0.3, vO, vU, 1.6, 2.0, 1.8}, {Cons::H, 0.35, vI, vI, 2.2, 2.6, 1.2}});
            break;
        case soundHoundBark:  // two barks
            s.Say(0, hound, {{Cons::H, 0.13, vA, vUH, 0.9, 1.05, 0.7}, {Cons::H, 0.15, vA, vUH, 0.95, 1.1, 0.65}}, 0.08);
            break;
        case soundHoundBite:  // a snap and a snarl
            s.Bang(0, 0.06, 1.0, 0.9, 40);
            {
                Speaker snarl = hound;
                snarl.f0 = 180;
                snarl.rough = 0.6;
                s.Say(0.05, snarl, {{Cons::None, 0.22, vUH, vA, 1.0, 1.1, 0.9}});
            }
            break;
        case soundGatlingShot: for (int k = 0; k < 4; ++k) Shot(s, 0.055 * k, 0.8, 0.8, 28, 0.12); break;
        case soundHandgunShot: Shot(s, 0, 1.0, 0.8, 14); break;
        case soundAutoGunShot: for (int k = 0; k < 2; ++k) Shot(s, 0.08 * k, 0.9, 0.8, 20, 0.18); break;
        case soundEnemyShot: Shot(s, 0, 1.0, 0.5, 9, 0.4); s.Bang(0.12, 0.3, 0.3, 0.1, 6); break;
        case soundHeavyShot: for (int k = 0; k < 3; ++k) Shot(s, 0.06 * k, 0.9, 0.7, 22, 0.14); break;
        case soundTrooperShot: for (int k = 0; k < 2; ++k) Shot(s, 0.11 * k, 0.9 - 0.2 * k, 0.6, 16, 0.2); break;
        case soundStab:  // knife: a swish
            s.Band(0, 0.2, 0.7, 1200, 3000, 800, 0.08); s.Tone(0, 0.2, 1800, 900, 0.15, 0); break;
        case soundDoorOpening:
            // The latch clicks, the door slides aside with a rising scrape
            // and knocks softly against its stop.
            s.Bang(0, 0.03, 1.0, 1.0, 80);
            s.Rumble(0.05, 0.5, 0.5, 120, 420, 18, 0.5);
            s.Tone(0.05, 0.5, 70, 120, 0.3, 1, 0.1);
            s.Bang(0.55, 0.08, 0.5, 0.25, 45);
            break;
        case soundDoorClosing:
            // The door slides back with a falling scrape and slams shut.
            s.Rumble(0, 0.42, 0.45, 380, 160, 22, 0.4);
            s.Tone(0, 0.42, 110, 70, 0.25, 1, 0.05);
            s.Bang(0.42, 0.25, 1.0, 0.35, 14);
            s.Tone(0.42, 0.3, 65, 45, 0.8, 0, 0.002);
            break;
        case soundPushWall:
            // Stone grinding over stone: a long, uneven drag with crunches
            // where it catches.
            s.Rumble(0, 1.3, 0.7, 90, 60, 3.5, 0.7);
            s.Tone(0, 1.3, 48, 42, 0.35, 1, 0.2);
            for (int k = 0; k < 7; ++k) s.Bang(0.12 + 0.17 * k + 0.03 * (k % 3), 0.06, 0.5, 0.6, 50);
            break;
        case soundLiftSwitch:  // lift switch: a clunk and the cabin's hum
            s.Bang(0, 0.1, 1.0, 0.4, 40);
            s.Tone(0.08, 0.9, 90, 110, 0.4, 2, 0.1); break;
        case soundCarryOver: s.Tone(0, 2.0, 80, 160, 0.5, 1, 0.3); s.Tone(0, 2.0, 120, 240, 0.3, 0, 0.3); break;
        case soundKeyPickUp: Chime(s, {1320, 1760}, 0.06, 0.2); break;
        case soundAutoGunPickUp: case soundClipPickUp: case soundAmmoCratePickUp:
            s.Bang(0, 0.06, 0.8, 0.7, 50); s.Bang(0.08, 0.06, 0.8, 0.7, 50);
            if (logical == soundAutoGunPickUp) Chime(s, {660, 880}, 0.1, 0.2);
            if (logical == soundAmmoCratePickUp) s.Bang(0.16, 0.1, 0.9, 0.3, 30);
            break;
        case soundFoodPickUp: for (int k = 0; k < 3; ++k) s.Bang(0.1 * k, 0.08, 0.6, 0.3, 30); break;
        case soundMedkitPickUp: Chime(s, {523, 659, 784}, 0.07, 0.25); break;
        case soundCupPickUp: Chime(s, {880}, 0.1, 0.25); break;
        case soundChalicePickUp: Chime(s, {880, 1175}, 0.08, 0.25); break;
        case soundCasketPickUp: Chime(s, {880, 1109, 1319}, 0.07, 0.25); break;
        case soundCrownPickUp: Chime(s, {659, 880, 1109, 1319, 1760}, 0.07, 0.3); break;
        case soundGatlingPickUp: Chime(s, {392, 523, 659, 784, 1047}, 0.08, 0.35); break;
        case soundExtraLife: Chime(s, {523, 659, 784, 1047, 784, 1047}, 0.1, 0.3); break;
        case soundScrapsPickUp:  // gulping down scraps: "mm-mm"
            s.Say(0, player, {{Cons::N, 0.12, vUH, vUH, 1.0, 1.1, 1.0}, {Cons::N, 0.16, vUH, vU, 1.1, 1.3, 0.9}}, 0.05);
            break;
        case soundSovereignBreath:  // two heavy breaths
            for (int k = 0; k < 2; ++k) s.Band(0.35 * k, 0.3, 0.6, 500 - 100 * k, 900 - 200 * k, 600, 0.12);
            break;
        case soundFlameLaunch: s.Bang(0, 0.6, 0.9, 0.25, 4); s.Band(0, 0.6, 0.4, 1500, 700, 1200, 0.05); break;
        case soundJuggernautClank: s.Bang(0, 0.15, 0.8, 0.9, 25); s.Tone(0, 0.25, 420, 410, 0.4, 2); s.Tone(0, 0.25, 613, 600, 0.3, 0); break;
        case soundMissileBlast:
            s.Bang(0, 1.0, 1.0, 0.5, 4); s.Tone(0, 0.5, 90, 30, 0.8, 0); break;
        case soundWraithWail:  // a ghost's moan: "OOOO-AAAH"
            s.Say(0, wraith, {{Cons::None, 0.95, vU, vA, 0.8, 1.3, 0.7, Cons::None, 1.0, 0.06, 0.5}});
            break;
        case soundSovereignAlert:  // a deep, breathing "HAAAA"
            s.Say(0, sovereign, {{Cons::H, 0.8, vA, vO, 0.9, 1.2, 0.8, Cons::None, 1.0, 0.04, 0.4}});
            break;
        // Alerts: soldiers shouting.
        case soundRiflemanAlert:  // "HALT!"
            s.Say(0, rifleman, {{Cons::H, 0.34, vA, vUH, 1.05, 1.45, 1.1, Cons::T}});
            break;
        case soundTrooperAlert:  // "HEY DA!"
            s.Say(0, trooper, {{Cons::H, 0.16, vE, vI, 1.1, 1.25, 1.05}, {Cons::D, 0.26, vA, vA, 1.2, 1.45, 0.9}});
            break;
        case soundLieutenantAlert:  // "ATTACKE!"
            s.Say(0, lieutenant, {{Cons::None, 0.12, vA, vA, 1.0, 1.1, 1.05, Cons::T}, {Cons::None, 0.2, vAE, vA, 1.3, 1.5, 1.2, Cons::K},
                                  {Cons::None, 0.16, vE, vUH, 1.2, 1.25, 0.9}});
            break;
        case soundJuggernautAlert: case soundGatlingChiefAlert: case soundBombardierAlert:
        case soundQuartermasterAlert: case soundWardenAlert:
        case soundImpostorAlert: case soundAlchemistAlert: case soundJailerAlert: case soundGrenadierAlert:
        case soundColonelAlert:
            BossAlert(s, logical); break;
        case soundEscapeeShout:  // "HILFE!"
            s.Say(0, escapee, {{Cons::H, 0.22, vI, vI, 1.3, 1.5, 1.4}, {Cons::H, 0.3, vE, vUH, 1.5, 1.8, 1.0}});
            break;
        // Death cries: soldiers higher and shorter, bosses long and deep.
        case soundRiflemanDeath1: case soundRiflemanDeath2: case soundRiflemanDeath3: case soundRiflemanDeath4:
        case soundRiflemanDeath5: case soundRiflemanDeath6: case soundRiflemanDeath7: case soundRiflemanDeath8:
            RiflemanDeath(s, logical); break;
        case soundTrooperDeath:  // "OOOH..."
            s.Say(0, trooper, {{Cons::None, 0.65, vO, vU, 1.4, 1.7, 0.6, Cons::None, 1.0, 0.04, 0.2}});
            break;
        case soundLieutenantDeath:  // "NEEEIN!"
            s.Say(0, lieutenant, {{Cons::N, 0.6, vE, vI, 1.5, 2.0, 0.8, Cons::N, 1.0, 0.03, 0.3}});
            break;
        case soundAbominationDeath:  // a wet growl that sinks away
            s.Say(0, mutant, {{Cons::None, 0.85, vUH, vO, 1.3, 1.5, 0.6, Cons::None, 1.0, 0.08, 0.15}});
            break;
        case soundTyrantDeath: case soundSovereignDeath: {  // the last, deep words of the rulers
            Speaker sp = sovereign;
            if (logical == soundTyrantDeath) {
                sp.f0 = 84;
                sp.tract = 0.88;
            }
            s.Say(0, sp, {{Cons::None, 0.25, vE, vE, 1.2, 1.3, 1.2, Cons::N}, {Cons::None, 1.0, vA, vU, 1.2, 1.6, 0.4, Cons::None, 1.0, 0.05, 0.2}});
            break;
        }
        default:  // the other bosses' last words
            BossDeath(s, logical); break;
    }
    return s.Finish();
}

}  // namespace

std::vector<std::vector<uint8_t>> BuildDigiSounds(const LayoutInfo& layout) {
    // The sounds the edition registers decide how many there are; every
    // index up to the highest gets the sound it stands for in the full game.
    // The sound manager's own tables: which logical sound each digitized
    // sound stands for, and which ones the edition registers.
    const DigiSoundTables all = DigiSoundTablesFor(layout.secondGame, false, false);
    const DigiSoundTables registered = DigiSoundTablesFor(layout.secondGame, layout.shareware, layout.demoEdition);
    const std::span<const DigiSoundRow> full[] = {all.first, all.second};
    const std::span<const DigiSoundRow> used[] = {registered.first, registered.second};
    int count = 0;
    for (std::span<const DigiSoundRow> table : used)
        for (const DigiSoundRow& r : table) count = std::max(count, r.digi + 1);
    std::vector<std::vector<uint8_t>> sounds;
    for (int d = 0; d < count; ++d) {
        int logical = -1;
        for (std::span<const DigiSoundRow> table : full)
            for (const DigiSoundRow& r : table)
                if (logical < 0 && r.digi == d) logical = r.sound;
        sounds.push_back(Make(logical < 0 ? soundSpareThud : logical));
    }
    return sounds;
}

}  // namespace pages
