// Sprite roles from the state and static tables.
#include "sprites/sprite_roles.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <span>
#include <string_view>
#include <utility>

#include "doors/statics_table.h"
#include "enemies/kind_states.h"
#include "enemies/state_table.h"
#include "variants/variants.h"

namespace {

// One ending and the pose it stands for. The table is searched in order and the first match wins.
// Matching is case-sensitive, which is why a name ending in "Done" is not caught by the earlier
// "One".
struct PoseWord {
    std::string_view word;
    Pose pose;
};

// Matched against the end of a state's name once its number is removed.
constexpr PoseWord poseWords[] = {
    {"Stand", Pose::Stand},   {"Patrol", Pose::Walk},  {"Chase", Pose::Walk},
    {"Run", Pose::Walk},      {"Wander", Pose::Walk},  {"One", Pose::Walk},
    {"Two", Pose::Walk},      {"Three", Pose::Walk},   {"Four", Pose::Walk},
    {"Shoot", Pose::Attack},  {"Throw", Pose::Attack}, {"Fire", Pose::Attack},
    {"Leap", Pose::Attack},   {"PainA", Pose::Pain},   {"PainB", Pose::Pain},
    {"Die", Pose::Dying},     {"Replay", Pose::Dying}, {"Dead", Pose::Dead},
    {"Down", Pose::Dead},     {"Wait", Pose::Dead},    {"Tired", Pose::Rest},
    {"Fly", Pose::Fly},       {"Puff", Pose::Smoke},   {"Blast", Pose::Blast},
    {"Done", Pose::End},
};

// Which pose names a sprite shown in several poses: a boss's standing image
// is its first walking frame, its first death frames repeat it too.
constexpr Pose posePreference[] = {Pose::Walk,  Pose::Stand, Pose::Attack, Pose::Pain,
                                   Pose::Dying, Pose::Dead,  Pose::Rest,   Pose::Fly,
                                   Pose::Smoke, Pose::Blast, Pose::End};

// Rank in posePreference, lower being preferred. A pose not listed, such as None, ranks after all
// the listed ones.
int PreferenceOf(Pose pose) {
    for (size_t i = 0; i < std::size(posePreference); ++i)
        if (posePreference[i] == pose) return static_cast<int>(i);
    return static_cast<int>(std::size(posePreference));
}

// Whether candidate a should replace b, the role now in the slot. An actor role displaces any
// other use; between actors the preferred pose wins, then the lower state number. A full tie keeps
// b, so the result does not depend on the order in which different states are visited.
bool Better(const SpriteRole& a, const SpriteRole& b) {
    if (b.use != SpriteUse::Actor) return true;
    int pa = PreferenceOf(a.pose), pb = PreferenceOf(b.pose);
    return pa != pb ? pa < pb : a.state < b.state;
}

// Works in two passes: the first settles one role per sprite through Better, the second numbers
// the frames. Numbering has to wait, because a later state can still take a sprite over and change
// which images belong to a pose.
void PlaceActorRoles(GameSet game, std::vector<SpriteRole>& roles) {
    for (int k = AK_Player; k < actorKindCount; ++k) {
        for (int16_t state : StatesOfKind(static_cast<ActorKind>(k), game)) {
            std::vector<int16_t> sprites = SpritesOfState(state);
            for (size_t view = 0; view < sprites.size(); ++view) {
                SpriteRole role;
                role.sprite = sprites[view];
                role.use = SpriteUse::Actor;
                // The owner is asked for instead of using k, so a state listed under several kinds
                // gives the same role each time.
                role.kind = OwnerOfState(state);
                role.pose = PoseOfState(state);
                // Exactly eight sprites mean a rotating image, with views 0 to 7; any other count
                // is stored as -1.
                role.rotation = sprites.size() == 8 ? static_cast<int8_t>(view) : -1;
                role.state = state;
                SpriteRole& slot = roles[static_cast<size_t>(role.sprite)];
                if (Better(role, slot)) slot = role;
            }
        }
    }
    // Frames: the distinct images of one kind's pose, counted by identifier
    // (the eight views of a rotating image count once).
    std::map<std::pair<int, int>, std::vector<int16_t>> images;
    // Subtracting the view gives the image's first sprite, which relies on the eight views having
    // consecutive ids: sprite 53 as view 3 belongs to image 50. The max turns the -1 of a fixed
    // image into 0.
    for (const SpriteRole& r : roles)
        if (r.use == SpriteUse::Actor)
            images[{r.kind, static_cast<int>(r.pose)}].push_back(
                static_cast<int16_t>(r.sprite - std::max<int>(r.rotation, 0)));
    for (auto& [key, firsts] : images) {
        // Sorting comes first because unique drops only neighbouring duplicates and the
        // lower_bound below needs ordered input.
        std::sort(firsts.begin(), firsts.end());
        firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
    }
    for (SpriteRole& r : roles) {
        if (r.use != SpriteUse::Actor) continue;
        const std::vector<int16_t>& firsts = images[{r.kind, static_cast<int>(r.pose)}];
        int first = r.sprite - std::max<int>(r.rotation, 0);
        auto at = std::lower_bound(firsts.begin(), firsts.end(), first);
        // Frames count from 1. With first sprites 50, 58 and 66, sprite 61 as view 3 maps to 58
        // and becomes frame 2. The search always finds its value, since the same subtraction
        // filled the list.
        r.frame = static_cast<int8_t>(at - firsts.begin() + 1);
    }
}

}  // namespace

