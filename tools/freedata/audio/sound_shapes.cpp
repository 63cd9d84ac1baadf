// What every logical sound is and the pitch contour that both effect
// devices play of it. One contour per sound keeps the PC-speaker and the FM
// versions of a sound alike.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "freedata/audio/audio_parts.h"
#include "sound/sound_ids.h"

namespace {

// Pairs what a sound is with how high it lies. The kind picks the priority, the contour recipe and
// the FM patch, while the pitch only shifts that recipe, so many sounds can share one kind.
struct Entry {
    SoundKind kind;
    // Base frequency in Hz that the recipe multiplies, except for Treasure, where it is a grade
    // from 1 to 4 that sets both the base note and the number of notes.
    double pitch;
};

// The logical sounds by their use in the game and the menus.
Entry EntryOf(int id) {
    using K = SoundKind;
    // Sounds that share a kind are told apart by pitch: the eight rifleman deaths are all
    // K::Death, from 170 to 285 Hz. Their seeds, taken from the id, vary them further in
    // RenderContour.
    switch (id) {
    case soundWallBump: return {K::Bump, 90};
    case soundWraithWail: return {K::Alert, 330};  // the wraith's wail
    case soundMenuMove: return {K::MenuMove, 1100};
    case soundMenuStep: return {K::MenuStep, 800};
    case soundNoWay: return {K::Refuse, 120};
    case soundVialThrow: return {K::Launch, 500};  // a vial thrown
    case soundPlayerDeath: return {K::PlayerDeath, 300};
    case soundHoundDeath: return {K::Death, 520};  // a hound's yelp
    case soundGatlingShot: return {K::Gatling, 900};
    case soundKeyPickUp: return {K::KeyPickup, 1300};
    case soundDoorOpening: return {K::DoorOpen, 90};
    case soundDoorClosing: return {K::DoorClose, 80};
    case soundNothingToUse: return {K::NothingToUse, 300};
    case soundRiflemanAlert: return {K::Alert, 190};
    case soundRiflemanDeath2: return {K::Death, 220};
    case soundStab: return {K::Knife, 1800};
    case soundHandgunShot: return {K::Handgun, 700};
    case soundRiflemanDeath3: return {K::Death, 200};
    case soundAutoGunShot: return {K::AutoGun, 800};
    case soundMenuBind: return {K::MenuBind, 1500};
    case soundRiflemanDeath1: return {K::Death, 245};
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
    case soundHoundBark: return {K::Bark, 480};
    case soundTallyTick: return {K::TallyTick, 1400};
    case soundTallyDone: return {K::TallyDone, 660};
    case soundExtraLife: return {K::ExtraLife, 520};
    case soundCrownPickUp: return {K::Treasure, 4};
    case soundPushWall: return {K::PushWall, 70};
    case soundTallyNone: return {K::TallyZero, 330};
    case soundTallyPerfect: return {K::TallyPerfect, 520};
    case soundGatlingChiefDeath: return {K::BossDeath, 150};
    case soundTrooperAlert: return {K::Alert, 205};
    case soundAbominationDeath: return {K::Death, 140};
    case soundJuggernautAlert: return {K::BossAlert, 110};
    case soundTyrantDeath: return {K::BossDeath, 120};
    case soundGatlingChiefAlert: return {K::BossAlert, 140};
    case soundTrooperDeath: return {K::Death, 190};
    case soundJuggernautDeath: return {K::BossDeath, 100};
    case soundEnemyShot: return {K::EnemyShot, 600};
    case soundHeavyShot: return {K::HeavyShot, 450};
    case soundTrooperShot: return {K::EnemyShot, 750};
    case soundScrapsPickUp: return {K::FoodScrap, 260};
    case soundImpostorAlert: return {K::BossAlert, 165};
    case soundAlchemistDeath: return {K::BossDeath, 175};
    case soundAlchemistAlert: return {K::BossAlert, 185};
    case soundImpostorDeath: return {K::BossDeath, 155};
    case soundLieutenantAlert: return {K::Alert, 235};
    case soundLieutenantDeath: return {K::Death, 210};
    case soundHoundBite: return {K::Bite, 400};
    case soundBoltLaunch: return {K::Bolt, 2400};
    case soundJailerAlert: return {K::BossAlert, 130};
    case soundJailerDeath: return {K::BossDeath, 135};
    case soundGrenadierAlert: return {K::BossAlert, 170};
    case soundGrenadierDeath: return {K::BossDeath, 160};
    case soundBrawlerDeath: return {K::BossDeath, 110};
    case soundColonelAlert: return {K::BossAlert, 150};
    case soundColonelDeath: return {K::BossDeath, 145};
    case soundSovereignDeath: return {K::BossDeath, 90};
    case soundHeavyMissileLaunch: return {K::Launch, 220};
    case soundCarryOver: return {K::Teleport, 200};
    case soundSovereignBreath: return {K::Breath, 160};
    case soundFlameLaunch: return {K::Flame, 300};
    case soundJuggernautClank: return {K::Clank, 180};
    case soundEscapeeShout: return {K::Shout, 260};
    case soundRiflemanDeath4: return {K::Death, 265};
    case soundRiflemanDeath5: return {K::Death, 180};
    case soundRareDeath: return {K::Death, 420};  // the rare comic cry
    case soundRiflemanDeath6: return {K::Death, 230};
    case soundRiflemanDeath7: return {K::Death, 170};
    case soundRiflemanDeath8: return {K::Death, 285};
    case soundAmmoCratePickUp: return {K::AmmoPickup, 700};
    case soundSovereignAlert: return {K::BossAlert, 100};
    case soundBombardierDeath: return {K::BossDeath, 130};
    case soundBombardierAlert: return {K::BossAlert, 145};
    case soundQuartermasterAlert: return {K::BossAlert, 160};
    case soundWardenAlert: return {K::BossAlert, 120};
    case soundWardenDeath: return {K::BossDeath, 115};
    case soundQuartermasterDeath: return {K::BossDeath, 150};
    case soundMissileLaunch: return {K::Launch, 320};
    case soundMissileBlast: return {K::Explosion, 60};
    // An id without its own case still gets an audible blip, spread over 17 pitches: id 20 gives
    // 20 % 17 = 3, so 500 + 3 * 37 = 611 Hz. The Blip case in RenderContour divides by the same
    // 17, so the two must change together.
    default: return {K::Blip, 500.0 + 37.0 * (id % 17)};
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

    // A count of zero or less adds nothing. A frequency of 0 is silence, which both effect
    // builders turn into a zero byte.
    void Tone(int n, double hz) {
        for (int i = 0; i < n; ++i) out_.push_back(hz);
    }
    void Gap(int n) { Tone(n, 0); }
    // Exponential glide from a to b over n steps.
    void Sweep(int n, double a, double b) {
        // The ratio b / a is raised to a power, so a must not be zero and both ends should be
        // positive; use Gap for silence. Equal steps multiply the pitch equally: three steps from
        // 100 to 400 give 100, 200 and 400.
        for (int i = 0; i < n; ++i) {
            // Dividing by n - 1 makes the last step land exactly on b. A single step would divide
            // zero by zero, so it goes straight to b instead.
            const double t = n == 1 ? 1.0 : static_cast<double>(i) / (n - 1);
            out_.push_back(a * std::pow(b / a, t));
        }
    }
    // A glide with a slow wobble, for voices.
    void Wail(int n, double a, double b, double depth, double stepsPerCycle) {
        // The sine is zero at the first step, so a wail starts exactly on a and joins smoothly to
        // a sweep that ended there; the last step may miss b by up to the depth. With 5 steps per
        // cycle the wobble runs at 140 / 5 = 28 Hz. Keep depth below 1 so that the pitch stays
        // positive.
        for (int i = 0; i < n; ++i) {
            const double t = n == 1 ? 1.0 : static_cast<double>(i) / (n - 1);
            const double wobble = 1.0 + depth * std::sin(6.283185307 * i / stepsPerCycle);
            out_.push_back(a * std::pow(b / a, t) * wobble);
        }
    }
    // Random frequencies between a band that glides from (lo0, hi0) to
    // (lo1, hi1); a noise burst on both devices.
    void Noise(int n, double lo0, double hi0, double lo1, double hi1) {
        // Each step takes one new draw, so changing n also changes what every later Noise call in
        // the same contour receives. The band edges must be positive, since they are divided and
        // raised to powers.
        for (int i = 0; i < n; ++i) {
            const double t = n == 1 ? 1.0 : static_cast<double>(i) / (n - 1);
            const double lo = lo0 * std::pow(lo1 / lo0, t);
            const double hi = hi0 * std::pow(hi1 / hi0, t);
            // The draw is spread over the ratio of the edges, not their difference, so low and
            // high octaves get equal weight. In a band from 70 to 160 a draw of 0.5 gives about
            // 106 Hz, not 115.
            out_.push_back(lo * std::pow(hi / lo, rng_.Unit()));
        }
    }
    void Noise(int n, double lo, double hi) { Noise(n, lo, hi, lo, hi); }
    // Notes a given number of semitones above base, each followed by a
    // one-step gap so that the FM version strikes every note anew.
    void Notes(double base, std::initializer_list<int> semitones, int steps) {
        // The gap is counted in steps, so a note sounds for steps - 1 and needs at least 2 to be
        // heard. Base 520 with {0, 4, 7, 12} and 5 steps gives about 520, 655, 779 and 1040 Hz, 20
        // steps in all.
        for (int s : semitones) {
            Tone(steps - 1, base * std::pow(2.0, s / 12.0));
            Gap(1);
        }
    }
    // Handed out by reference so that draws made outside the class advance the same generator that
    // Noise uses.
    AudioRng& Rng() { return rng_; }
    // Moves the steps out, so call it once, after the last step has been added.
    std::vector<double> Take() { return std::move(out_); }

private:
    AudioRng rng_;
    std::vector<double> out_;
};

}  // namespace

// The seed is the id plus one, and the Blip case subtracts that one to get the id back. Changing
// this offset would alter the second note of the blips as well as the random draws.
SoundSpec SoundSpecOf(int logicalSound) {
    const Entry e = EntryOf(logicalSound);
    return SoundSpec{e.kind, PriorityOf(e.kind), e.pitch, static_cast<uint32_t>(logicalSound) + 1};
}

// Both effect builders call this separately for the same sound, so the result must depend on
// nothing but the spec; otherwise the speaker and FM versions would drift apart.
SoundContour RenderContour(const SoundSpec& spec) {
    using K = SoundKind;
    Shaper s(spec.seed);
    // Most cases use this as hertz; Treasure reads spec.pitch as a grade instead.
    const double p = spec.pitch;
    // A small per-sound spread so that cries of the same kind differ.
    const double lean = 0.9 + 0.2 * s.Rng().Unit();
    // Both draws are made for every kind, even those that use neither, and before any noise.
    // Moving one into a case would shift the random values of the noise that follows. This one
    // lengthens shots and cries: at 4, the long fall of a BossDeath lasts 70 + 4 * 4 = 86 steps.
    const int extra = s.Rng().Below(5);
    // Each case sets this by hand; it does not follow from calling Noise. LiftSwitch, BossDeath
    // and PlayerDeath contain noise but leave it false.
    bool harsh = false;
    // A kind without a case would leave the contour empty, not silent for some length.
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
        // The confirm sound turned round: both kinds come with 880 Hz, so confirm steps up from
        // 880 to 1320 and back steps down from 1320 to 880.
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
        // The band starts in proportion to the pitch but falls to fixed limits, so guns differ at
        // the crack and end alike. At 700 Hz it glides from 420-1400 down to 90-260.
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
        // The band sinks to 40-120 Hz, and the clamp at the end lifts every draw below 80 to 80,
        // so the tail settles towards a steady rumble.
        s.Noise(60, 90, 700, 40, 120);
        harsh = true;
        break;
    case K::Launch:
        s.Noise(22, p * 0.5, p, p, p * 3.0);
        s.Sweep(8, p * 2.5, p * 3.5);
        harsh = true;
        break;
    case K::Flame:
        // Six rounds of a high and a low burst make the flicker: 6 * (4 + 2) = 36 steps, about a
        // quarter of a second.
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
        s.Noise(4, 120, 300);
        s.Noise(34, p * 0.8, p * 1.6, p * 1.1, p * 2.2);
        harsh = true;
        break;
    case K::DoorClose:
        // The door-opening band moves slightly upwards after its first knock; here the band sinks
        // and the knock comes last.
        s.Noise(30, p * 1.1, p * 2.2, p * 0.8, p * 1.5);
        s.Noise(6, 100, 400);
        harsh = true;
        break;
    case K::PushWall:
        // Eight rounds of 7 + 2 steps last 72 steps, about half a second. The push wall's 70 Hz
        // tone is raised to 80 by the final clamp.
        for (int i = 0; i < 8; ++i) {
            s.Noise(7, p * 0.8, p * 2.0);
            s.Tone(2, p);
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
        // Grade 1 gives a base of 820 Hz and grade 4 gives 1180. The number of note pairs grows
        // from 2 to 5 as well, so a higher grade sounds both higher and longer.
        const double base = 700.0 + 120.0 * spec.pitch;
        const int n = 1 + static_cast<int>(spec.pitch);
        // Successive pairs start 0, 4 and 8 semitones above the base, then return to 0, so extra
        // pairs do not climb out of range. Each pair takes 6 steps; grade 1 therefore lasts 2 * 6
        // + 6 = 18 steps with the closing tone.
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
        // Four times the pitch is 24 semitones up, the same as the last note above, so the tune
        // ends by holding that note: 1760 Hz for a pitch of 440.
        s.Tone(12, p * 4.0);
        break;
    case K::ExtraLife:
        s.Notes(p, {0, 4, 7, 12, 16}, 8);
        // Notes 7 and 12 semitones above the doubled pitch alternate six times; the upper one
        // already equals the four-fold pitch that is held next.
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
        s.Sweep(6, p * lean, p * 1.5 * lean);
        // Starts where the sweep ended, at 1.5 times the leaned pitch, so the cry has no jump.
        // Lean scales every part alike and keeps the cry's shape.
        s.Wail(10 + extra, p * 1.5 * lean, p * 1.4 * lean, 0.04, 4);
        s.Gap(2);
        s.Sweep(12, p * 1.3 * lean, p * 0.9 * lean);
        break;
    case K::BossAlert:
        s.Wail(12, p * 0.8, p * 1.4, 0.05, 5);
        s.Wail(24 + extra, p * 1.4, p * 1.1, 0.06, 5);
        s.Gap(2);
        s.Wail(20, p * 1.2, p * 0.7, 0.06, 5);
        break;
    case K::Death:
        s.Sweep(6, p * 1.5 * lean, p * 1.8 * lean);
        s.Wail(34 + 2 * extra, p * 1.8 * lean, p * 0.4 * lean, 0.05, 5);
        break;
    case K::BossDeath:
        s.Wail(14, p * 1.2, p * 1.8, 0.05, 6);
        // A deep voice reaches the 80 Hz floor well before the end: from a pitch of 90 the fall
        // runs from 162 towards 27 Hz and is below 80 after about two fifths of its length.
        s.Wail(70 + 4 * extra, p * 1.8, p * 0.3, 0.08, 6);
        s.Noise(10, 50, 120);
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
        // Five wails, each starting and ending higher than the one before: at 200 Hz the first
        // climbs from 200 to 360 and the last from 520 to 840. Together they last 180 steps, about
        // 1.3 seconds.
        for (int i = 0; i < 5; ++i) s.Wail(36, p * (1.0 + 0.4 * i), p * (1.8 + 0.6 * i), 0.05, 3);
        break;
    case K::Breath:
        s.Noise(60, p * 0.6, p * 1.4, p * 1.2, p * 3.0);
        // Begins with the band the first noise ended on, so the breath swells and then falls
        // without a break.
        s.Noise(30, p * 1.2, p * 3.0, p * 0.5, p);
        harsh = true;
        break;
    case K::Shout:
        s.Sweep(8, p, p * 1.6);
        s.Wail(30, p * 1.6, p * 1.5, 0.05, 4);
        s.Sweep(14, p * 1.5, p);
        break;
    case K::Blip: {
        // The pitch repeats every 17 sounds; the second note's interval and
        // length tell those apart.
        const int group = static_cast<int>((spec.seed - 1) / 17);
        s.Tone(3, p);
        // For id 20 the seed is 21 and the group 1, giving 4 steps at 611 * 1.28, about 782 Hz.
        // Length and interval both repeat after six groups, so blips 102 ids apart share the same
        // notes.
        s.Tone(3 + group % 3, p * (1.2 + 0.08 * (group % 6)));
        break;
    }
    }
    SoundContour c;
    // Silent steps are exactly 0 and must skip the clamp below, or every gap would become an 80 Hz
    // tone and the separate notes would run together.
    c.hz = s.Take();
    // Keep every tone inside what the PC speaker can play (its lowest tone
    // is about 78 Hz), so both devices sound the same shape.
    for (double& hz : c.hz)
        if (hz > 0) hz = std::clamp(hz, 80.0, 8000.0);
    c.harsh = harsh;
    return c;
}
