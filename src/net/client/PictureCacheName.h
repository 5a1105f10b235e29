#pragma once
// The file name (without extension) a downloaded picture is kept under: 32 hex digits that
// depend on the URL only, so the same picture is found again after a restart.

#include <string>

std::string PictureCacheName(const std::string& url);
