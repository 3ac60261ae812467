/*
 * Keeps per-letter game counts, play time per day and the day a break was lifted in memory, and
 * mirrors them in one JSON file. Construction loads the file, the recording methods change memory
 * only, and nothing reaches the disk until Save is called. Loading is all or nothing: one bad
 * value empties the store and the file is moved aside. Letters are held in an array indexed from
 * A, and counts stop at the largest int instead of overflowing.
 */
#include "services/ProgressStore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/DurableFile.h"
#include "engine/platform/Application.h"

namespace {

using nlohmann::json;

// Indexed by the value of GameKind, so the order must follow the enum. The names are also keys in
// the saved file: after a rename, Load refuses a file that holds the old name.
constexpr std::array<std::string_view, GameKindCount> KindNames{"tapping", "tracing", "object",
                                                                "sorting"};

// Either case gives the same slot: 'c' becomes 'C', 67 - 65 = 2. Other characters give -1. The
// cast is needed because toupper is undefined for negative char values.
int IndexOf(char letter) {
    const int c = std::toupper(static_cast<unsigned char>(letter));
    return c >= 'A' && c <= 'Z' ? c - 'A' : -1;
}

// A count the file may hold: a whole number from 0 within 32 bits.
int CountFrom(const json& value, const std::string& what) {
    // Unsigned values are compared as unsigned, since one above the int64 range would not survive
    // the signed read. So 3 passes, while -1, 3.0 and 2147483648 are refused.
    if (!value.is_number_integer() ||
        (value.is_number_unsigned()
             ? value.get<uint64_t>() > uint64_t{std::numeric_limits<int>::max()}
             : value.get<int64_t>() < 0 || value.get<int64_t>() > std::numeric_limits<int>::max()))
        throw std::runtime_error(what + " is not a count");
    return value.get<int>();
}

Calendar::Day DayFrom(const json& value, const std::string& what) {
    if (!value.is_string()) throw std::runtime_error(what + " is not a date");
    std::optional<Calendar::Day> day = Calendar::Parse(value.get<std::string>());
    if (!day) throw std::runtime_error(what + " is not a date");
    return *day;
}

const json& ObjectFrom(const json& value, const std::string& what) {
    if (!value.is_object()) throw std::runtime_error(what + " is not an object");
    return value;
}

std::string PathInDataFolder() {
    const std::string dir = engine::Application::persistentDataPath();
    // With no data folder reported, the file goes into the current directory.
    return (dir.empty() ? std::string(".") : dir) + "/" + std::string(ProgressStore::FileName);
}

}  // namespace

std::string_view GameKindName(GameKind kind) {
    return KindNames[static_cast<size_t>(kind)];
}

// Sums of counts that may each be as large as an int: held at the largest int.
int LetterProgress::gamesPlayed() const {
    // Summed in 64 bits, so 2147483647 + 1 is reached without overflow and then reported as
    // 2147483647.
    int64_t n = 0;
    for (const KindProgress& k : kinds) n += k.played;
    return static_cast<int>(std::min<int64_t>(n, std::numeric_limits<int>::max()));
}

int LetterProgress::wrongMoves() const {
    int64_t n = 0;
    for (const KindProgress& k : kinds) n += k.wrongMoves;
    return static_cast<int>(std::min<int64_t>(n, std::numeric_limits<int>::max()));
}

bool LetterProgress::needsPractice() const {
    const int games = gamesPlayed();
    // An unplayed letter would pass the comparison as 0 >= 0, hence the test for games first.
    // Multiplying by the games avoids a division.
    return games > 0 && static_cast<float>(wrongMoves()) >=
                            NeedsPracticeWrongMovesPerGame * static_cast<float>(games);
}

ProgressStore::ProgressStore(std::string path) : _path(std::move(path)) {
    Load();
}

ProgressStore& ProgressStore::Shared() {
    static std::unique_ptr<ProgressStore> shared;
    const std::string path = PathInDataFolder();
    // A changed data folder replaces the store: unsaved progress of the old one is lost and
    // references to it dangle. Call Shared each time rather than keeping the result.
    if (!shared || shared->path() != path) shared = std::make_unique<ProgressStore>(path);
    return *shared;
}

// A character outside A to Z gets a shared empty record, so the caller always has something to
// read.
const LetterProgress& ProgressStore::letter(char letter) const {
    static const LetterProgress none;
    const int i = IndexOf(letter);
    return i < 0 ? none : _letters[static_cast<size_t>(i)];
}

