#pragma once
#include <string>

namespace Brackenholt {

class Engine;

/// Answers a browser test's question about the running engine as a JSON text, so that tests
/// find what a player sees without the game publishing anything for them:
///   "scene"          {"name": active scene, "frames": frames run}
///   "ui:NAME"        the first laid-out screen element named NAME: its rectangle in back-buffer
///                    pixels from the top left, and its text when it has one; null when none is
///                    on screen
///   "camera"         the main camera's position in world units; null without one
///   "tag:TAG"        world positions of the active objects with the tag
///   "store"          every key of the save store with its value
///   "sound"          the music playing, the tracks and the number of sounds loaded, and
///                    whether a sound device took them
/// Anything else gives {"error": ...}. It only reads; the game never calls it.
std::string AnswerTestQuery(Engine& engine, const std::string& question);

}  // namespace Brackenholt
