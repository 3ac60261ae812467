#include "services/Log.h"

#include <string>

#include "engine/core/Debug.h"
#include "services/PluginManager.h"

namespace {

void Write(std::string_view msg) {
    PluginManager* facade = PluginManager::Instance();
    if (!facade || !facade->showLog) return;
    std::string line(Log::Prefix);
    line += msg;
    engine::Debug::Log(line);
}

}  // namespace

void Log::Print(std::string_view msg) {
    Write(msg);
}

// Failures of the services layer are reported at information level on
// purpose: they are expected outcomes (a key with no asset, a refused
// answer), not faults of the game.
void Log::PrintError(std::string_view msg) {
    Write(msg);
}
