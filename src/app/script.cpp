/*
 * Turns script text into a list of commands, or into the first error with its line number.
 * ParseScript strips comments and splits each line into words, ParseCommand checks them against
 * the form of their verb, and the small number parsers refuse a word unless all of it is used.
 * Nothing is executed here, so a mistake on the last line is found before the first command runs.
 */
#include "app/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace ashgrove {
namespace {

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Reads exactly count digits from pos, so "7" is no two-digit field while "07" gives 7. On failure
// out keeps its old value. The callers ask for 2 or 4 digits, which cannot overflow an int.
bool ParseDigits(const std::string& s, size_t pos, size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

std::optional<double> ParseSeconds(const std::string& word) {
    double v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // Comparing end with the word's end refuses trailing text such as "1.5s". from_chars also
    // reads "inf" and "nan" as numbers, hence the isfinite test.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v) || v < 0 ||
        v > 1e7) {
        return std::nullopt;
    }
    return v;
}

std::optional<int> ParseWhole(const std::string& word, int lowest) {
    int v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // A number too large for int sets ec, so it is refused rather than wrapped.
    if (ec != std::errc() || end != word.data() + word.size() || v < lowest) return std::nullopt;
    return v;
}

// Covers the full unsigned 64-bit range; from_chars takes no minus sign for an unsigned type, so
// "-1" is refused.
std::optional<std::uint64_t> ParseSeed(const std::string& word) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return v;
}

// Builds one command from the words of a line, or says what is wrong with them.
std::variant<ScriptCommand, std::string> ParseCommand(const std::vector<std::string>& w) {
    ScriptCommand c;
    const std::string& verb = w[0];
    // Needs at least one word, which ParseScript ensures by skipping blank lines; with none, this
    // subtraction would wrap round.
    const size_t args = w.size() - 1;
    auto usage = [&](const char* form) { return std::string("usage: ") + form; };
    if (verb == "now") {
        if (args != 1) return usage("now <ISO-8601 time with offset>");
        const auto instant = ParseIsoInstant(w[1]);
        if (!instant) return "not an ISO-8601 time with an offset: " + w[1];
        c.kind = ScriptCommand::Kind::now;
        c.instant = *instant;
    } else if (verb == "wait") {
        if (args != 1) return usage("wait <seconds>");
        const auto seconds = ParseSeconds(w[1]);
        if (!seconds) return "not a number of seconds (0 to 10000000): " + w[1];
        c.kind = ScriptCommand::Kind::wait;
        c.seconds = *seconds;
    } else if (verb == "tap" || verb == "scene") {
        if (args != 1) return usage(verb == "tap" ? "tap <node path>" : "scene <node path>");
        c.kind = verb == "tap" ? ScriptCommand::Kind::tap : ScriptCommand::Kind::scene;
        c.path = w[1];
    } else if (verb == "start") {
        // The count is tested before w[2] is read, as "start 3" has no such word.
        if (args < 1 || args > 2 || (args == 2 && w[2] != "infinite")) {
            return usage("start <dungeon> [infinite]");
        }
        const auto dungeon = ParseWhole(w[1], 1);
        if (!dungeon) return "not a dungeon number (1 or more): " + w[1];
        c.kind = ScriptCommand::Kind::start;
        c.dungeon = *dungeon;
        c.infinite = args == 2;
    } else if (verb == "tile") {
        if (args != 2) return usage("tile <row> <column>");
        const auto row = ParseWhole(w[1], 0);
        const auto column = ParseWhole(w[2], 0);
        if (!row || !column) return "not a row and column (0 or more): " + w[1] + " " + w[2];
        c.kind = ScriptCommand::Kind::tile;
        c.row = *row;
        c.column = *column;
    } else if (verb == "ads") {
        if (args != 1 || (w[1] != "none" && w[1] != "ready" && w[1] != "succeed" && w[1] != "fail")) {
            return usage("ads none|ready|succeed|fail");
        }
        c.kind = ScriptCommand::Kind::ads;
        c.answer = w[1];
    } else if (verb == "artefact") {
        // A wrong number of words gives an empty slot, so it ends in the same usage message as a
        // slot outside 1 to 4.
        const auto slot = args == 1 ? ParseWhole(w[1], 1) : std::nullopt;
        if (!slot || *slot > 4) return usage("artefact <slot 1 to 4>");
        c.kind = ScriptCommand::Kind::artefact;
        c.row = *slot;
    } else if (verb == "seed") {
        if (args != 1) return usage("seed <whole number>");
        const auto seed = ParseSeed(w[1]);
        if (!seed) return "not a seed (a whole number from 0 to 18446744073709551615): " + w[1];
        c.kind = ScriptCommand::Kind::seed;
        c.seed = *seed;
    } else if (verb == "state") {
        if (args != 0) return usage("state");
        c.kind = ScriptCommand::Kind::state;
    } else {
        return "unknown command: " + verb;
    }
    return c;
}

}  // namespace

