// The store opener on arbitrary files: the input is the file found at prefs.sqlite. Whatever it
// holds, opening must not crash, and the store must then work (or be plainly closed).
#include "FuzzSupport.h"

#include "engine/Prefs.h"

using namespace wp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::filesystem::path folder = fuzz::Scratch() / "store";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  fuzz::WriteFile(folder / "prefs.sqlite", {data, size});
  {
    Prefs prefs((folder / "prefs.sqlite").string());
    if (prefs.IsOpen()) {
      for (const Prefs::Entry& entry : prefs.Entries()) prefs.HasKey(entry.key);
      prefs.ToJson();
      if (!prefs.SetInt("fuzz", 7) || prefs.GetInt("fuzz") != 7) fuzz::Finding("an open store refuses a write");
    }
  }
  Prefs again((folder / "prefs.sqlite").string());
  if (again.IsOpen() && again.GetInt("fuzz") != 7) fuzz::Finding("a committed write is lost at the next open");
  return 0;
}
