// The configuration asset "GlobalConfig", read by the start-up controller from the shipped folder.
#include "FuzzSupport.h"

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "ui/GlobalController.h"

using namespace wp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  static Platform platform;
  static Resources resources(platform);
  // Built once and reused for every input. The folders and the Engine() pointers are set before
  // the controller is constructed.
  static GlobalController* controller = [] {
    platform.SetShippedDataPath((fuzz::Scratch() / "shipped").string());
    platform.SetPersistentDataPath((fuzz::Scratch() / "persistent").string());
    Engine().platform = &platform;
    Engine().resources = &resources;
    return new GlobalController();
  }();
  // Replaces the file left by the previous input, so the load below sees exactly these bytes.
  fuzz::WriteFile(fuzz::Scratch() / "shipped" / "Resources" / "GlobalConfig.json", {data, size});
  controller->LoadGlobalConfig();
  return 0;
}
