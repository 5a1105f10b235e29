#pragma once
// Draws the scene as it stands into an off-screen 720 x 1280 picture and saves it as PNG,
// without a window (headless runs keep a picture of how they ended).

#include <filesystem>
#include <string>

#include "engine/Engine.h"

// False, with the reason in `error`, when SDL or the file cannot be used.
bool SaveScreenshot(engine::Engine& engine, const std::filesystem::path& file, std::string* error);
