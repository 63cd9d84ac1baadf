// What every logical sound is and the pitch contour that both effect
// devices play of it. One contour per sound keeps the PC-speaker and the FM
// versions of a sound alike.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "freedata/audio/audio_parts.h"
#include "sound/sound_ids.h"

namespace {

struct Entry {
    SoundKind kind;
    double pitch;
    Voice voice = Voice::None;
};

// The logical sounds by their use in the game and the menus.
Entry EntryOf(int id) {
    using K = SoundKind;
    using V = Voice;
    switch (id) {
    case soundWallBump: return {K::Bump, 90};
    case soundWraithWail: return {K::Alert, 330, V::Wraith};  // the wraith's wail
    case soundMenuMove: return {K::MenuMove, 1100};
    case soundMenuStep: return {K::MenuStep, 800};
    case soundNoWay: return {K::Refuse, 120};
    case soundVialThrow: return {K::Launch, 500};  // a vial thrown
    case soundPlayerDeath: return {K::PlayerDeath, 300, V::Player};
    case soundHoundDeath: return {K::Death, 520, V::Hound};  // a hound's yelp
    case soundGatlingShot: return {K::Gatling, 900};
    case soundKeyPickUp: return {K::KeyPickup, 1300};
    case soundDoorOpening: return {K::DoorOpen, 90};
    case soundDoorClosing: return {K::DoorClose, 80};
    case soundNothingToUse: return {K::NothingToUse, 300};
    case soundRiflemanAlert: return {K::Alert, 190, V::Rifleman};
    case soundRiflemanDeath2: return {K::Death, 220, V::Rifleman};
    case soundStab: return {K::Knife, 1800};
    case soundHandgunShot: return {K::Handgun, 700};
    case soundRiflemanDeath3: return {K::Death, 200, V::Rifleman};
    case soundAutoGunShot: return {K::AutoGun, 800};
    case soundMenuBind: return {K::MenuBind, 1500};
    case soundRiflemanDeath1: return {K::Death, 245, V::Rifleman};
    case soundAutoGunPickUp: return {K::WeaponPickup, 600};
    case soundClipPickUp: return {K::AmmoPickup, 900};
    case soundMenuConfirm: return {K::MenuConfirm, 880};
    case soundFoodPickUp: return {K::HealthSmall, 350};
    case soundMedkitPickUp: return {K::HealthBig, 520};
    case soundCupPickUp: return {K::Treasure, 1};
    case soundChalicePickUp: return {K::Treasure, 2};
    case soundCasketPickUp: return {K::Treasure, 3};
    case soundGatlingPickUp: return {K::GatlingPickup, 440};
    case soundMenuBack: return {K::MenuBack, 880};
    case soundLiftSwitch: return {K::LiftSwitch, 400};
    case soundHoundBark: return {K::Bark, 480, V::Hound};
    case soundTallyTick: return {K::TallyTick, 1400};
    case soundTallyDone: return {K::TallyDone, 660};
    case soundExtraLife: return {K::ExtraLife, 520};
    case soundCrownPickUp: return {K::Treasure, 4};
    case soundPushWall: return {K::PushWall, 70};
    case soundTallyNone: return {K::TallyZero, 330};
    case soundTallyPerfect: return {K::TallyPerfect, 520};
    case soundGatlingChiefDeath: return {K::BossDeath, 150, V::Brute};
    case soundTrooperAlert: return {K::Alert, 205, V::Trooper};
    case soundAbominationDeath: return {K::Death, 140, V::Mutant};
    case soundJuggernautAlert: return {K::BossAlert, 110, V::Brute};
    case soundTyrantDeath: return {K::BossDeath, 120, V::Sovereign};
    case soundGatlingChiefAlert: return {K::BossAlert, 140, V::Brute};
    case soundTrooperDeath: return {K::Death, 190, V::Trooper};
    case soundJuggernautDeath: return {K::BossDeath, 100, V::Brute};
    case soundEnemyShot: return {K::EnemyShot, 600};
    case soundHeavyShot: return {K::HeavyShot, 450};
    case soundTrooperShot: return {K::EnemyShot, 750};
    case soundScrapsPickUp: return {K::FoodScrap, 260};
    case soundImpostorAlert: return {K::BossAlert, 165, V::Officer};
    case soundAlchemistDeath: return {K::BossDeath, 175, V::Scholar};
    case soundAlchemistAlert: return {K::BossAlert, 185, V::Scholar};
    case soundImpostorDeath: return {K::BossDeath, 155, V::Officer};
    case soundLieutenantAlert: return {K::Alert, 235, V::Lieutenant};
    case soundLieutenantDeath: return {K::Death, 210, V::Lieutenant};
    case soundHoundBite: return {K::Bite, 400};
    case soundBoltLaunch: return {K::Bolt, 2400};
    case soundJailerAlert: return {K::BossAlert, 130, V::Officer};
    case soundJailerDeath: return {K::BossDeath, 135, V::Officer};
    case soundGrenadierAlert: return {K::BossAlert, 170, V::Brute};
    case soundGrenadierDeath: return {K::BossDeath, 160, V::Brute};
    case soundBrawlerDeath: return {K::BossDeath, 110, V::Brute};
    case soundColonelAlert: return {K::BossAlert, 150, V::Officer};
    case soundColonelDeath: return {K::BossDeath, 128, V::Officer};
    case soundSovereignDeath: return {K::BossDeath, 90, V::Sovereign};
    case soundHeavyMissileLaunch: return {K::Launch, 220};
    case soundCarryOver: return {K::Teleport, 200};
    case soundSovereignBreath: return {K::Breath, 160, V::Sovereign};
    case soundFlameLaunch: return {K::Flame, 300};
    case soundJuggernautClank: return {K::Clank, 180};
    case soundEscapeeShout: return {K::Shout, 260, V::Escapee};
    case soundRiflemanDeath4: return {K::Death, 265, V::Rifleman};
    case soundRiflemanDeath5: return {K::Death, 180, V::Rifleman};
    case soundRareDeath: return {K::Death, 420, V::Escapee};  // the rare comic cry
    case soundRiflemanDeath6: return {K::Death, 230, V::Rifleman};
    case soundRiflemanDeath7: return {K::Death, 170, V::Rifleman};
    case soundRiflemanDeath8: return {K::Death, 285, V::Rifleman};
    case soundAmmoCratePickUp: return {K::AmmoPickup, 700};
    case soundSovereignAlert: return {K::BossAlert, 100, V::Sovereign};
    case soundBombardierDeath: return {K::BossDeath, 130, V::Brute};
    case soundBombardierAlert: return {K::BossAlert, 145, V::Brute};
    case soundQuartermasterAlert: return {K::BossAlert, 160, V::Scholar};
    case soundWardenAlert: return {K::BossAlert, 120, V::Officer};
    case soundWardenDeath: return {K::BossDeath, 115, V::Officer};
    case soundQuartermasterDeath: return {K::BossDeath, 172, V::Scholar};
    case soundMissileLaunch: return {K::Launch, 320};
    case soundMissileBlast: return {K::Explosion, 60};
    default: return {K::Blip, 420.0 + 53.0 * ((id * 9) % 23)};
    }
}

// Higher wins; an equal priority replaces the running effect. Player deaths
// and level ends above everything, then boss cries, big pick-ups, blasts,
// gunfire, ordinary cries and pick-ups, doors, and the small noises last.
uint16_t PriorityOf(SoundKind k) {
    using K = SoundKind;
    // Only the order of these numbers and their ties carry meaning. A Death at 50 outranks a
    // Handgun at 40, while the three player guns tie at 40 and so replace one another.
    switch (k) {
    case K::PlayerDeath: return 100;
    case K::LiftSwitch:
    case K::Teleport: return 90;
    case K::BossDeath: return 80;
    case K::ExtraLife: return 70;
    case K::GatlingPickup:
    case K::BossAlert:
    case K::Shout: return 60;
    case K::Explosion:
    case K::TallyPerfect: return 55;
    case K::Death:
    case K::Breath: return 50;
    case K::PushWall:
    case K::WeaponPickup: return 45;
    case K::Handgun:
    case K::AutoGun:
    case K::Gatling: return 40;
    case K::HeavyShot: return 38;
    case K::EnemyShot:
    case K::Launch:
    case K::Bolt:
    case K::Bite:
    case K::KeyPickup:
    case K::Treasure: return 35;
    case K::Knife:
    case K::Flame:
    case K::AmmoPickup:
    case K::HealthSmall:
    case K::HealthBig:
    case K::FoodScrap:
    case K::Alert:
    case K::Bark:
    case K::TallyDone:
    case K::TallyZero: return 30;
    case K::Refuse: return 25;
    case K::DoorOpen:
    case K::DoorClose:
    case K::MenuConfirm:
    case K::MenuBack:
    case K::MenuBind: return 20;
    case K::NothingToUse:
    case K::Clank: return 15;
    case K::MenuMove:
    case K::MenuStep:
    case K::TallyTick:
    case K::Blip: return 10;
    case K::Bump: return 5;
    }
    // Reached only by a kind that has no case above; it then ranks with the ticks and blips.
    // Leaving out a default lets a compiler that checks enum switches point out a forgotten kind.
    return 10;
}

// Builds a contour step by step (140 steps a second).
class Shaper {
public:
    // The seed starts the one generator behind every random draw of this contour, so the order and
    // number of draws are part of the sound.
    explicit Shaper(uint32_t seed) : rng_(seed) {}

