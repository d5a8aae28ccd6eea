#include "Options.h"

#include <cstdio>

#include "Parse.h"
#include "stage/Viewport.h"

namespace driver {

std::string usage() {
    return "usage: tilepop-driver [--data DIR] [--seed N] [--date YYYYMMDD] [--music on|off] "
           "[--user-id N] [--screen WxH] [--lang zh-CN|en] SCRIPT|-";
}

std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args) {
    Options o;
    bool haveScript = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-" || a.rfind("--", 0) != 0) {
            if (haveScript) return "more than one script: \"" + a + "\"";
            o.script = a;
            haveScript = true;
            continue;
        }
        if (a == "--temporary-data") {
            o.temporaryData = true;
            continue;
        }
        if (i + 1 >= args.size()) return a + ": missing value";
        const std::string& v = args[++i];
        if (a == "--data") {
            if (v.empty()) return "--data: empty folder name";
            o.dataDir = v;
        } else if (a == "--seed") {
            auto n = parseInteger(v);
            if (!n || *n < 0) return "--seed: not a whole number: \"" + v + "\"";
            o.seed = static_cast<uint64_t>(*n);
        } else if (a == "--date") {
            o.date = parseDate(v);
            if (!o.date) return "--date: not a date YYYYMMDD: \"" + v + "\"";
        } else if (a == "--music") {
            if (v != "on" && v != "off") return "--music: want on or off, not \"" + v + "\"";
            o.music = v == "on";
        } else if (a == "--user-id") {
            auto n = parseInteger(v);
            if (!n || *n < 0 || *n > 2147483647) return "--user-id: not a user id: \"" + v + "\"";
            o.userId = static_cast<int>(*n);
        } else if (a == "--screen") {
            auto size = stage::parseFrameSize(v);
            if (!size) return "--screen: not a frame size WxH in pixels: \"" + v + "\"";
            o.screen = *size;
        } else if (a == "--lang") {
            if (v != "zh-CN" && v != "en") return "--lang: want zh-CN or en, not \"" + v + "\"";
            o.language = v;
        } else if (a == "--first-line") {
            auto n = parseInteger(v);
            if (!n || *n < 1) return "--first-line: not a line number: \"" + v + "\"";
            o.firstLine = *n;
        } else if (a == "--pay") {
            if (v != "success" && v != "fail" && v != "cancel" && v != "duplicate")
                return "--pay: want success, fail, cancel or duplicate";
            o.pay = v;
        } else if (a == "--pay-delay") {
            auto s = parseNumber(v);
            if (!s || *s < 0) return "--pay-delay: not a number of seconds: \"" + v + "\"";
            o.payDelay = *s;
        } else if (a == "--exit-answer") {
            if (v != "yes" && v != "no") return "--exit-answer: want yes or no";
            o.exitAnswer = v;
        } else {
            return "unknown option " + a;
        }
    }
    if (!haveScript) return "no script given";
    return o;
}

std::vector<std::string> toArguments(const Options& o) {
    std::vector<std::string> out;
    auto add = [&](const char* name, std::string value) {
        out.emplace_back(name);
        out.push_back(std::move(value));
    };
    if (!o.dataDir.empty()) add("--data", o.dataDir);
    if (o.temporaryData) out.emplace_back("--temporary-data");
    if (o.seed) add("--seed", std::to_string(*o.seed));
    if (o.date) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", o.date->year, o.date->month, o.date->day);
        add("--date", buf);
    }
    if (o.music) add("--music", *o.music ? "on" : "off");
    if (o.userId) add("--user-id", std::to_string(*o.userId));
    if (o.screen != Options{}.screen)
        add("--screen", std::to_string(static_cast<int>(o.screen.width)) + "x" +
                            std::to_string(static_cast<int>(o.screen.height)));
    if (o.language != Options{}.language) add("--lang", o.language);
    if (o.firstLine != 1) add("--first-line", std::to_string(o.firstLine));
    if (o.pay) add("--pay", *o.pay);
    if (o.payDelay) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", *o.payDelay);
        add("--pay-delay", buf);
    }
    if (o.exitAnswer) add("--exit-answer", *o.exitAnswer);
    out.push_back(o.script);
    return out;
}

}  // namespace driver
