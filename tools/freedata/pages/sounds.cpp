// Digitized sounds, made from noise, oscillators and filters: shots,
// doors, shouts and death cries, pick-ups, the lift. 8-bit unsigned
// samples at the rate the sound manager plays them.
#include <algorithm>
#include <cmath>
#include <set>

#include "freedata/art/canvas.h"
#include "freedata/pages/paint.h"
#include "sound/digi_map.h"
#include "sound/sound_ids.h"

namespace pages {

namespace {

constexpr double kRate = 7042.0;
constexpr double kPi = 3.14159265358979323846;

// Collects one sound in buf. The generators add to what is there at a start time in seconds, so
// layers may overlap and their order affects only which noise values they draw. Finish then scales
// the sum, which means amplitudes matter only relative to each other within one sound.
class Synth {
public:
    explicit Synth(uint32_t seed) : rng_(seed) {}
    std::vector<double> buf;

    // The buffer only ever grows, and new samples are silence, so a later short layer can't cut
    // off an earlier long one.
    void Ensure(size_t n) {
        if (buf.size() < n) buf.resize(n, 0.0);
    }
    // Maps the low 16 bits onto -1 to 1: 0 gives -1 and 65535 gives 1.
    double Noise() { return (rng_.Next() & 0xFFFF) / 32767.5 - 1.0; }

