// Engine checks: the rules a caller must keep, tested where they are used and
// kept on in every build type (RelWithDebInfo included, unlike assert).
//
//     ENGINE_CHECK(i >= 0 && i < childCount(),
//                  "Transform::GetChild(" + std::to_string(i) + ") on '" + name() +
//                  "': index out of range; test childCount() first");
//
// The message is built only when the check fails. It names what was wrong and
// how to fix it. A failed check writes one error line ("Check failed: ...")
// and calls the check handler; the default handler aborts, because the code
// that follows (a null dereference, an index past the end) cannot go on.
// Tests install a handler that throws, to see a check fire without dying.
#pragma once

#include <exception>
#include <string>

namespace engine {

/// Called after a failed check has been logged. It must not return normally
/// (abort or throw); if it does, the engine aborts.
using CheckHandler = void (*)(const char* file, int line, const std::string& message);

/// Installs the handler for failed checks; returns the previous one.
/// Null restores the default (abort).
CheckHandler SetCheckHandler(CheckHandler handler);

/// Thrown by ThrowingCheckHandler (tests).
struct CheckFailure : std::exception {
    explicit CheckFailure(std::string m) : message(std::move(m)) {}
    const char* what() const noexcept override { return message.c_str(); }
    std::string message;
};

/// A handler that throws CheckFailure with the message (tests install it).
[[noreturn]] void ThrowingCheckHandler(const char* file, int line, const std::string& message);

namespace detail {
/// Logs the failed check and calls the handler. Never returns.
[[noreturn]] void CheckFailed(const char* file, int line, const char* condition,
                              const std::string& message);
}  // namespace detail

}  // namespace engine

/// Fails (see above) when cond is false; message is any expression convertible
/// to std::string, evaluated only on failure.
#define ENGINE_CHECK(cond, message)                                                         \
    do {                                                                                    \
        if (!(cond)) [[unlikely]]                                                           \
            ::engine::detail::CheckFailed(__FILE__, __LINE__, #cond, std::string(message)); \
    } while (false)
