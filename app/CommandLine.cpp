/*
 * Turns the argument list into a CommandLine in one pass from left to right. Flags without a value
 * are handled first; whatever else comes up takes the next argument as its value, which is then
 * checked by the small parsers above Parse. The first bad argument ends the pass with a reason in
 * `error`, and a flag given twice keeps its last value.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/engine/FromChars.h"

namespace {

// The whole text must be the number: for "0.5s" the conversion succeeds but `end` stops at the
// "s", so the value is refused.
bool ParseNumber(const std::string& text, float& out) {
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Empty text and numbers too large for an int come back as an error code; std::from_chars also
// takes no leading space or plus sign.
bool ParseNumber(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "WIDTHxHEIGHT", each side 1 to 16384 pixels.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    // Splits at the first "x": "800x600" gives 800 and 600, while "1x2x3" leaves "2x3" for the
    // height, which fails as a number.
    const std::size_t cross = text.find('x');
    int width = 0;
    int height = 0;
    if (cross == std::string::npos || !ParseNumber(text.substr(0, cross), width) ||
        !ParseNumber(text.substr(cross + 1), height)) {
        return std::nullopt;
    }
    constexpr int kLargest = 16384;
    if (width < 1 || height < 1 || width > kLargest || height > kLargest) return std::nullopt;
    return std::pair{width, height};
}

// Whether the picture's name says PNG, the only format it is written in.
bool NamesPng(const std::string& file) {
    // Lower-cased, so "shot.PNG" passes; a bare ".png" has no extension to std::filesystem and is
    // refused. The unsigned char parameter matters because std::tolower is undefined for negative
    // values.
    std::string extension = std::filesystem::path(file).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".png";
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: penstroke [--headless] [--data DIR] [--settings FILE] [--script FILE] [--dt SECONDS]\n"
           "                 [--autoplay N] [--dump FILE] [--screenshot FILE.png] [--size WIDTHxHEIGHT]\n"
           "       penstroke --help\n"
           "\n"
           "  --headless          no window: a fixed step and a wall clock that moves with the frames\n"
           "  --data DIR          the data folder (settings database, caches, event log)\n"
           "  --settings FILE     a JSON file merged over the shipped settings\n"
           "  --script FILE       a scenario to play: {\"actions\": [...]}\n"
           "  --dt SECONDS        the fixed step of scripted frames (default 1/60)\n"
           "  --autoplay N        solve N levels by itself\n"
           "  --dump FILE         write the state as JSON at exit\n"
           "  --screenshot FILE   write the last frame as a PNG picture at exit\n"
           "  --size WxH          the window's (or the headless picture's) size in pixels\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after the help flag, so a bad argument later in the list still
            // fails.
            cl.help = true;
            continue;
        }
        if (flag == "--headless") {
            cl.headless = true;
            continue;
        }
        // From here on a value is required, so the end of the list is checked before the flag's
        // name is.
        if (i + 1 >= args.size()) {
            error = flag.rfind("--", 0) == 0 ? "missing value for " + flag : "unexpected argument " + flag;
            return std::nullopt;
        }
        // The next argument is taken as it stands, even when it begins with dashes.
        const std::string& value = args[++i];
        if (flag == "--data") {
            cl.dataFolder = value;
        } else if (flag == "--settings") {
            cl.settingsFile = value;
        } else if (flag == "--script") {
            cl.scriptFile = value;
        } else if (flag == "--dump") {
            cl.dumpFile = value;
        } else if (flag == "--screenshot") {
            if (!NamesPng(value)) {
                error = "--screenshot needs a file name ending in .png (the picture is written as PNG), not " + value;
                return std::nullopt;
            }
            cl.screenshotFile = value;
        } else if (flag == "--dt") {
            // The negated comparison also refuses NaN, which would pass a plain `cl.dt <= 0.0f`
            // test.
            if (!ParseNumber(value, cl.dt) || !(cl.dt > 0.0f) || cl.dt > 1.0f) {
                error = "--dt needs a number of seconds above 0 and at most 1";
                return std::nullopt;
            }
        } else if (flag == "--size") {
            cl.windowSize = ParseSize(value);
            if (!cl.windowSize) {
                error = "--size needs WIDTHxHEIGHT in pixels, each 1 to 16384";
                return std::nullopt;
            }
        } else if (flag == "--autoplay") {
            int levels = 0;
            // Zero is accepted and still counts as given: Run then takes the scripted path instead
            // of handing the frames to the player.
            if (!ParseNumber(value, levels) || levels < 0) {
                error = "--autoplay needs a number of levels";
                return std::nullopt;
            }
            cl.autoplayLevels = levels;
        } else {
            error = "unknown flag " + flag;
            return std::nullopt;
        }
    }
    return cl;
}