    void Tone(int n, double hz) {
        for (int i = 0; i < n; ++i) out_.push_back(hz);
    }
    void Gap(int n) { Tone(n, 0); }
    // Exponential glide from a to b over n steps.
    void Sweep(int n, double a, double b) {
        for (int i = 0; i < n; ++i) {
            const double t = n == 1 ? 1.0 : static_cast<double>(i) / (n - 1);
            out_.push_back(a * std::pow(b / a, t));
        }
    }
    // A glide with a slow wobble, for voices.
    void Wail(int n, double a, double b, double depth, double stepsPerCycle) {
        for (int i = 0; i < n; ++i) {
            const double t = n == 1 ? 1.0 : static_cast<double>(i) / (n - 1);
            const double wobble = 1.0 + depth * std::sin(6.283185307 * i / stepsPerCycle);
            out_.push_back(a * std::pow(b / a, t) * wobble);
        }
    }
    // A sung glide whose vibrato widens from depth0 to depth1: a voice that
    // breaks as it fades.
    void Cry(int n, double a, double b, double depth0, double depth1, double stepsPerCycle) {
        for (int i = 0; i < n; ++i) {
            const double t = n == 1 ? 1.0 : static_cast<double>(i) / (n - 1);
            const double depth = depth0 + (depth1 - depth0) * t;
            const double wobble = 1.0 + depth * std::sin(6.283185307 * i / stepsPerCycle);
            out_.push_back(a * std::pow(b / a, t) * wobble);
        }
    }
    // Syllables: (steps, start and end as multiples of base), each followed
    // by a gap of `gap` steps so that the next one is struck anew.
    struct Syllable {
        int steps;
        double from, to;
    };
    void Syllables(double base, std::initializer_list<Syllable> list, int gap, double wobble, double cycle) {
        for (const Syllable& y : list) {
            Wail(y.steps, base * y.from, base * y.to, wobble, cycle);
            Gap(gap);
        }
    }
    // Random frequencies between a band that glides from (lo0, hi0) to
    // (lo1, hi1); a noise burst on both devices.
    void Noise(int n, double lo0, double hi0, double lo1, double hi1) {
        for (int i = 0; i < n; ++i) {
            const double t = n == 1 ? 1.0 : static_cast<double>(i) / (n - 1);
            const double lo = lo0 * std::pow(lo1 / lo0, t);
            const double hi = hi0 * std::pow(hi1 / hi0, t);
            out_.push_back(lo * std::pow(hi / lo, rng_.Unit()));
        }
    }
    void Noise(int n, double lo, double hi) { Noise(n, lo, hi, lo, hi); }
    // Notes a given number of semitones above base, each followed by a
    // one-step gap so that the FM version strikes every note anew.
    void Notes(double base, std::initializer_list<int> semitones, int steps) {
        for (int s : semitones) {
            Tone(steps - 1, base * std::pow(2.0, s / 12.0));
            Gap(1);
        }
    }
    AudioRng& Rng() { return rng_; }
    std::vector<double> Take() { return std::move(out_); }

private:
    AudioRng rng_;
    std::vector<double> out_;
};

}  // namespace

