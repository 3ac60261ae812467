// The tangram slot's loader: on its first frame it instantiates, as its
// own child, the tangram template of the current letter (both cases use
// the capital's tangram). The template comes from tangrams, or else from
// tangramTemplate, which may make it only then (a letter's pictures are
// large: the other 25 need not exist meanwhile).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// Instantiates the tangram of the current letter.
class TangramLoader final : public engine::ComponentOf<TangramLoader> {
public:
    /// The 26 tangram templates, index 0 for "A" up to 25 for "Z" (set by the template builder).
    std::vector<engine::Ref<engine::GameObject>> tangrams;
    /// The template of a capital 'A'-'Z' when tangrams has none for it, or
    /// null when there is none.
    std::function<const engine::GameObject*(char)> tangramTemplate;

    /// Instantiates tangrams[c - 'A'] (or tangramTemplate's for c) for the
    /// current letter's capital c; logs an error and loads nothing when there
    /// is no letter or no such template.
    void Start() override;
    std::string TypeName() const override { return "TangramLoader"; }
    /// The tangram instantiated (null before the first frame or on an error).
    engine::GameObject* current() const { return _current.get(); }

private:
    std::string _currentAlphabet;
    engine::Ref<engine::GameObject> _current;
};
