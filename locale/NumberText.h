#pragma once
// Whole numbers as a language writes them: "1,500" in English, "1.500" in Spanish, "1 500"
// (with a no-break space) in Portuguese. Counters and prices go through here.
#include "frame/LanguageType.h"

#include <string>

namespace wp {

std::string FormatNumber(long long value, LanguageType language);
// In the current content language.
std::string FormatNumber(long long value);

}  // namespace wp
