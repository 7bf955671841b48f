// The text tables "LocalizationConfig".
#include "FuzzSupport.h"

#include "locale/LocalizationController.h"

using namespace wp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  // The result is dropped: a refusal is as good an outcome as a parsed table.
  ParseLocalizationConfig(std::string(fuzz::Text(data, size)));
  return 0;
}