void ProgressStore::RecordGame(char letter, GameKind kind, int wrongMoves, Calendar::Day day) {
    const int i = IndexOf(letter);
    if (i < 0) return;
    LetterProgress& p = _letters[static_cast<size_t>(i)];
    KindProgress& k = p.kinds[static_cast<size_t>(kind)];
    if (k.played < std::numeric_limits<int>::max()) ++k.played;
    // The upper bound is the room left, so the sum cannot overflow: at 2147483645, adding 5 adds
    // only 2. A negative number adds nothing.
    k.wrongMoves += std::clamp(wrongMoves, 0, std::numeric_limits<int>::max() - k.wrongMoves);
    p.lastPlayed = day;
}

void ProgressStore::RecordFinish(char letter, Calendar::Day day) {
    const int i = IndexOf(letter);
    if (i < 0) return;
    LetterProgress& p = _letters[static_cast<size_t>(i)];
    // A finish is counted apart from the games played; NextLetter looks at finishes alone.
    if (p.finishes < std::numeric_limits<int>::max()) ++p.finishes;
    p.lastPlayed = day;
}

char ProgressStore::NextLetter() const {
    size_t best = 0;
    for (size_t i = 1; i < _letters.size(); ++i)
        if (_letters[i].finishes < _letters[best].finishes) best = i;
    return static_cast<char>('A' + best);
}

double ProgressStore::playSeconds(Calendar::Day day) const {
    for (const auto& [d, seconds] : _playTime)
        if (d == day) return seconds;
    return 0;
}

void ProgressStore::AddPlaySeconds(Calendar::Day day, double seconds) {
    // Rejects NaN and infinity as well as zero and less, so no entry is made for a day without
    // play time.
    if (!std::isfinite(seconds) || seconds <= 0) return;
    for (auto& [d, s] : _playTime)
        if (d == day) {
            // One entry per day is the rule: playSeconds returns the first match and would miss a
            // second one.
            s += seconds;
            return;
        }
    _playTime.emplace_back(day, seconds);
    std::sort(_playTime.begin(), _playTime.end());
}

void ProgressStore::ResetLetters() {
    _letters = {};
}

void ProgressStore::Clear() {
    // The memory-only switch and the failure flag are not progress and stay as they are.
    _letters = {};
    _playTime.clear();
    _breakLiftedOn.reset();
}

void ProgressStore::KeepInMemoryOnly() {
    // Nothing here switches it back; Reload leaves it on too.
    _memoryOnly = true;
}

void ProgressStore::Reload() {
    // Changes not yet saved are dropped, even when the file is missing.
    Load();
}

