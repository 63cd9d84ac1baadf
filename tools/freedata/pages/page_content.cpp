// The page file's content for an edition: wall and door pages, a sprite for
// every logical sprite the edition's sprite map holds, and the digitized
// sounds its sound tables register.
#include <algorithm>

#include "freedata/content.h"
#include "freedata/pages/paint.h"
#include "sprites/sprite_roles.h"
#include "variants/variants.h"

namespace {

bool IsProjectile(ActorKind k) {
    return k == AK_Missile || k == AK_HeavyMissile || k == AK_Vial || k == AK_Flame || k == AK_Bolt ||
           k == AK_Corpse;
}

}  // namespace

PageContent BuildPageContent(const LayoutInfo& layout) {
    const GameVariant& variant = gameVariants[layout.variant];
    pages::Quantizer quantize(variant.isSecondGame);
    PageContent content;
    content.transparent = pages::transparentIndex;
    content.walls = pages::BuildWallPages(quantize);

    std::vector<SpriteRole> roles = SpriteRolesOf(variant);
    int spritePages = 0;
    for (const SpriteRole& r : roles)
        spritePages = std::max(spritePages, LayoutLookup(variant.spriteMap, r.sprite) + 1);
    content.sprites.assign(static_cast<size_t>(spritePages), std::nullopt);
    for (const SpriteRole& r : roles) {
        pages::Paint paint;
        switch (r.use) {
            case SpriteUse::Static: pages::DrawStatic(r.index, variant.isSecondGame, paint); break;
            case SpriteUse::Weapon: pages::DrawWeapon(r.index, r.frame, paint); break;
            case SpriteUse::Actor:
                if (IsProjectile(r.kind))
                    pages::DrawProjectile(r, paint);
                else
                    pages::DrawActor(r, variant.isSecondGame, paint);
                break;
            // A sprite nothing draws in this edition still gets a picture: the
            // sign of the first game's boss-death replay.
            case SpriteUse::Mark:
            case SpriteUse::Unused: pages::DrawMark(r.sprite, paint); break;
        }
        content.sprites[static_cast<size_t>(LayoutLookup(variant.spriteMap, r.sprite))] =
            pages::ToImage(paint, quantize);
    }
    content.sounds = pages::BuildDigiSounds(layout);
    return content;
}
