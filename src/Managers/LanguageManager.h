#pragma once
// The framework's place for language selection; it holds nothing yet, and nothing in the game calls it.
#include "Framework/Singletons/Singleton.h"

namespace Velmora::Managers {

class LanguageManager : public Utilities::Singleton<LanguageManager> {};

} // namespace Velmora::Managers
