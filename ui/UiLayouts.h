#pragma once
// Layout files of screens and popups ("GameFinishedPop" -> GameFinishedPop.json), parsed once
// and kept. They are looked up in the folder set here, else in "layouts/" of the shipped data
// folder (the build's data/ folder).
#include "engine/Layout.h"

#include <memory>
#include <string>
#include <vector>

namespace wp {

// A folder searched first (tests and the front end point it at data/layouts); "" for none.
void SetUiLayoutFolder(std::string folder);
const std::string& UiLayoutFolder();

// The layout of that name, or nullptr with an error line when it is missing or invalid.
std::shared_ptr<const Layout> LoadUiLayout(const std::string& name);
// Forgets the parsed layouts (after the files changed).
void ClearUiLayoutCache();

// The layouts the game cannot run without (its screens, their parts, its popups).
const std::vector<std::string>& RequiredUiLayouts();
// Checks that `folder` holds every required layout and that every layout file in it is valid
// (a valid layout always builds); otherwise false with `error` naming the file and the fault.
bool CheckUiLayouts(const std::string& folder, std::string* error);

}  // namespace wp