void ProgressStore::Load() {
    Clear();
    const engine::FileRead file = engine::ReadRegularFile(_path, MaxFileBytes);
    if (file.missing) return;  // no file yet
    try {
        // A file that exists but cannot be read takes the same path as a damaged one.
        if (!file.ok()) throw std::runtime_error(file.error);
        const json j = json::parse(file.bytes.begin(), file.bytes.end());
        ObjectFrom(j, "the file");
        if (j.contains("letters")) {
            for (const auto& [key, entry] : ObjectFrom(j["letters"], "letters").items()) {
                const int i = key.size() == 1 ? IndexOf(key[0]) : -1;
                // IndexOf accepts lower case, so this second test is what refuses "a". Otherwise
                // "a" and "A" would fill the same slot.
                if (i < 0 || key[0] != static_cast<char>('A' + i))
                    throw std::runtime_error("'" + key + "' is not a capital letter");
                LetterProgress& p = _letters[static_cast<size_t>(i)];
                ObjectFrom(entry, "letter " + key);
                if (entry.contains("finishes"))
                    p.finishes = CountFrom(entry["finishes"], key + " finishes");
                if (entry.contains("lastPlayed"))
                    p.lastPlayed = DayFrom(entry["lastPlayed"], key + " lastPlayed");
                // A letter without games keeps zero counts. A missing field is accepted
                // throughout; a malformed one is not.
                if (!entry.contains("games")) continue;
                for (const auto& [kind, counts] :
                     ObjectFrom(entry["games"], key + " games").items()) {
                    auto at = std::find(KindNames.begin(), KindNames.end(), kind);
                    if (at == KindNames.end())
                        throw std::runtime_error(key + " has an unknown kind of game '" + kind +
                                                 "'");
                    KindProgress& k = p.kinds[static_cast<size_t>(at - KindNames.begin())];
                    ObjectFrom(counts, key + " " + kind);
                    if (counts.contains("played"))
                        k.played = CountFrom(counts["played"], key + " " + kind + " played");
                    if (counts.contains("wrongMoves"))
                        k.wrongMoves =
                            CountFrom(counts["wrongMoves"], key + " " + kind + " wrongMoves");
                }
            }
        }
        if (j.contains("playTime")) {
            for (const auto& [date, seconds] : ObjectFrom(j["playTime"], "playTime").items()) {
                std::optional<Calendar::Day> day = Calendar::Parse(date);
                if (!day) throw std::runtime_error("playTime day '" + date + "' is not a date");
                if (!seconds.is_number() || !std::isfinite(seconds.get<double>()) ||
                    seconds.get<double>() < 0)
                    throw std::runtime_error("playTime of " + date + " is not a number of seconds");
                // Going through AddPlaySeconds keeps the list sorted; a stored 0 is accepted but
                // leaves no entry.
                AddPlaySeconds(*day, seconds.get<double>());
            }
        }
        if (j.contains("breakLiftedOn"))
            _breakLiftedOn = DayFrom(j["breakLiftedOn"], "breakLiftedOn");
    } catch (const std::exception& e) {
        // Letters read before the error are dropped too, so no half-loaded progress remains.
        Clear();
        std::string moveError;
        const std::string aside = engine::MoveFileAside(_path, moveError);
        engine::Debug::LogError(
            "Progress file " + _path + " is damaged (" + e.what() + "); progress starts again" +
            (aside.empty() ? " (" + moveError + ")" : ", the file is kept as " + aside));
    }
}

bool ProgressStore::Save() {
    json letters = json::object();
    for (size_t i = 0; i < _letters.size(); ++i) {
        const LetterProgress& p = _letters[i];
        // Untouched letters are left out of the file; Load gives them the same empty record.
        if (p.finishes == 0 && !p.lastPlayed && p.gamesPlayed() == 0 && p.wrongMoves() == 0)
            continue;
        json entry = {{"finishes", p.finishes}};
        if (p.lastPlayed) entry["lastPlayed"] = Calendar::Format(*p.lastPlayed);
        json games = json::object();
        for (size_t k = 0; k < p.kinds.size(); ++k)
            if (p.kinds[k].played > 0 || p.kinds[k].wrongMoves > 0)
                games[std::string(KindNames[k])] = {{"played", p.kinds[k].played},
                                                    {"wrongMoves", p.kinds[k].wrongMoves}};
        entry["games"] = games;
        letters[std::string(1, static_cast<char>('A' + i))] = entry;
    }
    // Only the days a parent may still be shown are kept: counted back from
    // today, so that a day once stamped in the future (a clock set wrong)
    // cannot push the real days out.
    const Calendar::Day oldestKept = Calendar::Today() - std::chrono::days{KeptDays - 1};
    // Today counts as one of the kept days, hence the - 1 in the limit: if KeptDays were 7, on the
    // 10th the 4th would be the oldest kept. Memory is trimmed too, not just the file.
    std::erase_if(_playTime, [&](const auto& day) { return day.first < oldestKept; });
    json playTime = json::object();
    for (const auto& [day, seconds] : _playTime) playTime[Calendar::Format(day)] = seconds;
    json j = {{"letters", letters}, {"playTime", playTime}};
    if (_breakLiftedOn) j["breakLiftedOn"] = Calendar::Format(*_breakLiftedOn);

    // Placed after the trimming, so old days are dropped even when nothing is written.
    if (_memoryOnly) return false;
    const std::string text = j.dump(2) + "\n";
    std::error_code ec;
    // An error here is not checked: if the folder is still missing, the write below fails and
    // reports it.
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
    if (const int err = engine::WriteFileDurably(_path, text.data(), text.size())) {
        // A folder that refuses writes refuses every save of the run: said once.
        if (!_saveFailureReported)
            engine::Debug::LogError("Progress could not be saved to " + _path + ": " +
                                    std::strerror(err) +
                                    " (progress of this run is kept in memory only)");
        _saveFailureReported = true;
        return false;
    }
    // A later failure after a good save is logged anew.
    _saveFailureReported = false;
    return true;
}
