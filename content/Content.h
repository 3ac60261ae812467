// The game's set-up: registers every scene, template and asset with the
// engine. Called once at start, after the engine has booted.
#pragma once

namespace content {

/// Registers scenes, templates and the asset catalogue.
void RegisterAll();

}  // namespace content
