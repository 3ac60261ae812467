/*
 * Turns the program's arguments into a ParseResult in one pass from left to right, and supplies
 * the help text. Options with a value take it from the next argument and check it on the spot,
 * with small parsers for seconds, whole numbers, sizes and letter ranges. The first bad argument
 * ends the parse with a message, which main looks at before the options, so an error wins even
 * over an earlier --help. A repeated option overwrites its earlier value, except that screenshots,
 * taps and drags pile up in order. No option takes effect here; main applies them afterwards.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "flow/GameScreenHandler.h"
#include "services/PlayTimeKeeper.h"

namespace {

// Longest run and latest screenshot time the command line takes, game seconds.
constexpr double MaxSeconds = 24 * 60 * 60;

// Plain decimal seconds: digits with an optional fraction ("5", "2.5",
// ".5"), from 0 to MaxSeconds. No sign, exponent, hexadecimal form or
// white space.
bool ParseSeconds(const std::string& s, double& out) {
    // The characters are checked first because from_chars alone would also take a minus sign,
    // "inf" and "nan".
    size_t digits = 0, dots = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++dots;
        else
            return false;
    }
    // Refuses the empty string, a lone "." and forms like "1.2.3".
    if (digits == 0 || dots > 1) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
    // A value above MaxSeconds has already been written to out when this returns false, so callers
    // use out only after true.
    return ec == std::errc() && p == s.data() + s.size() && out >= 0 && out <= MaxSeconds;
}

// Accepts a whole number that fills the entire string. Empty text, a sign, trailing characters
// ("12x") and a value too large for unsigned all give false, and out then keeps its old value or
// must be ignored.
bool ParseUnsigned(const std::string& s, unsigned& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// "WxH" with whole numbers of pixels within what a screen has.
bool ParseSize(const std::string& s, std::pair<int, int>& out) {
    // For "800x600" x is 3, so the parts are "800" and "600". A second 'x' stays in the height
    // part and makes ParseUnsigned fail, and "800x" fails on its empty height.
    const size_t x = s.find('x');
    unsigned w = 0, h = 0;
    if (x == std::string::npos || !ParseUnsigned(s.substr(0, x), w) ||
        !ParseUnsigned(s.substr(x + 1), h))
        return false;
    // These bounds also keep the casts to int below from changing the value. The same limits are
    // spelled out in the help text and in the --size error message.
    if (w < 320 || w > 7680 || h < 240 || h > 4320) return false;
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

// "A", or "M-P" with the first letter not after the last (either case).
bool IsLetterRange(const std::string& s) {
    // The cast to unsigned char is needed because the cctype functions are undefined for negative
    // char values. main ignores the result of autoplay::ParseLetterRange, so this check must not
    // let through a form which that function refuses.
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    auto upper = [](char c) { return std::toupper(static_cast<unsigned char>(c)); };
    if (s.size() == 1) return letter(s[0]);
    return s.size() == 3 && letter(s[0]) && s[1] == '-' && letter(s[2]) &&
           upper(s[0]) <= upper(s[2]);
}

}  // namespace

// main prints this on stdout for --help and on stderr after a parse error. Limits and defaults are
// repeated here as plain text, so a change to one in the code has to be made here too.
std::string UsageText() {
    return "Usage: alphabet-game [options]\n"
           "  --headless          no window and no audio device; virtual clock, 1/60 s frames\n"
           "  --seconds S         run S game seconds, then exit\n"
           "  --build-budget MS   build templates piece by piece, MS milliseconds a frame\n"
           "                      (default: each template in the frame it is asked for)\n"
           "  --data-dir DIR      folder for preferences and caches\n"
           "  --seed N            seed of the random generator\n"
           "  --scene demo        open the showcase scene\n"
           "  --screenshot FILE   save the frame as PNG ...\n"
           "  --at SECONDS        ... at this game time (default 0); several\n"
           "                      --screenshot FILE --at SECONDS may be given\n"
           "  --start-letter X    open the game screen on letter X (A-Z)\n"
           "  --game NAME         open the game screen with only this mini-game\n"
           "  --debug-grid        show the debug grid of mini-games\n"
           "  --tap X,Y@SECONDS   tap at pixel X,Y (from the top-left) at that game time;\n"
           "                      may be given several times\n"
           "  --autoplay [LETTERS] bots play the letters (A, A-Z, M-P; default A-Z) from\n"
           "                      the main screen (from the game screen with --start-letter),\n"
           "                      then exit (1 when a game makes no progress)\n"
           "  --monkey S@T        with --autoplay: random taps, presses and drags (seeded by\n"
           "                      --seed) for S game seconds from game time T, then the bot\n"
           "                      finishes the game live and the run exits\n"
           "  --drag X1,Y1,X2,Y2@SECONDS[+LENGTH]  press at X1,Y1, move to X2,Y2 over LENGTH\n"
           "                      seconds (0.5 when not given), release;\n"
           "                      may be given several times\n"
           "  --colouring         open the colouring scene\n"
           "  --fullscreen        start full screen\n"
           "  --size WxH          window size in pixels (headless: the frame's size;\n"
           "                      default 1280x720; 320x240 to 7680x4320)\n"
           "  --renderer NAME     software or opengl (default: opengl with a graphics card,\n"
           "                      software without one)\n"
           "  --stats             print frames drawn and skipped, CPU and memory at exit\n"
           "  --full-redraw       redraw every changed frame whole (for comparisons)\n"
           "  --promo-server URL  address of the cross-promotion server (http or https)\n"
           "  --play-limit M      daily play time of this run, whole minutes (0 off, up to 1440);\n"
           "                      once reached the break screen follows the game in progress\n"
           "  --version           print the version and exit\n"
           "  --help              show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    CommandLine& o = r.options;
    // Returns a copy of r, which still holds the options read before the failure, so a caller must
    // test error before using them.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    // Starts at 1 because args[0] is the program. The index also moves inside the body whenever an
    // option consumes its value.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, even if it starts with "--", and leaves
        // the index alone when there is none. The reference a still names the option afterwards,
        // so the comparisons are not disturbed.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseSeconds(v, s))
                return fail("--seconds needs a number of seconds from 0 to 86400 (like 5 or 2.5)");
            o.seconds = s;
        } else if (a == "--build-budget") {
            double ms = 0;
            // Shares the parser for seconds, so the range 0 to 86400 applies to the milliseconds
            // as well. main scales the value: 2 becomes 0.002 seconds.
            if (!value(v) || !ParseSeconds(v, ms))
                return fail("--build-budget needs a number of milliseconds (like 0.5 or 2)");
            o.buildBudget = ms;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--seed") {
            unsigned s = 0;
            if (!value(v) || !ParseUnsigned(v, s)) return fail("--seed needs a whole number");
            o.seed = s;
        } else if (a == "--scene") {
            if (!value(v) || v != "demo") return fail("--scene knows only: demo");
            o.scene = v;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            // The time stays 0 unless an --at follows.
            o.screenshots.push_back({v, 0});
        } else if (a == "--at") {
            double s = 0;
            if (!value(v) || !ParseSeconds(v, s))
                return fail("--at needs a game time in seconds from 0 to 86400 (like 4.5)");
            // --at changes only the latest screenshot. "--screenshot a.png --at 2 --screenshot
            // b.png" gives a.png time 2 and b.png time 0.
            if (o.screenshots.empty()) return fail("--at follows the --screenshot it times");
            o.screenshots.back().at = s;
        } else if (a == "--start-letter") {
            if (!value(v) || v.size() != 1 || !std::isalpha(static_cast<unsigned char>(v[0])))
                return fail("--start-letter needs one letter A-Z");
            o.startLetter =
                std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(v[0]))));
        } else if (a == "--game") {
            if (!value(v) || v.empty()) return fail("--game needs a mini-game name");
            // Checking the name here stops the program with exit code 2 and the list of known
            // names before the engine boots.
            if (!GameScreenHandler::IsKnownGameName(v))
                return fail("--game does not know the mini-game \"" + v + "\" (" +
                            GameScreenHandler::KnownGameNamesText() + ")");
            o.game = v;
        } else if (a == "--debug-grid") {
            o.debugGrid = true;
        } else if (a == "--tap") {
            ScriptedTap tap;
            if (!value(v) || !ParseScriptedTap(v, tap))
                return fail("--tap needs X,Y@SECONDS (pixels from the top-left, game seconds)");
            o.taps.push_back(tap);
        } else if (a == "--autoplay") {
            // The letters are optional: the next argument is taken only if it does not start with
            // "-". In "--autoplay --stats" the range stays A-Z and --stats is read as its own
            // option, while "--autoplay foo" takes foo and fails the letter check.
            o.autoplay = "A-Z";
            if (i + 1 < args.size() && !args[i + 1].starts_with("-")) o.autoplay = args[++i];
            if (!IsLetterRange(o.autoplay))
                return fail("--autoplay takes letters: A, A-Z or M-P (first to last)");
        } else if (a == "--monkey") {
            MonkeyRun monkey;
            // Looks for the '@' before the argument is consumed; a missing argument counts as
            // having none. For "120@5" atSign is 3, giving a length of 120 and a start of 5. A
            // length of 0 is refused because AutoplayDriver treats it as no monkey at all, while a
            // start of 0 is fine.
            const size_t atSign = i + 1 < args.size() ? args[i + 1].find('@') : std::string::npos;
            if (atSign == std::string::npos || !value(v) ||
                !ParseSeconds(v.substr(0, atSign), monkey.seconds) ||
                !ParseSeconds(v.substr(atSign + 1), monkey.at) || monkey.seconds <= 0)
                return fail("--monkey needs SECONDS@START (game seconds, like 120@5)");
            o.monkey = monkey;
        } else if (a == "--drag") {
            ScriptedDrag drag;
            if (!value(v) || !ParseScriptedDrag(v, drag))
                return fail(
                    "--drag needs X1,Y1,X2,Y2@SECONDS or X1,Y1,X2,Y2@SECONDS+LENGTH (pixels from "
                    "the top-left)");
            o.drags.push_back(drag);
        } else if (a == "--colouring") {
            o.colouring = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--size") {
            std::pair<int, int> size;
            if (!value(v) || !ParseSize(v, size))
                return fail(
                    "--size needs WIDTHxHEIGHT in pixels, like 1024x768 (320x240 to 7680x4320)");
            o.size = size;
        } else if (a == "--renderer") {
            if (!value(v) || (v != "software" && v != "opengl"))
                return fail("--renderer needs software or opengl");
            o.renderer = v;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--full-redraw") {
            o.fullRedraw = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--promo-server") {
            if (i + 1 >= args.size()) return fail("--promo-server needs an address");
            o.promoServer = args[++i];
            // Only the scheme is checked here; an empty address fails this test too.
            if (!o.promoServer.starts_with("http://") && !o.promoServer.starts_with("https://"))
                return fail("--promo-server needs an http or https address: " + o.promoServer);
        } else if (a == "--play-limit") {
            int minutes = -1;
            // end stays null when the value is missing, empty, not a number or too large for int,
            // so the comparison below fails for all of these. For "12x" it points at the 'x' and
            // fails as well.
            const char* end = nullptr;
            if (value(v) && !v.empty()) {
                auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), minutes);
                end = ec == std::errc() ? p : nullptr;
            }
            if (end != v.data() + v.size() || minutes < 0 ||
                minutes > PlayTimeKeeper::MaxLimitMinutes)
                return fail("--play-limit needs whole minutes from 0 (off) to 1440");
            // A stored 0 differs from no value: main passes 0 on to PlayTimeKeeper, but leaves the
            // limit alone when the option was not given.
            o.playLimit = minutes;
        } else if (a == "--version") {
            o.version = true;
        } else {
            return fail("unknown option: " + a);
        }
    }
    // Tested after the loop so that --monkey and --autoplay can come in either order. Once
    // --autoplay is given its text is never empty.
    if (o.monkey && o.autoplay.empty()) return fail("--monkey needs --autoplay");
    return r;
}
