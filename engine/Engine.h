#pragma once
// The platform services the game reaches, in one process-wide place. The program (or a test)
// fills it at start; game code never creates these itself, so tests swap in their own parts.

namespace wp {

class Prefs;
class Loop;
class Resources;
class Platform;
class Random;
class Http;
class TextMeasurer;
class SceneManager;
class AudioSink;

struct EngineServices {
  Prefs* prefs = nullptr;
  Loop* loop = nullptr;
  Resources* resources = nullptr;
  Platform* platform = nullptr;
  Random* random = nullptr;
  Http* http = nullptr;
  TextMeasurer* text = nullptr;
  SceneManager* scenes = nullptr;
  AudioSink* audio = nullptr;  // may stay null: no sound
};

// The services in use. Fields left null mean "not available"; callers check what they need.
EngineServices& Engine();

}  // namespace wp
