// Screen layouts: parsed and checked, then built into a node tree.
#include "FuzzSupport.h"

#include "engine/Layout.h"
#include "engine/Node.h"

using namespace wp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  std::string error;
  std::shared_ptr<const Layout> layout = Layout::Parse(fuzz::Text(data, size), "fuzz", &error);
  if (!layout) {
    if (error.empty()) fuzz::Finding("a refused layout gives no reason");
    return 0;
  }
  Node root("root");
  layout->Instantiate(root);
  return 0;
}
