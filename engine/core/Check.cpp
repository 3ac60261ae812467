/*
 * Turns a failed check into one error line followed by a call to the installed handler, which can
 * be swapped for one that throws instead of aborting.
 */
#include "engine/core/Check.h"

#include <cstdlib>

#include "engine/core/Debug.h"

namespace engine {
namespace {

[[noreturn]] void AbortHandler(const char*, int, const std::string&) {
    std::abort();
}

CheckHandler g_handler = AbortHandler;

const char* BaseName(const char* path) {
    const char* base = path;
    // Both separators count, so "engine/core/Check.cpp" gives "Check.cpp".
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
    return base;
}

}  // namespace

CheckHandler SetCheckHandler(CheckHandler handler) {
    CheckHandler old = g_handler;
    g_handler = handler ? handler : AbortHandler;
    return old;
}

void ThrowingCheckHandler(const char*, int, const std::string& message) {
    throw CheckFailure(message);
}

namespace detail {
void CheckFailed(const char* file, int line, const char* condition, const std::string& message) {
    Debug::LogError("Check failed: " + message + " [" + condition + " at " + BaseName(file) + ":" +
                    std::to_string(line) + "]");
    g_handler(file, line, message);
    // Reached only when the handler returns; CheckFailed is declared noreturn, so control must not
    // go back to the failed check.
    std::abort();
}
}  // namespace detail

}  // namespace engine
