// The coded-file container and the package inside it, as the game opens a package file.
#include "FuzzSupport.h"

#include "content/AssetBundle.h"
#include "content/ResourceConfig.h"
#include "frame/UtilityEncryption.h"
#include "quiz/LevelAssetJson.h"
#include "state/GameDefaultAsset.h"

using namespace wp;
namespace enc = wp::Utility::Encryption;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::span<const std::uint8_t> container(data, size);
  const enc::Bytes payload = enc::XORDecryptToByteArray(container);
  // An empty input has no offset byte, so data[0] may be read only inside this block. A 5-byte
  // container must give 4 payload bytes.
  if (size >= 1) {
    if (payload.size() != size - 1) fuzz::Finding("decoded payload has the wrong length");
    // Coding again with the same offset byte must restore every input byte, the offset included.
    if (enc::XOREncryptToByteArray(payload, data[0]) != enc::Bytes(data, data + size))
      fuzz::Finding("encoding the decoded payload does not give the container back");
  }
  std::optional<AssetBundle> bundle = AssetBundle::LoadFromContainer(container, "fuzz");
  if (!bundle) return 0;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    const nlohmann::json* object = bundle->LoadAsset(name);
    if (!object) fuzz::Finding("a listed object cannot be loaded");
    // The listed name picks the parser, compared in lower case; an object with another name is
    // read as a level asset.
    if (name == "gamedefaultasset") {
      ParseGameDefaultAsset(object->dump(), "fuzz");
    } else if (name == "assetbundlemanifest") {
      ParseAssetBundleManifest(*object, "fuzz");
    } else {
      ParseGameLevelAsset(*object, "fuzz");
    }
  }
  return 0;
}
