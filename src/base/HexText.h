#pragma once
// Bytes as lower-case hex, two digits a byte: the form every digest, token and random id of
// the game and its server is written in (signatures, session tokens and their hashes, request
// ids, cache names).

#include <cstddef>
#include <span>
#include <string>

namespace base {

std::string HexText(std::span<const unsigned char> bytes);

}  // namespace base
