/*
 * Turns the argument list into a CommandLine value in one left-to-right pass, and supplies the
 * help text and the default save folder. Parse walks the arguments by index, and a flag that takes
 * a value moves that index on by one. Numbers go through ParseNumber first and a range check after
 * it. The first bad argument ends the pass with a message in the caller's string and no value, so
 * a half-filled CommandLine never gets out.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace {

// The whole text is one number of T. from_chars also reads "inf", "nan" and 1e300 as doubles;
// they are refused here, so every numeric flag is finite before its range is checked.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  T value{};
  // from_chars ignores the locale and skips neither leading spaces nor a plus sign, so " 60" and
  // "+60" are refused. Empty text and a number too big for T come back as an error code.
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // Text left over after the number counts as failure: "60fps" stops at the 'f', so ptr falls
  // short of end.
  if (ec != std::errc() || ptr != end) return false;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return false;
  }
  // Written only once every test has passed; a refused text leaves the caller's default as it was.
  out = value;
  return true;
}

// Past these a run is a mistake rather than a plan: a frame rate beyond any display turns the
// clock's step to nearly nothing, and a quit-after beyond a week would never come.
constexpr double c_MaxFixedFps = 1000.0;
// Comes to 604800, which the help text and the --quit-after error spell out as digits; change all
// three together.
constexpr double c_MaxQuitAfterSeconds = 7 * 24 * 3600.0;

}  // namespace

// Parse does not read this text, so a new flag needs both a line here and a branch there.
std::string CommandLine::Usage() {
  return "Usage: brackwing [flags]\n"
         "  --headless            run without a window, sound or input devices\n"
         "  --frames N            quit after N frames\n"
         "  --quit-after SECONDS  quit after this many seconds (at most 604800, a week)\n"
         "  --fixed-fps N         advance exactly 1/N s per frame, N from 1 to 1000 (no real-time sync)\n"
         "  --assets DIR          game assets folder (default: the installed assets)\n"
         "  --data-dir DIR        saves and settings (default: ~/.local/share/brackwing)\n"
         "  --log-file FILE       also write the log to FILE\n"
         "  --scene NAME          first scene to load (default: Loading)\n"
         "  --windowed            play in a window (the default; 1280x720 unless --resolution)\n"
         "  --fullscreen          play full screen\n"
         "  --resolution WxH      window size in pixels, e.g. 1920x1080\n"
         "  --screenshot FILE     save a PNG of the last frame before quitting\n"
         "  --seed N              seed the random generator (timing runs; default: the clock)\n"
         "  --no-frame-fence      let frames queue in the GL driver (measuring only)\n"
         "  --debug               debug overlay, debug logging and test switches\n"
         "  --tournament FILE     tournament edition: play the match with the rules in FILE (JSON) at once\n"
         "  --start-game MODE     debug builds: start an arcade, campaign or blitz game at the main menu\n"
         "  --target-file FILE    debug builds: write the enemy planes' screen positions to FILE each frame\n"
         "  --help                show this text\n";
}

// A variable that is set but empty counts as unset; otherwise the folder would land at the root,
// as "/brackwing". With neither variable usable, the result is relative to the working directory.
std::string CommandLine::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/brackwing";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/brackwing";
  return ".brackwing";
}

// The arguments must come without the program's name, since index 0 is already read as a flag. The
// error string is written only on failure and not cleared on success, so judge the outcome by the
// optional.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return false;
      }
      // Stepping the loop's own index keeps the value from being read as a flag next. The
      // reference named flag was bound before the step, so it still names the flag itself.
      out = args[++i];
      return true;
    };
    std::string text;
    if (flag == "--headless") {
      cl.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      // Only noted here: parsing goes on, so a bad flag after --help still fails the whole call.
      cl.help = true;
    } else if (flag == "--frames") {
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, cl.frames) || cl.frames < 0) {
        error = "--frames needs a whole number of frames, not '" + text + "'";
        return std::nullopt;
      }
    } else if (flag == "--quit-after") {
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, cl.quitAfterSeconds) || cl.quitAfterSeconds < 0 ||
          cl.quitAfterSeconds > c_MaxQuitAfterSeconds) {
        error = "--quit-after needs a number of seconds from 0 to 604800 (a week), not '" + text + "'";
        return std::nullopt;
      }
    } else if (flag == "--fixed-fps") {
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, cl.fixedFps) || cl.fixedFps < 1 || cl.fixedFps > c_MaxFixedFps) {
        error = "--fixed-fps needs a positive frame rate from 1 to 1000, not '" + text + "'";
        return std::nullopt;
      }
    } else if (flag == "--assets") {
      if (!value(cl.assetsDir)) return std::nullopt;
    } else if (flag == "--data-dir") {
      if (!value(cl.dataDir)) return std::nullopt;
    } else if (flag == "--log-file") {
      if (!value(cl.logFile)) return std::nullopt;
    } else if (flag == "--windowed") {
      // This and --fullscreen set the same field, so the later of the two wins.
      cl.fullscreen = false;
    } else if (flag == "--fullscreen") {
      cl.fullscreen = true;
    } else if (flag == "--resolution") {
      if (!value(text)) return std::nullopt;
      // Splits at the first 'x': "1920x1080" gives "1920" and "1080". In "1920x1080x2" the second
      // part is "1080x2", which ParseNumber refuses, as it does the empty part of "1920x".
      const auto x = text.find('x');
      if (x == std::string::npos || !ParseNumber(text.substr(0, x), cl.width) ||
          !ParseNumber(text.substr(x + 1), cl.height) || cl.width < 160 || cl.height < 120 || cl.width > 16384 ||
          cl.height > 16384) {
        error = "--resolution needs WIDTHxHEIGHT in pixels (at least 160x120), not '" + text + "'";
        return std::nullopt;
      }
    } else if (flag == "--screenshot") {
      if (!value(cl.screenshotFile)) return std::nullopt;
    } else if (flag == "--seed") {
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, cl.seed) || cl.seed == 0) {
        error = "--seed needs a positive whole number, not '" + text + "'";
        return std::nullopt;
      }
    } else if (flag == "--no-frame-fence") {
      cl.noFrameFence = true;
    } else if (flag == "--debug") {
      cl.debug = true;
    } else if (flag == "--tournament") {
      if (!value(cl.tournamentFile)) return std::nullopt;
    } else if (flag == "--start-game") {
      if (!value(cl.startGame)) return std::nullopt;
      // The match is exact and in lower case, so "Arcade" is refused.
      if (cl.startGame != "arcade" && cl.startGame != "campaign" && cl.startGame != "blitz") {
        error = "--start-game needs arcade, campaign or blitz, not '" + cl.startGame + "'";
        return std::nullopt;
      }
    } else if (flag == "--target-file") {
      if (!value(cl.targetFile)) return std::nullopt;
    } else if (flag == "--scene") {
      if (!value(cl.scene)) return std::nullopt;
    } else {
      error = "unknown flag '" + flag + "'";
      return std::nullopt;
    }
  }
  return cl;
}