ParsedScript ParseScript(const std::string& text) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // The cut is made wherever the "#" stands, even inside a word: "tap A#B" taps "A". A node
        // path containing "#" therefore cannot be written in a script.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> words = SplitWords(line);
        if (words.empty()) continue;
        auto parsed = ParseCommand(words);
        if (auto* message = std::get_if<std::string>(&parsed)) {
            // The commands read so far are dropped, so a caller gets either the whole script or an
            // error.
            return ScriptError{lineNumber, *message};
        }
        ScriptCommand c = std::get<ScriptCommand>(parsed);
        c.line = lineNumber;
        commands.push_back(c);
    }
    return commands;
}

std::optional<LocalInstant> ParseIsoInstant(const std::string& s) {
    CivilTime c;
    // The order of the tests matters: the length of at least 16, as in "2024-01-15T10:00", is
    // established before any separator is indexed directly.
    if (!ParseDigits(s, 0, 4, c.year) || s.size() < 16 || s[4] != '-' ||
        !ParseDigits(s, 5, 2, c.month) || s[7] != '-' || !ParseDigits(s, 8, 2, c.day) ||
        (s[10] != 'T' && s[10] != ' ') || !ParseDigits(s, 11, 2, c.hour) || s[13] != ':' ||
        !ParseDigits(s, 14, 2, c.minute)) {
        return std::nullopt;
    }
    size_t pos = 16;
    if (pos < s.size() && s[pos] == ':') {
        if (!ParseDigits(s, pos + 1, 2, c.second)) return std::nullopt;
        pos += 3;
        if (pos < s.size() && s[pos] == '.') {
            size_t digits = 0;
            int ms = 0;
            for (++pos; pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])); ++pos) {
                // Digits after the third are counted but not used, so ".1239" is cut to 123 ms,
                // not rounded.
                if (digits++ < 3) ms = ms * 10 + (s[pos] - '0');
            }
            if (digits == 0) return std::nullopt;
            // Pads a short fraction to thousandths: ".5" arrives with ms 5 and one digit, and two
            // rounds make it 500.
            for (; digits < 3; ++digits) ms *= 10;
            c.millisecond = ms;
        }
    }
    int offset = 0;
    if (pos < s.size() && s[pos] == 'Z') {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        int oh = 0, om = 0;
        // The colon is required and its position is checked against the length before it is read.
        // Offsets reach at most 14:59 either way; "-05:30" gives -330 minutes.
        if (!ParseDigits(s, pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
            !ParseDigits(s, pos + 4, 2, om) || oh > 14 || om > 59) {
            return std::nullopt;
        }
        offset = (oh * 60 + om) * (s[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    // Anything left after the zone makes the whole text invalid.
    if (pos != s.size()) return std::nullopt;
    // The checks above look only at digits, so a month of 13 gets this far and the range of the
    // date fields is left to FromCivil.
    const auto local = DateTime::FromCivil(c);
    if (!local) return std::nullopt;
    // Local time is UTC plus the offset, so the offset is taken away: 10:00 at +01:00 becomes
    // 09:00 UTC.
    DateTime utc = local->AddTicks(-static_cast<std::int64_t>(offset) * DateTime::ticksPerMinute);
    utc.kind = DateTimeKind::utc;
    return LocalInstant{utc, offset};
}

}  // namespace ashgrove