    // A burst of noise through a lowpass that closes as it decays.
    void Bang(double at, double len, double amp, double bright, double decay) {
        size_t s0 = size_t(at * kRate), n = size_t(len * kRate);
        Ensure(s0 + n);
        double lp = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = i / kRate;
            double env = std::exp(-t * decay);
            // The filter's opening follows the envelope. With bright = 0.8 it starts at 0.85,
            // nearly raw noise, and is down to 0.13 once the envelope has fallen to 0.1, which
            // leaves a dull rumble.
            double k = std::clamp(bright * env + 0.05, 0.02, 1.0);
            lp += k * (Noise() - lp);
            buf[s0 + i] += amp * env * lp;
        }
    }
    // A tone gliding from f0 to f1, with a shape: 0 sine, 1 saw, 2 square.
    void Tone(double at, double len, double f0, double f1, double amp, int shape, double attack = 0.005,
              double vibrato = 0) {
        size_t s0 = size_t(at * kRate), n = size_t(len * kRate);
        Ensure(s0 + n);
        double ph = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = i / kRate, u = double(i) / n;
            double f = f0 + (f1 - f0) * u;
            f *= 1 + vibrato * std::sin(2 * kPi * 6 * t);
            // The phase is summed sample by sample, so it stays continuous while the pitch glides.
            // It is kept within 0 to 1 because the saw and square shapes read it directly.
            ph += f / kRate;
            ph -= std::floor(ph);
            double v = shape == 0 ? std::sin(2 * kPi * ph) : shape == 1 ? 2 * ph - 1 : (ph < 0.5 ? 1 : -1);
            // A short rise avoids a click at the start, and the power curve brings the tone down
            // to silence at its end. The attack must be above 0, since the first sample divides 0
            // by it.
            double env = std::min(1.0, t / attack) * std::pow(1 - u, 0.6);
            buf[s0 + i] += amp * env * v;
        }
    }
    // A voice: buzzing pitch through two formant resonators, with a pitch
    // curve p(u) in Hz over the length.
    template <class Curve>
    void Voice(double at, double len, Curve pitch, double amp, double f1, double f2, double rough) {
        size_t s0 = size_t(at * kRate), n = size_t(len * kRate);
        Ensure(s0 + n);
        double ph = 0;
        // Both resonators are fed the same source and their outputs summed, the second at 0.6.
        // Their frequencies set the vowel, independently of the pitch.
        Reso r1(f1, 90), r2(f2, 140);
        for (size_t i = 0; i < n; ++i) {
            double u = double(i) / n, t = i / kRate;
            double f = pitch(u) * (1 + 0.02 * std::sin(2 * kPi * 7 * t));
            ph += f / kRate;
            ph -= std::floor(ph);
            double src = (2 * ph - 1) + rough * Noise();
            // The voice fades in over 30 ms and fades out over its last quarter.
            double env = std::min(1.0, t / 0.03) * std::min(1.0, (1 - u) / 0.25);
            buf[s0 + i] += amp * env * (r1.Step(src) + 0.6 * r2.Step(src)) * 0.25;
        }
    }
    std::vector<uint8_t> Finish(double gain = 1.0) {
        // The tiny starting value prevents a division by zero when the buffer is empty or silent.
        double peak = 1e-9;
        for (double v : buf) peak = std::max(peak, std::fabs(v));
        // Headroom for the mixer's resampling to the device rate, whose
        // interpolation overshoots the sharp edges of shots and blasts.
        double g = gain / peak * 0.72;
        std::vector<uint8_t> out(buf.size());
        for (size_t i = 0; i < buf.size(); ++i) {
            double v = std::clamp(buf[i] * g, -1.0, 1.0);
            // Silence sits at 128. With the default gain the loudest sample lands at 0.72 of full
            // scale, so a positive peak becomes 219 and a negative one 37.
            out[i] = static_cast<uint8_t>(std::clamp(int(std::lround(128 + 127 * v)), 0, 255));
        }
        // The result is never empty: a sound without samples becomes a single one of silence.
        if (out.empty()) out.push_back(128);
        return out;
    }

private:
    // A two-pole resonator that rings at f. The bandwidth sets the pole radius r, which stays
    // below 1 for a positive bw, so the ringing dies away; a narrower band rings longer.
    struct Reso {
        double a1, a2, b0, y1 = 0, y2 = 0;
        Reso(double f, double bw) {
            double r = std::exp(-kPi * bw / kRate);
            a1 = 2 * r * std::cos(2 * kPi * f / kRate);
            a2 = -r * r;
            b0 = 1 - r;
        }
        double Step(double x) {
            double y = b0 * x + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    art::Rng rng_;
};

// The pitch swells and then sinks below where it began. With base 170 it starts at 170 Hz, passes
// about 207 halfway and ends at 136. A higher vowel moves both formants up.
void Shout(Synth& s, double base, double len, double vowel) {
    s.Voice(0, len, [&](double u) { return base * (1 + 0.35 * std::sin(u * kPi)) * (1 - 0.2 * u); }, 1.0,
            600 + 300 * vowel, 1100 + 600 * vowel, 0.15);
}
// The pitch falls throughout, apart from a slight wobble: base 240 runs from 384 Hz down to about
// 168. The wobble depends on u, so longer cries waver more slowly.
void Cry(Synth& s, double base, double len, double vowel, double rough) {
    s.Voice(0, len, [&](double u) { return base * (1.6 - 0.9 * u) * (1 + 0.06 * std::sin(u * 40)); }, 1.0,
            700 + 250 * vowel, 1200 + 500 * vowel, rough);
}
// Three layers start together: a 12 ms crack of bright noise, the body that decay and len shape,
// and a low thump falling from 220 to 60 Hz.
void Shot(Synth& s, double at, double amp, double bright, double decay, double len = 0.3) {
    s.Bang(at, 0.012, amp * 1.2, 1.0, 20);
    s.Bang(at, len, amp, bright, decay);
    s.Tone(at, 0.06, 220, 60, amp * 0.5, 0);
}
// When step is shorter than len the notes ring into each other. Each has a quieter, shorter octave
// above it, which gives the bell-like start.
void Chime(Synth& s, std::initializer_list<double> notes, double step, double len) {
    double at = 0;
    for (double f : notes) {
        s.Tone(at, len, f, f, 0.5, 0, 0.002);
        s.Tone(at, len * 0.7, f * 2, f * 2, 0.15, 0, 0.002);
        at += step;
    }
}

std::vector<uint8_t> Make(int logical) {
    // The noise is seeded from the logical number, not from the clock or from sounds made before.
    Synth s(art::Seed("digi", logical));
    switch (logical) {
        case soundWallBump: case soundSpareThud: case soundNothingToUse:
            s.Bang(0, 0.15, 1.0, 0.15, 30); s.Tone(0, 0.12, 110, 70, 0.6, 0); break;
        case soundNoWay:  // locked: a rattle of the handle
            for (int k = 0; k < 3; ++k) s.Bang(0.06 * k, 0.05, 0.8, 0.6, 60);
            s.Tone(0, 0.2, 180, 150, 0.3, 2); break;
        case soundVialThrow: case soundBoltLaunch: case soundHeavyMissileLaunch:
        case soundMissileLaunch:  // launches: a whoosh
            // The comparison counts as 0 or 1, so the heavy missile's whoosh lasts 0.6 s and the
            // others 0.5 s. The three bursts coincide and differ in brightness.
            for (int k = 0; k < 3; ++k) s.Bang(0, 0.5 + 0.1 * (logical == soundHeavyMissileLaunch), 0.5, 0.2 + 0.1 * k, 5);
            {
                const bool bolt = logical == soundBoltLaunch;
                s.Tone(0, 0.4, bolt ? 900 : 300, bolt ? 200 : 120, 0.3, bolt ? 2 : 1);
            }
            break;
        case soundPlayerDeath: Cry(s, 240, 1.1, 0.3, 0.25); break;
        case soundHoundDeath: case soundRareDeath:  // hound's death yelp
            s.Voice(0, 0.45, [](double u) { return 700 - 450 * u; }, 1.0, 900, 1700, 0.1); break;
        case soundHoundBark:  // bark
            for (int k = 0; k < 2; ++k) s.Voice(0.22 * k, 0.16, [](double u) { return 420 - 200 * u; }, 1.0, 700, 1400, 0.4);
            break;
        case soundHoundBite:  // bite: a snap
            s.Bang(0, 0.08, 1.0, 0.9, 40); s.Voice(0.05, 0.2, [](double u) { return 300 - 100 * u; }, 0.6, 600, 1200, 0.6); break;
        // Shots 0.055 s apart, each lasting 0.12 s, overlap into one burst of about 0.29 s.
        case soundGatlingShot: for (int k = 0; k < 4; ++k) Shot(s, 0.055 * k, 0.8, 0.8, 28, 0.12); break;
        case soundHandgunShot: Shot(s, 0, 1.0, 0.8, 14); break;
        case soundAutoGunShot: for (int k = 0; k < 2; ++k) Shot(s, 0.08 * k, 0.9, 0.8, 20, 0.18); break;
        case soundEnemyShot: Shot(s, 0, 1.0, 0.65, 11, 0.35); break;
        case soundHeavyShot: for (int k = 0; k < 3; ++k) Shot(s, 0.06 * k, 0.9, 0.7, 22, 0.14); break;
        case soundTrooperShot: for (int k = 0; k < 2; ++k) Shot(s, 0.07 * k, 0.9, 0.75, 18, 0.16); break;
        case soundStab:  // knife: a swish
            s.Bang(0, 0.22, 0.7, 0.5, 10); s.Tone(0, 0.2, 1800, 900, 0.15, 0); break;
        case soundDoorOpening: case soundDoorClosing: {  // doors: a rumbling slide ending in a thump
            bool open = logical == soundDoorOpening;
            s.Bang(0, 0.55, 0.45, 0.08, 1.5);
            s.Tone(0, 0.55, open ? 70 : 90, open ? 95 : 60, 0.35, 1);
            // The thump comes at the start when opening and at 0.5 s when closing, where it
            // outlasts the slide slightly.
            s.Bang(open ? 0.0 : 0.5, 0.12, 0.9, 0.3, 35);
            break;
        }
        case soundPushWall:  // push wall: stone grinding
            for (int k = 0; k < 4; ++k) s.Bang(0.2 * k, 0.35, 0.5, 0.12, 3);
            s.Tone(0, 1.0, 55, 50, 0.4, 1); break;
        case soundLiftSwitch:  // lift switch: a clunk and the cabin's hum
            s.Bang(0, 0.1, 1.0, 0.4, 40);
            s.Tone(0.08, 0.9, 90, 110, 0.4, 2, 0.1); break;
        // The two tones keep a ratio of 2 to 3 while both climb an octave, and fade in over 0.3 s.
        case soundCarryOver: s.Tone(0, 2.0, 80, 160, 0.5, 1, 0.3); s.Tone(0, 2.0, 120, 240, 0.3, 0, 0.3); break;
        case soundKeyPickUp: Chime(s, {1320, 1760}, 0.06, 0.2); break;
        case soundAutoGunPickUp: case soundClipPickUp: case soundAmmoCratePickUp:
            s.Bang(0, 0.06, 0.8, 0.7, 50); s.Bang(0.08, 0.06, 0.8, 0.7, 50);
            if (logical == soundAutoGunPickUp) Chime(s, {660, 880}, 0.1, 0.2);
            break;
        case soundFoodPickUp: for (int k = 0; k < 3; ++k) s.Bang(0.1 * k, 0.08, 0.6, 0.3, 30); break;
        case soundMedkitPickUp: Chime(s, {523, 659, 784}, 0.07, 0.25); break;
        case soundCupPickUp: Chime(s, {880}, 0.1, 0.25); break;
        case soundChalicePickUp: Chime(s, {880, 1175}, 0.08, 0.25); break;
        case soundCasketPickUp: Chime(s, {880, 1109, 1319}, 0.07, 0.25); break;
        case soundCrownPickUp: Chime(s, {659, 880, 1109, 1319, 1760}, 0.07, 0.3); break;
        case soundGatlingPickUp: Chime(s, {392, 523, 659, 784, 1047}, 0.08, 0.35); break;
        case soundExtraLife: Chime(s, {523, 659, 784, 1047, 784, 1047}, 0.1, 0.3); break;
        case soundScrapsPickUp: s.Voice(0, 0.3, [](double u) { return 150 + 80 * u; }, 0.8, 400, 900, 0.8); break;
        case soundSovereignBreath: for (int k = 0; k < 2; ++k) s.Bang(0.3 * k, 0.3, 0.6, 0.1, 4); break;
        case soundFlameLaunch: s.Bang(0, 0.6, 0.9, 0.25, 4); s.Tone(0, 0.6, 60, 40, 0.3, 1); break;
        case soundJuggernautClank: s.Bang(0, 0.15, 0.8, 0.9, 25); s.Tone(0, 0.25, 420, 410, 0.4, 2); s.Tone(0, 0.25, 613, 600, 0.3, 0); break;
        case soundMissileBlast:
            s.Bang(0, 1.0, 1.0, 0.5, 4); s.Tone(0, 0.5, 90, 30, 0.8, 0); break;
        case soundWraithWail: case soundSovereignAlert:  // ghostly moans
            s.Voice(0, 0.9, [](double u) { return 130 + 40 * std::sin(u * 9); }, 1.0, 500, 900, 0.05); break;
        // Alerts: soldiers and bosses shouting.
        case soundRiflemanAlert: Shout(s, 170, 0.42, 0.4); break;
        case soundTrooperAlert: Shout(s, 150, 0.4, 0.8); break;
        case soundLieutenantAlert: Shout(s, 200, 0.38, 0.1); break;
        case soundJuggernautAlert: case soundGatlingChiefAlert: case soundBombardierAlert:
        case soundQuartermasterAlert: case soundWardenAlert:
            // The remainders spread pitch and vowel by sound number, so the voices differ without
            // a row of settings for each. Here the base runs from 95 to 123 Hz.
            Shout(s, 95 + 7 * (logical % 5), 0.6, 0.3 + 0.1 * (logical % 3)); break;
        case soundImpostorAlert: case soundAlchemistAlert: case soundJailerAlert: case soundGrenadierAlert:
        case soundColonelAlert:
            Shout(s, 120 + 9 * (logical % 6), 0.55, 0.2 * (logical % 4)); break;
        case soundEscapeeShout: Shout(s, 260, 0.5, 0.6); break;
        // Death cries: soldiers higher and shorter, bosses long and deep.
        case soundRiflemanDeath1: case soundRiflemanDeath2: case soundRiflemanDeath3: case soundRiflemanDeath4:
        case soundRiflemanDeath5: case soundRiflemanDeath6: case soundRiflemanDeath7: case soundRiflemanDeath8:
            // The death cries vary in pitch (190 to 268 Hz), length (0.6 to 0.76 s) and vowel
            // through three different remainders.
            Cry(s, 190 + 13 * (logical % 7), 0.6 + 0.04 * (logical % 5), 0.15 * (logical % 6), 0.2); break;
        case soundTrooperDeath: Cry(s, 170, 0.65, 0.7, 0.2); break;
        case soundLieutenantDeath: Cry(s, 210, 0.6, 0.2, 0.15); break;
        case soundAbominationDeath: Cry(s, 120, 0.8, 0.5, 0.5); break;
        // Any number without a case of its own lands here, so a newly added sound is a deep death
        // cry until it gets one.
        default:  // the bosses' last words
            Cry(s, 90 + 6 * (logical % 9), 1.2, 0.12 * (logical % 5), 0.3); break;
    }
    return s.Finish();
}

}  // namespace

std::vector<std::vector<uint8_t>> BuildDigiSounds(const LayoutInfo& layout) {
    // The sounds the edition registers decide how many there are; every
    // index up to the highest gets the sound it stands for in the full game.
    // The sound manager's own tables: which logical sound each digitized
    // sound stands for, and which ones the edition registers.
    std::vector<DigiSoundRow> full, used;
    auto add = [](std::vector<DigiSoundRow>& to, std::span<const DigiSoundRow> table) {
        to.insert(to.end(), table.begin(), table.end());
    };
    const DigiSoundTables all = DigiSoundTablesFor(layout.secondGame, false, false);
    const DigiSoundTables registered = DigiSoundTablesFor(layout.secondGame, layout.shareware, layout.demoEdition);
    add(full, all.first);
    add(full, all.second);
    add(used, registered.first);
    add(used, registered.second);
    // The count is the highest registered index plus one, not the number of rows: indices 0, 1 and
    // 5 give 6 sounds. With no rows the result is empty.
    int count = 0;
    for (const DigiSoundRow& r : used) count = std::max(count, r.digi + 1);
    std::vector<std::vector<uint8_t>> sounds;
    for (int d = 0; d < count; ++d) {
        int logical = -1;
        for (const DigiSoundRow& r : full)
            if (r.digi == d) {
                // The first match wins, and rows of the first table come before those of the
                // second.
                logical = r.sound;
                break;
            }
        // A sound's position in the list is its digitized index, so a gap must be filled, here
        // with a thud, or later sounds would shift down.
        sounds.push_back(Make(logical < 0 ? soundSpareThud : logical));
    }
    return sounds;
}

}  // namespace pages
