#pragma once
#include <string>
#include <vector>

namespace Velmora::Authoring {

// Each returns the process exit code.
int Validate(const std::vector<std::string>& paths, const std::string& assetsRoot);
int NewAsset(const std::string& menuPath, const std::string& folder);
int ListMenu();
int CountLevels(const std::string& assetsRoot);

} // namespace Velmora::Authoring
