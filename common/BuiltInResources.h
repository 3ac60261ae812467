// Text resources shipped inside the game, looked up by name (such as
// "Storage/MoreApps/Kordelo_Android"). Content code registers the texts it
// builds in; a name that is not registered is looked for as a file in the
// game's asset folder: <assets>/Resources/<name>.txt, then .json.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Registry of built-in text resources. Main thread only.
class BuiltInResources {
public:
    /// Registers (or replaces) the text of a resource.
    static void Register(std::string name, std::string text);
    /// Forgets one registered resource; returns whether it was registered.
    static bool Unregister(std::string_view name);
    /// Forgets every registered resource.
    static void Clear();
    /// The text of the resource: the registered one, else the file
    /// <assets>/Resources/<name>.txt or .json; nothing when none exists. Names
    /// that would lead outside the Resources folder find nothing.
    static std::optional<std::string> Find(std::string_view name);
};
