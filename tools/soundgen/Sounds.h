// The sound recipes: each name of the sound list maps to a routine that
// synthesises it at the list's length.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "kit/Synth.h"

namespace flick::sounds {

// Renders a sound of exactly `seconds` (mono, or stereo for the music).
using Recipe = std::function<kit::Sound(float seconds)>;
using Recipes = std::map<std::string, Recipe>;

Recipes AllRecipes();

// Pitch of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);

}  // namespace flick::sounds
