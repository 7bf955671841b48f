#pragma once
// The wordpoll program: its command line, the services it sets up and the ways it runs
// (a window, headless, an automation script, a frame benchmark).
#include "app/RendererChoice.h"

#include <string>
#include <vector>

namespace wp::app {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool mute = false;
  std::string script;   // automation file
  std::string dataDir;  // player data (store, logs); default $XDG_DATA_HOME/wordpoll
  std::string content;  // shipped data folder (layouts/, Resources/ ...)
  std::string scene;    // first scene; the gallery by default
  int benchFrames = 0;  // draw this many frames headless and report timings
  int width = 0, height = 0;
  RendererChoice renderer = RendererChoice::Auto;
};

// Reads the command line (without the program name); false with a one-line reason.
bool ParseArgs(const std::vector<std::string>& args, Options& options, std::string* error);
std::string Usage();

// The shipped data folder found from the program's own place: "<exe>/data",
// "<exe>/../share/wordpoll", or the nearest "data" folder above it holding layouts/.
std::string FindShippedFolder();

// Runs the program; returns the exit code (0 ok, 1 a failed script or start, 2 bad usage).
int Main(int argc, char** argv);

}  // namespace wp::app
