// Both level readers, against each other: the game's fast reader (simdjson) and the document-tree
// reader (nlohmann-json) must give the same records or both refuse, for a level document and for
// a package payload.
#include "FuzzSupport.h"

#include "content/AssetBundle.h"
#include "content/LevelPackageJson.h"
#include "quiz/LevelAssetJson.h"

using namespace wp;

namespace {

void Compare(const std::optional<GameLevelAsset>& fast, const std::optional<GameLevelAsset>& tree, const char* what) {
  if (fast.has_value() != tree.has_value()) {
    std::fprintf(stderr, "%s: the fast reader %s, the tree reader %s\n", what, fast ? "reads" : "refuses",
                 tree ? "reads" : "refuses");
    fuzz::Finding("the level readers disagree");
  }
  if (fast && ToJson(*fast) != ToJson(*tree)) fuzz::Finding("the level readers read different records");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text = fuzz::Text(data, size);
  Compare(ReadGameLevelAssetJson(text, "fuzz"), ParseGameLevelAsset(std::string(text), "fuzz"), "document");

  std::optional<GameLevelAsset> fromTree;
  if (std::optional<AssetBundle> bundle = AssetBundle::LoadFromMemory({data, size}, "fuzz")) {
    const nlohmann::json* object = bundle->LoadAsset("EnglishGameStage");
    if (object) fromTree = ParseGameLevelAsset(*object, "fuzz");
  }
  Compare(ReadLevelPackagePayload(text, "EnglishGameStage", "fuzz"), fromTree, "package");
  return 0;
}
