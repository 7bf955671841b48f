// The economy constants asset "GameDefaultAsset" (shipped, and downloadable in a package).
#include "FuzzSupport.h"

#include "state/GameDefaultAsset.h"

using namespace wp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  std::optional<GameDefaultAsset> asset = ParseGameDefaultAsset(std::string(fuzz::Text(data, size)), "fuzz");
  if (asset) {
    // A refused input is a normal outcome; an accepted one must survive being written and parsed
    // again, compared in its JSON form.
    const std::optional<GameDefaultAsset> again = ParseGameDefaultAsset(ToJson(*asset).dump(), "fuzz");
    if (!again || ToJson(*again) != ToJson(*asset)) fuzz::Finding("the constants do not read back as written");
  }
  return 0;
}
