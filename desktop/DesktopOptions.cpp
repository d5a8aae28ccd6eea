#include "DesktopOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "stage/FileUtils.h"
#include "stage/Viewport.h"

namespace desktop {

std::string usage() {
    return "usage: tilepop [--data DIR] [--assets DIR] [--board classic|treasure|continue]\n"
           "               [--size WxH] [--keep-aspect] [--quit-after SECONDS] [--screenshot FILE.png]\n"
           "               [--lang zh-CN|en] [--verbose]\n"
           "The game speaks Chinese under a zh locale (LC_ALL, LC_MESSAGES, LANG), English otherwise;\n"
           "--lang stands for the locale. The language the player picks in the game wins over both.\n"
           "TILEPOP_DEBUG=1 in the environment also turns on the debug traces.";
}

std::variant<DesktopOptions, std::string> parseOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return usage();
        if (a == "--keep-aspect") {
            o.keepAspect = true;
            continue;
        }
        if (a == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (i + 1 >= args.size()) return a + ": missing value";
        const std::string& v = args[++i];
        if (a == "--data") {
            o.dataDir = v;
        } else if (a == "--assets") {
            o.assetDir = v;
        } else if (a == "--board") {
            if (v != "classic" && v != "treasure" && v != "continue")
                return "--board: want classic, treasure or continue";
            o.board = v;
        } else if (a == "--quit-after") {
            double s = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(s) || s < 0)
                return "--quit-after: not a number of seconds: \"" + v + "\"";
            o.quitAfter = s;
        } else if (a == "--lang") {
            if (v != "zh-CN" && v != "en") return "--lang: want zh-CN or en, not \"" + v + "\"";
            o.language = v;
        } else if (a == "--size") {
            o.size = stage::parseFrameSize(v);
            if (!o.size) return "--size: not a window size WxH in pixels: \"" + v + "\"";
        } else if (a == "--screenshot") {
            o.screenshot = v;
        } else {
            return "unknown option " + a;
        }
    }
    return o;
}

std::string defaultDataDir() {
    return stage::FileUtils::userDataFolder(kAppName);
}

}  // namespace desktop
