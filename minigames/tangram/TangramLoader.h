// The tangram slot's loader: on its first frame it instantiates, as its
// own child, the tangram template of the current letter (both cases use
// the capital's tangram).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// Instantiates the tangram of the current letter.
class TangramLoader final : public engine::ComponentOf<TangramLoader> {
public:
    /// The 26 tangram templates, index 0 for "A" up to 25 for "Z" (set in content).
    std::vector<engine::Ref<engine::GameObject>> tangrams;

    /// Instantiates tangrams[c - 'A'] for the current letter c; logs an
    /// error and loads nothing when there is no letter or no such template.
    void Start() override;
    std::string TypeName() const override { return "TangramLoader"; }
    /// The tangram instantiated (null before the first frame or on an error).
    engine::GameObject* current() const { return _current.get(); }

private:
    std::string _currentAlphabet;
    engine::Ref<engine::GameObject> _current;
};