// Drops trailing digits from the state's name and looks up what is left by its ending, so a name
// ending in "Shoot3" gives Attack. A state out of range or a name without a known ending gives
// None.
Pose PoseOfState(int state) {
    if (state < 0 || state >= stateCount) return Pose::None;
    std::string_view name = stateTableDefaults[static_cast<size_t>(state)].name;
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
        name.remove_suffix(1);
    for (const PoseWord& w : poseWords)
        if (name.ends_with(w.word)) return w.pose;
    return Pose::None;
}

// The switch has no default, so compilers that check enum switches can report a pose added without
// a name. The final return covers values outside the enum.
const char* PoseName(Pose pose) {
    switch (pose) {
        case Pose::None: return "none";
        case Pose::Stand: return "stand";
        case Pose::Walk: return "walk";
        case Pose::Attack: return "attack";
        case Pose::Pain: return "pain";
        case Pose::Dying: return "dying";
        case Pose::Dead: return "dead";
        case Pose::Rest: return "rest";
        case Pose::Fly: return "fly";
        case Pose::Smoke: return "smoke";
        case Pose::Blast: return "blast";
        case Pose::End: return "end";
    }
    return "?";
}

// Fills a table indexed by sprite id in layers, each overwriting the one before: marks, statics,
// weapons, then actors. Changing the order changes which use a shared sprite reports. The result
// is in ascending id order.
std::vector<SpriteRole> SpriteRolesOf(const GameVariant& variant) {
    std::vector<SpriteRole> roles(spriteIds);
    for (int id = 0; id < spriteIds; ++id)
        roles[static_cast<size_t>(id)].sprite = static_cast<int16_t>(id);

    auto mark = [&](int16_t sprite) {
        roles[static_cast<size_t>(sprite)].use = SpriteUse::Mark;
        roles[static_cast<size_t>(sprite)].index = sprite;
    };
    mark(demoMarkSprite);
    if (!variant.isSecondGame) mark(replayMarkSprite);

    std::span<const StaticInfo> statics = StaticInfoTableOf(variant);
    for (size_t row = statics.size(); row-- > 0;) {
        // A negative sprite would index outside the table, so such rows are skipped.
        if (statics[row].sprite < 0) continue;
        SpriteRole& r = roles[static_cast<size_t>(statics[row].sprite)];
        r.use = SpriteUse::Static;
        r.index = static_cast<int16_t>(row);  // walking backwards leaves the first row
    }

    for (size_t w = 0; w < weaponSpriteBase.size(); ++w)
        for (int f = 0; f < weaponFrames; ++f) {
            // A weapon's frames are consecutive ids from its base. They are numbered from 0 here,
            // while actor frames start at 1.
            SpriteRole& r = roles[static_cast<size_t>(weaponSpriteBase[w] + f)];
            r.use = SpriteUse::Weapon;
            r.index = static_cast<int16_t>(w);
            r.frame = static_cast<int8_t>(f);
        }

    PlaceActorRoles(GameOf(variant), roles);

    // Sprites missing from the variant's map are dropped only now, after numbering, so an actor's
    // frame numbers do not shift when one of its images is absent.
    std::vector<SpriteRole> present;
    for (const SpriteRole& r : roles)
        if (LayoutLookup(variant.spriteMap, r.sprite) >= 0) present.push_back(r);
    return present;
}
