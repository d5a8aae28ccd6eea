/*
 * Paints simple PNG images with SDL and arranges them as a fixed 640 × 1136 scene. Building the
 * scene first asks for the image folder, which paints whatever is not there yet, and then creates
 * sprites from paths in it. The folder is a function-local static, so later calls in the same
 * process reuse its files. Positions, sizes, turns and opacities come from loop indices alone, so
 * equal arguments give the same layout on every call.
 */
#include "BoardScene.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "stage/Label.h"
#include "stage/Sprite.h"
#include "support/ScratchDir.h"

namespace bench {

namespace {

// Opacity comes from round alone; c.a is not read. An existing file is kept as it is, even if the
// size or colour asked for differs.
void writeImage(const std::string& path, int w, int h, SDL_Color c, bool round) {
    if (std::filesystem::exists(path)) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Maps the pixel to about -1..1 on both axes. In a round image the corner (0, 0) gives
            // 1 + 1 = 2, which is outside the unit circle and so transparent.
            float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
            Uint8 a = round && dx * dx + dy * dy > 1 ? 0 : 255;
            // Darkens downwards: at height 59 the top row has 255 and the last 255 - 58 * 80 / 59
            // = 177.
            auto shade = static_cast<Uint8>(255 - y * 80 / h);
            // pitch is in bytes and may include padding, so the row step is pitch / 4 pixels
            // rather than w.
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, c.r * shade / 255, c.g * shade / 255, c.b * shade / 255, a);
        }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

}  // namespace

std::string imageFolder() {
    // The program's own folder, removed when it ends.
    static const stage::testing::ScratchDir scratch;
    const std::filesystem::path dir = scratch.path();
    const SDL_Color colours[5] = {{230, 60, 60, 255},
                                  {60, 200, 80, 255},
                                  {70, 110, 240, 255},
                                  {250, 210, 50, 255},
                                  {200, 80, 220, 255}};
    for (int i = 0; i < 5; ++i) {
        writeImage((dir / ("block" + std::to_string(i) + ".png")).string(), 59, 59, colours[i], false);
        writeImage((dir / ("star" + std::to_string(i) + ".png")).string(), 24, 24, colours[i], true);
    }
    writeImage((dir / "bg.png").string(), 640, 1136, {40, 60, 120, 255}, false);
    writeImage((dir / "digit.png").string(), 28, 40, {255, 255, 255, 255}, false);
    writeImage((dir / "plate.png").string(), 200, 60, {120, 80, 40, 255}, false);
    return dir.string() + "/";
}

stage::Ptr<stage::Scene> boardScene(bool turnedParticles) {
    const std::string dir = imageFolder();
    auto scene = stage::Scene::create();
    auto bg = stage::Sprite::create(dir + "bg.png");
    bg->setAnchorPoint({0, 0});
    scene->addChild(bg, -1);
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) {
            // One step right adds 3 and one step up adds 7, neither a multiple of 5, so adjacent
            // blocks always differ in image. Row 0 starts 0, 3, 1, 4, 2.
            auto block =
                stage::Sprite::create(dir + "block" + std::to_string((row * 7 + col * 3) % 5) + ".png");
            block->setPosition(30.5f + col * 64, 200 + row * 60);
            block->setTag((row + 1) * 100 + col + 1);
            scene->addChild(block);
        }
    for (int i = 0; i < 4; ++i) {
        auto plate = stage::Sprite::create(dir + "plate.png");
        plate->setPosition(110 + i * 140, 1080);
        scene->addChild(plate, 1);
        for (int d = 0; d < 5; ++d) {
            auto digit = stage::Sprite::create(dir + "digit.png");
            // Five digits 20 apart, centred on their plate: for i = 0 they stand at 70 to 150
            // around 110.
            digit->setPosition(70 + i * 140 + d * 20, 1080);
            scene->addChild(digit, 2);
        }
    }
    scene->addChild(stage::Label::createWithSystemFont("用户id:12345678", "", 24), 3);
    for (int i = 0; i < 300; ++i) {
        auto star = stage::Sprite::create(dir + "star" + std::to_string(i % 5) + ".png");
        // 37 shares no factor with 600, so all 300 stars get different x values, within 20 to 619.
        star->setPosition(20 + (i * 37) % 600, 150 + (i * 53) % 700);
        if (turnedParticles) star->setRotation(static_cast<float>(i * 13 % 360));
        star->setScale(0.6f + (i % 5) * 0.2f);
        // Ranges from 120 to 120 + 135 = 255, the most a uint8_t holds.
        star->setOpacity(static_cast<uint8_t>(120 + i % 136));
        scene->addChild(star, 4);
    }
    return scene;
}

}  // namespace bench
