// Fuzz target: the progress file. Whatever the file holds, loading it never
// crashes, and whatever the game then saves always loads back without being
// called damaged, with the counts it saved.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "services/ProgressStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("progress-fuzz-" + std::to_string(getpid())))
            .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::LogCapture log;
    ProgressStore store(path);
    // Use it as the game does: a game won, a letter finished, play time.
    const Calendar::Day day = Calendar::Today();
    store.RecordGame('M', GameKind::Object, 2, day);
    store.RecordFinish('M', day);
    store.AddPlaySeconds(day, 12.5);
    store.NextLetter();
    const LetterProgress saved = store.letter('M');
    const double seconds = store.playSeconds(day);
    if (!store.Save()) return 0;  // a full disk is not the reader's fault
    log.Clear();
    ProgressStore again(path);
    if (log.Contains("damaged")) std::abort();  // we wrote a file we cannot read
    if (again.letter('M').finishes != saved.finishes ||
        again.letter('M').wrongMoves() != saved.wrongMoves() || again.playSeconds(day) != seconds)
        std::abort();  // what was saved did not come back
    std::filesystem::remove(path);
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        if (e.path().filename().string().starts_with(
                std::filesystem::path(path).filename().string() + ".damaged-"))
            std::filesystem::remove(e.path());
    return 0;
}
