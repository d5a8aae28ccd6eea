#pragma once
// Where the game's own files live.

#include <string>

// Returns where a file of the game lives: its path in the asset search, else the writable directory
// followed by the name.
std::string gameFilePath(const std::string& name);