SoundSpec SoundSpecOf(int logicalSound) {
    const Entry e = EntryOf(logicalSound);
    return SoundSpec{e.kind, PriorityOf(e.kind), e.pitch, static_cast<uint32_t>(logicalSound) + 1, e.voice};
}

SoundContour RenderContour(const SoundSpec& spec) {
    using K = SoundKind;
    Shaper s(spec.seed);
    const double p = spec.pitch;
    // A small per-sound spread so that cries of the same kind differ.
    const double lean = 0.9 + 0.2 * s.Rng().Unit();
    const int extra = s.Rng().Below(5);
    bool harsh = false;
    switch (spec.kind) {
    case K::Bump:
        s.Noise(2, 70, 160);
        s.Tone(3, p);
        harsh = true;
        break;
    case K::MenuMove: s.Tone(3, p); break;
    case K::MenuStep: s.Tone(2, p); break;
    case K::MenuConfirm:
        s.Tone(4, p);
        s.Tone(6, p * 1.5);
        break;
    case K::MenuBack:
        s.Tone(4, p * 1.5);
        s.Tone(6, p);
        break;
    case K::MenuBind:
        s.Tone(3, p);
        s.Gap(1);
        s.Tone(4, p * 1.26);
        break;
    case K::Refuse:
        s.Tone(10, p);
        s.Gap(3);
        s.Tone(12, p * 0.94);
        break;
    case K::NothingToUse: s.Sweep(14, p, p * 0.78); break;
    case K::Knife:
        s.Sweep(4, p * 0.6, p);
        s.Sweep(6, p, p * 0.35);
        break;
    case K::Handgun:
        s.Noise(3, 1200, 3500);
        s.Noise(14, p * 0.6, p * 2.0, 90, 260);
        harsh = true;
        break;
    case K::AutoGun:
        s.Noise(2, 1500, 3800);
        s.Noise(9, p * 0.6, p * 2.0, 120, 400);
        harsh = true;
        break;
    case K::Gatling:
        s.Noise(2, 1600, 4000);
        s.Noise(6, p * 0.5, p * 1.6, 150, 500);
        harsh = true;
        break;
    case K::EnemyShot:
        s.Noise(3, p, p * 3.5);
        s.Noise(11 + extra, p * 0.5, p * 1.5, 80, 220);
        harsh = true;
        break;
    case K::HeavyShot:
        s.Noise(3, p, p * 3.0);
        s.Noise(16, p * 0.4, p * 1.2, 60, 180);
        harsh = true;
        break;
    case K::Explosion:
        s.Noise(4, 300, 1500);
        s.Noise(60, 90, 700, 40, 120);
        harsh = true;
        break;
    case K::Launch:
        s.Noise(22, p * 0.5, p, p, p * 3.0);
        s.Sweep(8, p * 2.5, p * 3.5);
        harsh = true;
        break;
    case K::Flame:
        for (int i = 0; i < 6; ++i) {
            s.Noise(4, p * 0.6, p * 2.2);
            s.Noise(2, p * 0.3, p);
        }
        harsh = true;
        break;
    case K::Bolt:
        s.Wail(18, p, p * 0.12, 0.08, 3);
        break;
    case K::DoorOpen:
        // The latch lets go, then the door slides open, its scrape rising
        // as it speeds up, and knocks against its stop.
        s.Noise(2, 1500, 3000);
        s.Gap(3);
        s.Noise(34, p * 0.9, p * 1.4, p * 1.8, p * 3.0);
        s.Gap(2);
        s.Noise(3, 200, 500);
        harsh = true;
        break;
    case K::DoorClose:
        // The door slides shut, its scrape falling as it slows, and slams.
        s.Noise(26, p * 2.4, p * 3.6, p * 1.0, p * 1.6);
        s.Noise(5, 60, 900);
        s.Tone(8, 62);
        harsh = true;
        break;
    case K::PushWall:
        // Stone dragged over stone: long heaves of low grinding, each
        // pulling a little lower, with a crunch where it catches.
        for (int i = 0; i < 7; ++i) {
            const double d = 1.0 - 0.05 * i;
            s.Noise(12, p * 0.8 * d, p * 1.5 * d, p * 0.7 * d, p * 1.2 * d);
            s.Noise(2, 300, 700);
        }
        harsh = true;
        break;
    case K::LiftSwitch:
        s.Noise(3, 500, 2000);
        s.Gap(4);
        s.Sweep(40, p, p * 2.0);
        s.Tone(30, p * 2.0);
        break;
    case K::AmmoPickup:
        s.Tone(3, p);
        s.Gap(2);
        s.Tone(4, p * 1.33);
        break;
    case K::HealthSmall: s.Sweep(14, p, p * 2.0); break;
    case K::HealthBig: s.Notes(p, {0, 4, 7, 12}, 5); break;
    case K::FoodScrap:
        s.Wail(20, p, p * 1.6, 0.1, 4);
        break;
    case K::KeyPickup:
        s.Notes(p, {0, 7}, 5);
        s.Notes(p, {0, 7, 12}, 4);
        break;
    case K::Treasure: {
        const double base = 700.0 + 120.0 * spec.pitch;
        const int n = 1 + static_cast<int>(spec.pitch);
        for (int i = 0; i < n; ++i) s.Notes(base * std::pow(2.0, (i % 3) * 4 / 12.0), {0, 5}, 3);
        s.Tone(6, base * 2.0);
        break;
    }
    case K::WeaponPickup:
        s.Noise(3, 400, 1600);
        s.Tone(4, p);
        s.Noise(3, 400, 1600);
        s.Tone(6, p * 1.5);
        harsh = true;
        break;
    case K::GatlingPickup:
        s.Notes(p, {0, 4, 7, 12, 7, 12, 16, 19, 24}, 7);
        s.Tone(12, p * 4.0);
        break;
    case K::ExtraLife:
        s.Notes(p, {0, 4, 7, 12, 16}, 8);
        for (int i = 0; i < 6; ++i) s.Notes(p * 2.0, {7, 12}, 4);
        s.Tone(16, p * 4.0);
        break;
    case K::TallyTick: s.Tone(3, p); break;
    case K::TallyDone: s.Notes(p, {0, 7, 12}, 7); break;
    case K::TallyZero:
        s.Wail(24, p, p * 0.84, 0.03, 6);
        s.Gap(4);
        s.Wail(40, p * 0.8, p * 0.6, 0.05, 6);
        break;
    case K::TallyPerfect:
        s.Notes(p, {0, 4, 7, 12, 7, 12, 16}, 8);
        s.Tone(30, p * 4.0);
        break;
    case K::Alert:
        if (spec.voice == Voice::Wraith) {
            // A long moan that swells and sinks.
            s.Cry(24, p * 0.8, p * 1.3, 0.02, 0.06, 9);
            s.Cry(40 + 2 * extra, p * 1.3, p * 0.7, 0.06, 0.1, 9);
            break;
        }
        // A soldier's shout of two or three syllables; the seed picks the
        // words, the spread bends the pitch.
        switch (spec.seed % 3) {
        case 0:
            s.Sweep(4, p * 0.8 * lean, p * 1.3 * lean);
            s.Wail(12 + extra, p * 1.3 * lean, p * 1.2 * lean, 0.03, 5);
            s.Gap(2);
            s.Sweep(12, p * 1.25 * lean, p * 0.85 * lean);
            break;
        case 1:
            s.Syllables(p * lean, {{8, 1.1, 1.0}}, 2, 0.02, 5);
            s.Sweep(3, p * lean, p * 1.5 * lean);
            s.Wail(10 + extra, p * 1.5 * lean, p * 1.35 * lean, 0.04, 4);
            s.Sweep(6, p * 1.35 * lean, p * lean);
            break;
        default:
            s.Syllables(p * lean, {{6, 1.2, 1.3}}, 3, 0.02, 4);
            s.Cry(16 + extra, p * 1.1 * lean, p * 0.7 * lean, 0.02, 0.07, 5);
            break;
        }
        break;
    case K::BossAlert: {
        // Three syllables in the boss's own tune.
        static constexpr double tunes[4][3] = {{1.0, 1.3, 0.9}, {1.2, 1.0, 1.4}, {0.9, 1.1, 0.7}, {1.3, 1.3, 1.0}};
        const double* t = tunes[spec.seed % 4];
        s.Syllables(p, {{10 + extra, t[0], t[0] * 1.05}, {8, t[1], t[1] * 0.95}}, 2, 0.04, 5);
        s.Cry(22 + extra, p * t[2] * 1.1, p * t[2] * 0.8, 0.03, 0.08, 5);
        break;
    }
    case K::Death:
        if (spec.voice == Voice::Hound) {
            // Yelps, each snapping up and falling away, lower each time.
            for (int i = 0; i < 3; ++i) {
                const double top = p * (1.6 - 0.2 * i);
                s.Sweep(2, top * 0.75, top);
                s.Sweep(7 + i, top, top * (0.65 - 0.1 * i));
                s.Gap(2);
            }
            break;
        }
        if (spec.voice == Voice::Mutant) {
            // A wet growl sinking away.
            s.Cry(50 + 2 * extra, p * 1.4, p * 0.5, 0.12, 0.2, 2.5);
            break;
        }
        switch (spec.seed % 4) {
        case 0:  // a scream that breaks as it falls
            s.Sweep(4, p * 1.2 * lean, p * 2.0 * lean);
            s.Cry(30 + 2 * extra, p * 2.0 * lean, p * 0.5 * lean, 0.03, 0.1, 5);
            break;
        case 1:  // "aah", then the last breath
            s.Cry(24 + extra, p * 1.6 * lean, p * 1.1 * lean, 0.03, 0.06, 6);
            s.Gap(3);
            s.Sweep(10, p * 0.9 * lean, p * 0.5 * lean);
            break;
        case 2:  // a choking gurgle
            s.Cry(30 + 2 * extra, p * 1.5 * lean, p * 0.6 * lean, 0.08, 0.14, 2.5);
            break;
        default:  // a grunt, then the cry
            s.Sweep(6, p * 0.8 * lean, p * 0.7 * lean);
            s.Gap(2);
            s.Sweep(4, p * 1.0 * lean, p * 1.9 * lean);
            s.Cry(24 + extra, p * 1.9 * lean, p * 0.6 * lean, 0.02, 0.09, 5);
            break;
        }
        break;
    case K::BossDeath:
        // A word or two, the long fall of the last cry with the voice
        // breaking, and a rattle; the seed picks the delivery.
        switch (spec.seed % 3) {
        case 0:
            s.Syllables(p, {{8 + extra, 1.1, 1.3}}, 2, 0.03, 6);
            s.Wail(10, p * 1.2, p * 1.8, 0.05, 6);
            s.Cry(60 + 4 * extra, p * 1.8, p * 0.3, 0.04, 0.14, 4 + spec.seed % 4);
            s.Noise(10, 50, 120);
            break;
        case 1:
            s.Cry(20, p, p * 1.5, 0.02, 0.05, 5);
            s.Gap(3);
            s.Cry(50 + 3 * extra, p * 1.6, p * 0.35, 0.05, 0.16, 3.5);
            s.Noise(14, 40, 90);
            break;
        default:
            s.Syllables(p, {{6, 1.4, 1.2}, {6, 1.3, 1.1}}, 2, 0.02, 5);
            s.Sweep(6, p, p * 2.0);
            s.Cry(50 + 4 * extra, p * 2.0, p * 0.4, 0.02, 0.1, 6);
            s.Noise(8, 60, 150);
            break;
        }
        break;
    case K::Bark:
        s.Sweep(5, p, p * 0.7);
        s.Gap(4);
        s.Sweep(6, p * 1.05, p * 0.68);
        break;
    case K::Bite:
        s.Noise(3, p, p * 4.0);
        s.Gap(1);
        s.Noise(5, p * 0.5, p * 2.0);
        harsh = true;
        break;
    case K::Clank:
        s.Noise(2, 800, 2400);
        s.Tone(3, p);
        s.Tone(3, p * 1.41);
        harsh = true;
        break;
    case K::PlayerDeath:
        s.Noise(5, 200, 1200);
        s.Wail(20, p, p * 1.3, 0.05, 5);
        s.Wail(80, p * 1.3, p * 0.25, 0.07, 6);
        s.Gap(6);
        s.Noise(12, 40, 100);
        break;
    case K::Teleport:
        for (int i = 0; i < 5; ++i) s.Wail(36, p * (1.0 + 0.4 * i), p * (1.8 + 0.6 * i), 0.05, 3);
        break;
    case K::Breath:
        s.Noise(60, p * 0.6, p * 1.4, p * 1.2, p * 3.0);
        s.Noise(30, p * 1.2, p * 3.0, p * 0.5, p);
        harsh = true;
        break;
    case K::Shout:
        s.Sweep(8, p, p * 1.6);
        s.Wail(30, p * 1.6, p * 1.5, 0.05, 4);
        s.Sweep(14, p * 1.5, p);
        break;
    case K::Blip: {
        // Sounds no routine names: short signals. The figure, its interval,
        // its length and its pitch each follow the number with their own
        // period, so that two numbers with the same figure differ well in
        // the rest.
        const int id = static_cast<int>(spec.seed) - 1;
        static constexpr int semitones[4] = {3, 5, 7, 9};
        const int st = semitones[id % 4];
        const double up = std::pow(2.0, st / 12.0);
        const int longer = id % 3;
        switch (id % 5) {
        case 0:
            s.Tone(3 + longer, p);
            s.Tone(3 + longer, p * up);
            break;
        case 1:
            s.Tone(4 + longer, p * up);
            s.Tone(4, p);
            break;
        case 2: s.Notes(p, {0, st, 12}, 3 + longer); break;
        case 3: s.Sweep(6 + longer, p, p * up); break;
        default:
            s.Tone(2, p);
            s.Gap(2);
            s.Tone(2, p);
            s.Gap(2);
            s.Tone(4 + longer, p * up);
            break;
        }
        break;
    }
    }
    SoundContour c;
    c.hz = s.Take();
    // Keep every tone inside what the PC speaker can play (its lowest tone
    // is about 78 Hz), so both devices sound the same shape.
    for (double& hz : c.hz)
        if (hz > 0) hz = std::clamp(hz, 80.0, 8000.0);
    c.harsh = harsh;
    return c;
}
