/*
 * Draws the program icon and saves it as a PNG with transparency. The first standing actor role at
 * rotation 0 is painted into a 64 x 64 figure, then each output pixel gets a tile colour and,
 * inside the tile, the figure's colour where the figure has one. A size, role or write failure
 * comes back as a message, and an empty string means success.
 */
#include "freedata/icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "freedata/pages/paint.h"
#include "imagefile/png_writer.h"
#include "variants/variants.h"

std::string WriteIcon(const std::string& path, int size) {
    if (size < 64 || size % 64 != 0) return "the icon size must be a multiple of 64";
    // The first game's guard, seen from the front in his standing pose.
    const SpriteRole* chosen = nullptr;
    // This copy has to outlive the drawing, since chosen points into it.
    const std::vector<SpriteRole> roles = SpriteRolesOf(gameVariants[0]);
    for (const SpriteRole& role : roles)
        if (role.use == SpriteUse::Actor && role.pose == Pose::Stand && role.rotation == 0) {
            chosen = &role;
            break;
        }
    if (!chosen) return "no standing figure to draw";
    pages::Paint figure;
    pages::DrawActor(*chosen, false, figure);

    // Each figure pixel becomes a scale x scale block: at size 128 the scale is 2, so output pixel
    // 127 reads figure pixel 63.
    const int scale = size / 64;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    const double radius = size * 0.16, half = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* px = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            // A rounded square, darker towards its foot.
            const double dx = std::max(0.0, std::fabs(x + 0.5 - half) - (half - radius));
            // Both distances are zero except near the edges, so only corners are rounded. At size
            // 64 the radius is 10.24: pixel (0, 0) gives 9.74 on both axes, 189.7 against 104.9,
            // and falls outside.
            const double dy = std::max(0.0, std::fabs(y + 0.5 - half) - (half - radius));
            const bool inside = dx * dx + dy * dy <= radius * radius;
            const double shade = 1.0 - 0.5 * y / size;
            px[0] = static_cast<uint8_t>(70 * shade);
            px[1] = static_cast<uint8_t>(40 * shade);
            px[2] = static_cast<uint8_t>(30 * shade);
            px[3] = inside ? 255 : 0;
            const int fx = x / scale, fy = y / scale;
            if (inside && figure.Has(fx, fy)) {
                const pages::Rgb c = figure.Get(fx, fy);
                // Clamp before the cast, because converting an out-of-range double to uint8_t is
                // undefined.
                px[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0, 255.0));
                px[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0, 255.0));
                px[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0, 255.0));
            }
        }
    if (!WritePngRgba(path, size, size, rgba.data())) return "could not write " + path;
    return "";
}
